#pragma once
// Finds the UI font file: DejaVu Sans as fontconfig resolves it (so a system that maps the
// name elsewhere, or keeps its fonts in another folder, still works), else the file the
// Debian package installs.
#include <string>

namespace render {

inline constexpr const char* kUiFontName = "DejaVu Sans";
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font file to load, or empty with `looked` describing what was asked for and where.
std::string findUiFontFile(std::string& looked);

}  // namespace render
