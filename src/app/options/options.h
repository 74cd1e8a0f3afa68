#pragma once
// The options of the wildscope binary, as parsed from its command line (app/cli.h). Its own
// module, so that the window and the audio front ends can read them without depending on
// the app core above them.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string scene;             // empty: the scene with build index 0
  std::optional<long> frames;    // run this many frames, then exit
  std::optional<double> seconds; // run this much game time, then exit
  double dt = 1.0 / 60.0;        // virtual frame step of the headless runner
  std::uint64_t seed = 1;
  std::string dataDir;           // empty: the default data directory
  std::string assetsDir;         // the game's data; empty: found next to the binary
  std::string navMeshDir;        // baked navigation meshes; empty: the data's own
  std::string script;
  std::string logFile;
  bool verbose = false;  // every log line on stderr, not only warnings and errors
  std::string platform = "android";
  // Quick hunt without menus.
  std::string mode;  // "birds" | "animals"
  std::optional<int> env, level, tier;
  // Window.
  bool window = false;
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  std::string screenshot;
  bool stats = false;
  bool developerRewardKey = false;  // the L key claims the daily reward at any time
};

}  // namespace app
