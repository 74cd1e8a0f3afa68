/*
 * Independent menu components: a canvas that picks its render mode by scene, a collider fitted to
 * its rectangle, a panel opener and a delayed reveal. Each skips its work when a component or
 * entity it needs is absent.
 */
#include "game/presentation/ui_helpers.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace game {
namespace {
constexpr int kCameraCanvasScene = 4;  // the menu scene's build index

}  // namespace

void MyUICameraSettings::onStart() {
  if (!cam) cam = engine::mainCamera(runtime());
  if (ab == 1) {
    // Moving ab on to 2 makes this a one-time step for the component.
    ab = 2;
    if (engine::Entity* menu = mainMenu.get()) menu->setActive(true);
  }
}

void MyUICameraSettings::onUpdate() {
  // Tried again while empty, so a camera that appears after the start is still picked up.
  if (!cam) cam = engine::mainCamera(runtime());
  auto* canvas = entity().getComponent<engine::Canvas>();
  if (!canvas) return;
  if (runtime().scenes().activeSceneIndex() != kCameraCanvasScene) {
    canvas->renderMode = engine::RenderMode::Overlay;
  } else if (cam) {
    // Camera mode is set only together with a camera; until one is found the canvas keeps its
    // previous mode.
    canvas->renderMode = engine::RenderMode::Camera;
    canvas->camera = cam;
  }
}

void MyUICameraSettings::describe(engine::Describe<MyUICameraSettings>& d) {
  d.field("cam", &MyUICameraSettings::cam)
      .field("ab", &MyUICameraSettings::ab)
      .field("mainMenu", &MyUICameraSettings::mainMenu);
}

void SetColliderSize::onEnable() {
  auto* box = entity().getComponent<engine::BoxCollider>();
  const auto* rect = entity().getComponent<engine::UiRect>();
  if (!box || !rect) return;
  // The depth is kept: a 200 by 80 rectangle with a box of depth 1 gives 200 x 80 x 1. A later
  // resize is followed only at the next enable.
  box->size = engine::Vec3(rect->sizeDelta, box->size.z);
}

void VerticalScrolling::OpenPanel() {
  if (selecteditem == currentitem) return;
  if (engine::Entity* e = selecteditem.get()) e->setActive(true);
}

void VerticalScrolling::describe(engine::Describe<VerticalScrolling>& d) {
  d.field("currentitem", &VerticalScrolling::currentitem)
      .field("selecteditem", &VerticalScrolling::selecteditem)
      .method("OpenPanel", &VerticalScrolling::OpenPanel);
}

}  // namespace game

namespace game {

void RevealAfter::onEnable() {
  if (engine::Entity* t = target.get()) t->setActive(false);
  startRoutine(reveal());
}

engine::Routine RevealAfter::reveal() {
  // Real time, so a paused or slowed game clock does not hold the target back.
  co_await engine::waitRealtime(seconds);
  // The reference is resolved again because the target may have gone during the wait.
  if (engine::Entity* t = target.get()) t->setActive(true);
}

void RevealAfter::describe(engine::Describe<RevealAfter>& d) {
  d.field("target", &RevealAfter::target).field("seconds", &RevealAfter::seconds);
}

}  // namespace game
