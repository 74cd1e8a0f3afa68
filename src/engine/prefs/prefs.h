#pragma once
// Opening and closing the save file behind both preference stores (save_store.h,
// runtime_prefs.h). Main thread only.
#include <filesystem>

#include "engine/prefs/runtime_prefs.h"
#include "engine/prefs/save_store.h"

namespace engine::prefs {

// $XDG_DATA_HOME/wildscope when that is an absolute path, else ~/.local/share/wildscope.
std::filesystem::path defaultDataDir();

// Backs both stores with `dataDir`/save.db, creating the folder and file as needed and
// loading what the file holds (values set earlier in memory and not yet written win). A
// damaged file is moved aside; a folder or file that cannot be used is logged once and
// the stores go on in memory. True when the stores are backed by the file.
bool open(const std::filesystem::path& dataDir);

// Writes anything pending in both stores, closes the file and empties the stores (as at
// process start). Safe to call when nothing is open.
void close();

// True while the stores are backed by a file.
bool isOpen();

}  // namespace engine::prefs
