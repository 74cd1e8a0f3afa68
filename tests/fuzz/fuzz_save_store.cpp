// The save store opened on a mutated save.db, with or without a write-ahead log beside it.
// In a folder it may write, every file either opens or is moved aside: the stores always
// come up on disk, and a value flushed then is there after a reopen.
//
// Input: one flag byte (bit 0: a log follows), then the database; with a log, two bytes of
// little-endian length for the database come first and the log is the rest.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "fuzz_check.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::log::setEcho(false);
  if (size < 1) return 0;
  static const fs::path dir = fs::temp_directory_path() / ("ws-fuzz-save-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const bool withLog = data[0] & 1;
  ++data;
  --size;
  std::size_t dbSize = size;
  if (withLog) {
    if (size < 2) return 0;
    dbSize = std::min<std::size_t>(size - 2, data[0] | (static_cast<std::size_t>(data[1]) << 8));
    data += 2;
    size -= 2;
    write(dir / "save.db-wal", data + dbSize, size - dbSize);
  }
  write(dir / "save.db", data, dbSize);

  const std::size_t mark = engine::log::lineCount();
  const bool opened = engine::prefs::open(dir);
  if (!opened) {
    for (const auto& line : engine::log::linesSince(mark)) std::fprintf(stderr, "%s\n", line.text.c_str());
  }
  FUZZ_CHECK(opened, "a save file in a writable folder was neither used nor moved aside");
  (void)engine::saveStore().getInt("Coins", 0);
  engine::saveStore().setInt("FuzzCoins", 777);
  FUZZ_CHECK(engine::saveStore().flush(), "a flush to an opened save failed");
  engine::prefs::close();
  FUZZ_CHECK(engine::prefs::open(dir), "the save did not reopen");
  FUZZ_CHECK(engine::saveStore().getInt("FuzzCoins", 0) == 777, "a flushed value was lost");
  engine::prefs::close();
  return 0;
}
