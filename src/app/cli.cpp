/*
 * Turns the argument list into an Options value in one pass over two lookup tables, one for flags
 * that stand alone and one for options that consume the next argument. Each entry of the second
 * table holds a small function that stores its value and reports whether it was acceptable.
 * Parsing stops at the first mistake with a one-line error and no options, so a half-filled result
 * never reaches the caller. Combinations that contradict each other are checked once the whole
 * line is read.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

// Succeeds only when the whole text is a number: "12" passes, while "12x", " 12" and an empty
// string fail. from_chars ignores the locale, so the decimal point is a dot everywhere.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// Hand-written text that nothing ties to the tables in parseOptions, so a new option or a changed
// limit has to be entered in both places.
const char* usage() {
  return R"(usage: wildscope [options]
  --headless            never open a window or draw
  --scene NAME          start in this scene (default: the start-up scene, then a bird
                        hunt in the grass forest when nothing else is asked for)
  --frames N            run N frames, then exit
  --seconds S           run S seconds of game time, then exit
  --dt S                frame step of the virtual clock (default 1/60)
  --seed N              seed of the random generator (default 1)
  --data-dir DIR        where saves live (default $XDG_DATA_HOME/wildscope)
  --assets DIR          read the game's data (scenes, templates, sounds) from DIR
                        (default: share/wildscope next to the binary's folder, then
                        wildscope/ in each folder of $XDG_DATA_DIRS)
  --navmeshes DIR       read baked navigation meshes from DIR (default: the data's)
  --script FILE         run an automation script (JSON list of steps)
  --log FILE            also append the log to FILE (the data folder's wildscope.log
                        always holds the whole log of the last run)
  --verbose             every log line on the terminal, not only warnings and errors
  --platform P          android | ios | desktop (default android)
  --mode birds|animals  quick hunt: pick the mode and go straight to the hunt
  --env N --level N --tier N   quick hunt: environment 1-3, level index, tier 1-10
  --window WxH          window size (default 1280x720)
  --fullscreen          start full screen
  --screenshot FILE     save a PNG after the script or the given frames
  --stats               frame times in a corner of the window, percentiles at exit
  --dev-reward-key      developers: the L key claims the daily reward at any time
  --version, --help
)";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  using Setter = std::function<bool(const std::string&)>;
  // The functions hold references to the local o, so the table must not outlive this call.
  const std::map<std::string, Setter> withValue = {
      {"--scene", [&](const std::string& v) { return !(o.scene = v).empty(); }},
      {"--frames", [&](const std::string& v) {
         long n = 0;
         // The range check comes before the store, and the comma makes the expression true for any
         // accepted n, so --frames 0 is valid.
         return parseNumber(v, n) && n >= 0 && (o.frames = n, true);
       }},
      {"--seconds", [&](const std::string& v) {
         double s = 0;
         // from_chars also reads "inf" and "nan", which isfinite turns away.
         return parseNumber(v, s) && std::isfinite(s) && s >= 0 && (o.seconds = s, true);
       }},
      {"--dt", [&](const std::string& v) { return parseNumber(v, o.dt) && o.dt > 0 && o.dt <= 1; }},
      {"--seed", [&](const std::string& v) { return parseNumber(v, o.seed); }},
      {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
      {"--assets", [&](const std::string& v) { return !(o.assetsDir = v).empty(); }},
      {"--navmeshes", [&](const std::string& v) { return !(o.navMeshDir = v).empty(); }},
      {"--script", [&](const std::string& v) { return !(o.script = v).empty(); }},
      {"--log", [&](const std::string& v) { return !(o.logFile = v).empty(); }},
      {"--platform", [&](const std::string& v) {
         o.platform = v;
         return v == "android" || v == "ios" || v == "desktop";
       }},
      {"--mode", [&](const std::string& v) {
         o.mode = v;
         return v == "birds" || v == "animals";
       }},
      {"--env", [&](const std::string& v) {
         int n = 0;
         return parseNumber(v, n) && n >= 1 && n <= 3 && (o.env = n, true);
       }},
      {"--level", [&](const std::string& v) {
         int n = 0;
         return parseNumber(v, n) && n >= 0 && (o.level = n, true);
       }},
      {"--tier", [&](const std::string& v) {
         int n = 0;
         return parseNumber(v, n) && n >= 1 && n <= 10 && (o.tier = n, true);
       }},
      {"--window", [&](const std::string& v) {
         o.window = true;
         const auto x = v.find('x');
         // For "1280x720" the split at the x gives 1280 and 720; each side must parse in full and
         // lie from 64 to 16384.
         return x != std::string::npos && parseNumber(v.substr(0, x), o.windowWidth) &&
                parseNumber(v.substr(x + 1), o.windowHeight) && o.windowWidth >= 64 &&
                o.windowHeight >= 64 && o.windowWidth <= 16384 && o.windowHeight <= 16384;
       }},
      {"--screenshot", [&](const std::string& v) { return !(o.screenshot = v).empty(); }},
  };
  const std::map<std::string, bool*> flags = {
      {"--headless", &o.headless}, {"--help", &o.help},     {"-h", &o.help},
      {"--version", &o.version},   {"--fullscreen", &o.fullscreen}, {"--stats", &o.stats},
      {"--verbose", &o.verbose},
      {"--dev-reward-key", &o.developerRewardKey}};

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (auto f = flags.find(a); f != flags.end()) {
      *f->second = true;
      continue;
    }
    auto s = withValue.find(a);
    if (s == withValue.end()) {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = "option " + a + " needs a value";
      return std::nullopt;
    }
    // Takes the next argument even when it starts with a dash, so "--level -1" reaches the range
    // check and is reported as a bad value. The increment also keeps the loop from reading the
    // value as an option.
    const std::string& v = args[++i];
    if (!s->second(v)) {
      error = "bad value '" + v + "' for " + a;
      return std::nullopt;
    }
  }
  // Waits until after the loop so that the order of options does not matter: --window before or
  // after --headless gives the same error.
  if (o.headless && (o.window || !o.screenshot.empty() || o.fullscreen)) {
    error = "--headless never draws; drop --window/--screenshot/--fullscreen";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
