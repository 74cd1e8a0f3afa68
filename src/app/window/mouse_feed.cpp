/*
 * Hands mouse counts to the one registered callback with its window pointer, or returns false when
 * none is set.
 */
#include "app/window/mouse_feed.h"

namespace app {
namespace {

MouseFeed gFeed = nullptr;
void* gWindow = nullptr;

}  // namespace

void setMouseFeed(MouseFeed feed, void* window) {
  gFeed = feed;
  gWindow = window;
}

bool feedMouse(engine::Vec2 counts) {
  if (!gFeed) return false;
  gFeed(gWindow, counts);
  return true;
}

}  // namespace app
