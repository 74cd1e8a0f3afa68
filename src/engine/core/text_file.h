#pragma once
// Reading a whole data file (scene, template, script, settings) that a player or a modder
// may have replaced with anything: a pipe that would block, a device that never ends, a
// file far larger than any real one.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads `file` into `out`. False with `error` saying why ("no such file", "not a regular
// file", "larger than N MB", the system's reason) when it is not a regular file of at most
// `maxBytes` that can be read.
bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                  std::string& error);

}  // namespace engine
