/*
 * Picks the UI font file by asking fontconfig first and falling back to a fixed path. Either
 * answer has to be an existing regular file, and `looked` is written only when both fail.
 */
#include "render/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace render {
namespace {

// Lets unique_ptr free the fontconfig objects on each early return below.
struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

bool isFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload turns a file system error into false instead of an exception.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// What fontconfig offers for the UI font's name: possibly a substitute, which is fine as
// long as it is a TrueType file (the only outlines the glyph baker reads).
std::string askFontconfig() {
  std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
  if (!config) return {};
  std::unique_ptr<FcPattern, PatternDeleter> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(kUiFontName)));
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>("Book"));
  // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
  // configuration's rules and the defaults.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, PatternDeleter> match(
      FcFontMatch(config.get(), pattern.get(), &result));
  if (!match) return {};
  FcChar8* file = nullptr;
  FcChar8* format = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // Only a format that is known and different is refused; a match that states none passes.
  if (FcPatternGetString(match.get(), FC_FONTFORMAT, 0, &format) == FcResultMatch && format &&
      std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0)
    return {};
  // `file` points into `match`, so the text is copied into the returned string before the pattern
  // is destroyed.
  return reinterpret_cast<const char*>(file);
}

}  // namespace

std::string findUiFontFile(std::string& looked) {
  if (std::string file = askFontconfig(); isFile(file)) return file;
  if (isFile(kFallbackFontPath)) return kFallbackFontPath;
  looked = std::string("fontconfig has no TrueType font for \"") + kUiFontName + "\" and " +
           kFallbackFontPath + " does not exist";
  return {};
}

}  // namespace render
