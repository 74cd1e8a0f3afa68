#pragma once
namespace game {
// Script steps on the game state: {"state": {...}}, {"prefs": {...}}, {"expect": {"state": ...}}.
void registerStateSteps();
}  // namespace game
