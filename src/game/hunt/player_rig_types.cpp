/*
 * Registers the component types of the player rig with the engine in one call, the three sdk
 * groups first and then the game's own weapons, player, look and camera components.
 */
#include "game/hunt/player_rig_types.h"

#include "engine/core/type_info.h"
#include "game/hunt/player/camera_controller.h"
#include "game/hunt/player/camera_rotate.h"
#include "game/hunt/player/camra_control2.h"
#include "game/hunt/player/player_controller.h"
#include "game/hunt/player/player_rotate.h"
#include "game/hunt/weapons/generic_shooter.h"
#include "game/hunt/weapons/manage_bullets.h"
#include "game/hunt/weapons/my_weapon_settings.h"
#include "game/hunt/weapons/sniper.h"
#include "game/hunt/weapons/weapon_selector.h"
#include "sdk/ballistics/ballistics_events.h"
#include "sdk/touch/touch_types.h"
#include "sdk/weaponkit/weaponkit_types.h"

namespace game {

void registerPlayerRigTypes() {
  sdk::registerBallisticsTypes();
  sdk::registerWeaponKitTypes();
  sdk::registerTouchTypes();
  // The weapon types are registered one by one, Firearm next to sniper and genericShooter. A
  // further rig component that scenes should be able to name needs its own line in this list.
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
