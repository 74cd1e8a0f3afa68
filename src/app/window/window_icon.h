#pragma once
// The icon the window shows in the task bar and the title bar: the game's own, read from
// the data folder (the same picture the desktop entry's icon theme holds).
#include <filesystem>

struct SDL_Window;

namespace app {

// Sets the icon from <assetDir>/icons/wildscope-64.png; a missing file is logged, not fatal.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& assetDir);

}  // namespace app
