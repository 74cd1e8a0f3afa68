#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log capture; echoing every line would bury the failures.
  if (!std::getenv("WS_TEST_LOG")) engine::log::setEcho(false);
  return RUN_ALL_TESTS();
}
