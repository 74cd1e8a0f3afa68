// wildscope: the first-person hunting game. See README.md for the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game_loop.h"
#include "engine/navigation/navigation_service.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "wildscope: %s\n", error.c_str());
    return 2;
  }
  // Answered only after the whole line parses, so a bad option next to --help still ends with 2;
  // with both flags given, help wins.
  if (options->help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("wildscope %s\n", WS_VERSION);
    return 0;
  }
  // Set before runGame, which builds the runtime and loads the first scene.
  if (!options->navMeshDir.empty()) {
    engine::NavigationService::setBakedCacheDir(options->navMeshDir);
  }
  return app::runGame(*options);
}
