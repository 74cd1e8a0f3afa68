#include "game/hunt/player_rig_types.h"

#include "engine/core/type_info.h"
#include "game/hunt/camera_controller.h"
#include "game/hunt/camera_rotate.h"
#include "game/hunt/camra_control2.h"
#include "game/hunt/generic_shooter.h"
#include "game/hunt/manage_bullets.h"
#include "game/hunt/my_weapon_settings.h"
#include "game/hunt/player_controller.h"
#include "game/hunt/player_rotate.h"
#include "game/hunt/sniper.h"
#include "game/hunt/weapon_selector.h"
#include "sdk/ballistics/ballistics_events.h"
#include "sdk/touch/touch_types.h"
#include "sdk/weaponkit/weaponkit_types.h"

namespace game {

void registerPlayerRigTypes() {
  sdk::registerBallisticsTypes();
  sdk::registerWeaponKitTypes();
  sdk::registerTouchTypes();
  engine::registerType<Firearm>();
  engine::registerType<sniper>();
  engine::registerType<genericShooter>();
  engine::registerType<ManageBullets>();
  engine::registerType<MyWeaponSettings>();
  engine::registerType<weaponselector>();
  engine::registerType<playercontroller>();
  engine::registerType<playerrotate>();
  engine::registerType<camerarotate>();
  engine::registerType<CameraController>();
  engine::registerType<camracontrol2>();
}

}  // namespace game
