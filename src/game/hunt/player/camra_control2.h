#pragma once
// Keeps a camera entity active exactly while the active scene is "MainMenu" (the menu's
// showcase camera, which must not draw over a hunting scene).
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class camracontrol2 : public engine::Component {
 public:
  engine::Ref<engine::Entity> camera;

  // Puts the camera back where it was at the start (bound in the scene).
  void Resetpos();

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<camracontrol2>& d);

 private:
  engine::Vec3 pos{0};
};

}  // namespace game
