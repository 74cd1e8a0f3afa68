#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/data_location.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log capture; echoing every line would bury the failures.
  if (!std::getenv("WS_TEST_LOG")) engine::log::setEcho(false);
  // A test program lives in the build tree away from the game's binary folder, so it names
  // the build's data folder itself rather than looking next to the executable.
  engine::setDefaultAssetDir(WS_TEST_DATA_DIR);
  return RUN_ALL_TESTS();
}
