#include "game/menus/select_animal.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/framework/classic_scene_loads.h"
#include "game/menus/classic_screen.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

constexpr int kLastTarget = 3;       // wolf
constexpr float kGlideShare = 0.1f;  // of the remaining distance, every frame

}  // namespace

void SelectAnimal::describe(engine::Describe<SelectAnimal>& d) {
  d.field("stag", &SelectAnimal::stag)
      .field("fox", &SelectAnimal::fox)
      .field("bear", &SelectAnimal::bear)
      .field("wolf", &SelectAnimal::wolf)
      .field("index", &SelectAnimal::index)
      .method("Right", &SelectAnimal::Right)
      .method("Left", &SelectAnimal::Left)
      .method("next", &SelectAnimal::next)
      .method("Back", &SelectAnimal::Back);
}

void SelectAnimal::onStart() {
  classic::keepScreenAwake();
  engine::setTimeScale(1);
  // The stored "index" keeps its earlier value until an arrow is pressed.
  index = 0;
}

void SelectAnimal::Right() {
  index = index >= kLastTarget ? 0 : index + 1;
  engine::runtimePrefs().setInt(runtime_keys::kIndex, index);
}

void SelectAnimal::Left() {
  index = index - 1 < 0 ? kLastTarget : index - 1;
  engine::runtimePrefs().setInt(runtime_keys::kIndex, index);
}

void SelectAnimal::onUpdate() {
  engine::setTimeScale(1);
  const engine::Ref<engine::Entity>* spots[] = {&stag, &fox, &bear, &wolf};
  engine::Entity* spot = index >= 0 && index <= kLastTarget ? spots[index]->get() : nullptr;
  engine::Transform& view = transform();
  // The view always turns to the stag spot's rotation, whichever target is shown: the
  // spots stand in a row and share one heading.
  if (engine::Entity* heading = stag.get()) {
    const auto blend = static_cast<float>(std::min(engine::realtimeSinceStartup(), 1.0));
    view.setRotation(engine::nlerp(view.rotation(), heading->transform().rotation(), blend));
  }
  if (spot) {
    const engine::Vec3 from = view.position();
    view.setPosition(from + (spot->transform().position() - from) * kGlideShare);
  }
  classic::followMusicSetting(entity());
}

void SelectAnimal::next() { startRoutine(Load("LevelSelection")); }
void SelectAnimal::Back() { startRoutine(Load("Menu")); }

engine::Routine SelectAnimal::Load(std::string levelName) {
  return classic::loadBehindBusyIndicator(std::move(levelName));
}

}  // namespace game
