#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/data_location.h"
#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define WS_KEEP_MODULES_LOADED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WS_KEEP_MODULES_LOADED 1
#endif
#endif

#ifdef WS_KEEP_MODULES_LOADED
// Under LeakSanitizer, libraries that the window and GL loaders open at run time (the GL
// driver among them) stay mapped to the end: the leak report runs at exit, after SDL has
// closed them, and an allocation made by a module that is gone can be named by no
// suppression. Keeping them costs a test program nothing; the game itself is unchanged.
extern "C" int dlclose(void*) { return 0; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log capture; echoing every line would bury the failures.
  if (!std::getenv("WS_TEST_LOG")) engine::log::setEcho(false);
  // A test program lives in the build tree away from the game's binary folder, so it names
  // the build's data folder itself rather than looking next to the executable.
  engine::setDefaultAssetDir(WS_TEST_DATA_DIR);
  return RUN_ALL_TESTS();
}
