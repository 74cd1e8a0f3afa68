#pragma once
// What the hunt's actors see of the in-level HUD: the labels the level director writes,
// the widgets the player rig takes over (health, pain flash, ammunition, aim overlay) and
// the level signals of every panel (IMenuController). Actors hold a Ref<HuntHud>, so they
// depend on this shared type and not on the HUD module above them.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"

namespace game {

class HuntHud : public IMenuController {
 public:
  engine::Ref<engine::Text> TimeLabel;    // written by the director every frame
  engine::Ref<engine::Text> BeastsLabel;  // written by the director every frame
  engine::Ref<engine::Text> healthtext;          // taken by the player controller
  engine::Ref<engine::Image> painflashtexture;   // taken by the player controller
  engine::Ref<engine::Text> grenadeText;         // taken by the weapon selector
  engine::Ref<engine::Text> ammoText;            // taken by the weapon selector
  engine::Ref<engine::Entity> AIM;               // aim overlay, taken by the weapon selector

  // The fields are described by the concrete HUD, in its scenes' order.
  static void describe(engine::Describe<HuntHud>& d) { d.base<IMenuController>(); }

 protected:
  HuntHud() = default;  // only the concrete HUD is placed in scenes
};

}  // namespace game
