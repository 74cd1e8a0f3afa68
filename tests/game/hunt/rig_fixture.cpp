/*
 * Builds a small hunting scene as JSON text and gives tests direct access to the weapons,
 * selector, sounds and input living in it. Clips are registered first, during set-up; a test then
 * loads the scene, which also runs the clock until the chosen weapon has come out. The accessors
 * look objects up afresh on each call and dereference the result unchecked, so they are valid only
 * after a successful load. Firing goes through a static flag of the game director, which is shared
 * by whatever weapon is listening.
 */
#include "rig_fixture.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/media/clip_library.h"
#include "game/hunt/game_master.h"

namespace hunttest {
namespace {

// Every clip and sound the rig names, with lengths the tests rely on.
void addClips(engine::Runtime& rt) {
  auto& lib = rt.service<engine::ClipLibrary>();
  // These names are tied to the JSON below only by spelling: the t_g names belong to the general
  // shooters, t_fire, t_bolt, t_reload and t_ready to the rifle, and t_hide to both.
  const std::pair<const char*, float> anims[] = {
      {"t_fire", kFireLen},         {"t_bolt", kBoltLen}, {"t_reload", kReloadLen},
      {"t_ready", kReadyLen},       {"t_hide", 0.2f},     {"t_gfire", kGunFireLen},
      {"t_greload", kGunReloadLen}, {"t_gready", 0.3f}};
  for (const auto& [name, length] : anims) lib.addAnimation({name, length, false});
  const std::pair<const char*, float> sounds[] = {
      {"t_shot", 0.5f},  {"t_bolt_snd", 0.4f}, {"t_reload_snd", 1.0f}, {"t_empty", 0.2f},
      {"t_walk", 1.0f},  {"t_run", 1.0f},      {"t_crouch", 1.0f},     {"t_climb", 1.0f},
      {"t_jump", 0.3f},  {"t_land", 0.3f},     {"t_hurt0", 0.5f},      {"t_hurt1", 0.5f},
      {"t_hurt2", 0.5f}, {"t_switch", 0.2f}};
  for (const auto& [name, length] : sounds) lib.addSound({name, length, {}});
}

// Returns JSON for one weapon and its six children, starting with a comma so that it can be
// appended to a non-empty list. The weapon takes `id` and the children the next six numbers, so id
// 20 uses 20 to 26 and the callers' steps of ten leave no overlap. Doubled braces are literal
// braces to fmt, while numbered ones pick an argument counted from 0: {4} is base + 1, {13} the
// bolt clip that only the rifle gets, and {14} the parent, which comes last in the argument list.
std::string weaponModel(int id, int index, bool active, bool rifle, const char* parent = "10") {
  const int base = id;
  return fmt::format(
      R"(,{{"id": {0}, "name": "Weapon{1}", "parent": {14}, "active": {2},
      "components": [
        {{"type": "{3}", "player": {{"transform": 2}}, "rayfirer": {{"transform": 7}},
          "recoilCamera": {{"transform": 3}}, "weaponcamera": {{"component": 8, "type": "Camera"}},
          "myAudioSource": {{"component": {0}, "type": "AudioSource"}},
          "fireAudioSource": {{"component": {4}, "type": "AudioSource"}},
          "muzzle": {{"transform": {5}}}, "muzzlesmoke": {{"transform": {6}}},
          "clipShell": {{"transform": {7}}}, "shellPos": {{"transform": {8}}},
          "buletpos": {{"transform": {9}}}, "m_bulletProperties": {{"component": 90, "type": "BulletProperties"}},
          "normalposition": [0.2, -0.2, 0.4], "aimposition": [0, -0.1, 0.3], "runposition": [0.3, -0.3, 0.3],
          "speed": 2, "fireSound": "t_shot", "readySound": "t_bolt_snd", "reloadSound": "t_reload_snd",
          "emptySound": "t_empty", "fireAnim": "{10}", "reloadAnim": "{11}", "readyAnim": "{12}",
          "hideAnim": "t_hide", "shellejectdelay": 0.1{13}}},
        {{"type": "Animation", "playAutomatically": false}},
        {{"type": "AudioSource"}}]}}
    ,{{"id": {4}, "name": "FireAudio", "parent": {0}, "components": [{{"type": "AudioSource"}}]}}
    ,{{"id": {5}, "name": "Muzzle", "parent": {0}, "active": false}}
    ,{{"id": {6}, "name": "Smoke", "parent": {0}, "components": [{{"type": "ParticleEmitter"}}]}}
    ,{{"id": {7}, "name": "Magazine", "parent": {0}}}
    ,{{"id": {8}, "name": "ShellPos", "parent": {0}, "position": [0.05, 0, 0.1]}}
    ,{{"id": {9}, "name": "BulletPos", "parent": {0}, "position": [0, 0, 0.8]}})",
      base, index, active ? "true" : "false", rifle ? "sniper" : "genericShooter", base + 1,
      base + 2, base + 3, base + 4, base + 5, base + 6, rifle ? "t_fire" : "t_gfire",
      rifle ? "t_reload" : "t_greload", rifle ? "t_ready" : "t_gready",
      rifle ? R"(, "ejectshellAnim": "t_bolt")" : "", parent);
}

}  // namespace

std::string rigScene(const RigSpec& setup) {
  // The pieces are joined by hand, so each must bring exactly the commas JSON needs. Here the
  // leading comma is cut off with substr(1) and one is added at the end, because this piece opens
  // the list.
  std::string j = "[";
  // A rifle listed before the rig is created, and starts, before the rig's set-up.
  if (setup.rifleFirst) j += weaponModel(20, 0, true, true, "-1").substr(1) + ",";
  // The order of the selector's Weapons list (20, 30, 40, 50) is what gives models their index 0
  // to 3; those ids must match the weaponModel calls.
  j += R"(
    {"id": 1, "name": "Ground", "components": [{"type": "BoxCollider", "size": [200, 1, 200],
      "center": [0, -0.5, 0]}]},
    {"id": 2, "name": "Player", "tag": "Player", "layer": 8, "components": [
      {"type": "CharacterBody", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
      {"type": "playercontroller", "mycamera": {"transform": 3}, "recoilCamera": {"transform": 3},
       "weaponroot": {"transform": 10}, "head": {"transform": 4},
       "myAudioSource": {"component": 5, "type": "AudioSource"},
       "myAudioSource2": {"component": 6, "type": "AudioSource"},
       "hurtsounds": ["t_hurt0", "t_hurt1", "t_hurt2"], "walkloop": "t_walk", "runloop": "t_run",
       "crouchloop": "t_crouch", "climbloop": "t_climb", "jumpclip": "t_jump", "landclip": "t_land",
       "falldamage": 10, "mask": 4294966527},
      {"type": "playerrotate"},
      {"type": "weaponselector", "Weapons": [{"transform": 20}, {"transform": 30}, {"transform": 40}, {"transform": 50}],
       "HaveWeapons": [true, false, false, false], "switchsound": "t_switch",
       "myaudioSource": {"component": 6, "type": "AudioSource"}},
      {"type": "MyWeaponSettings"},
      {"type": "ManageBullets"}]},
    {"id": 3, "name": "MainCamera", "parent": 2, "tag": "MainCamera", "position": [0, 1.75, 0],
     "components": [{"type": "Camera", "fieldOfView": 65}, {"type": "camerarotate"}]},
    {"id": 4, "name": "Head", "parent": 3, "components": [{"type": "Animator"}]},
    {"id": 5, "name": "Footsteps", "parent": 2, "components": [{"type": "AudioSource", "clip": "t_walk"}]},
    {"id": 6, "name": "Voice", "parent": 2, "components": [{"type": "AudioSource"}]},
    {"id": 7, "name": "RayFirer", "parent": 3, "components": [{"type": "RaycastFirer", "layerMask": 4294966527}]},
    {"id": 8, "name": "WeaponCamera", "parent": 3, "components": [{"type": "Camera", "fieldOfView": 32, "depth": 1}]},
    {"id": 10, "name": "WeaponRoot", "parent": 3, "components": [{"type": "Animator"}]},
    {"id": 90, "name": "Ballistics", "components": [
      {"type": "BallisticsManager", "shotOrigin": {"transform": 3}, "hitMask": 4294966527},
      {"type": "BulletProperties"}]})";
  // Skipped when the rifle was already written at the front, since id 20 would otherwise occur
  // twice. In that case sniperActive has no effect: the early rifle is written active regardless.
  if (!setup.rifleFirst) j += weaponModel(20, 0, setup.sniperActive, true);
  j += weaponModel(30, 1, false, false);
  j += weaponModel(40, 2, false, false);
  j += weaponModel(50, 3, false, false);
  // Appended as is; an empty string leaves the list valid, anything else must begin with a comma.
  j += setup.extraEntities;
  j += "]";
  return j;
}

// The base set-up comes first and the clips follow, so they are in the library before a test body
// can load a scene that names them.
void RigTest::SetUp() {
  HuntTest::SetUp();
  addClips(rt);
}

// Log lines written during the load are collected and shown if it fails. A failing ASSERT leaves
// only this function, not the calling test, and it is also why the return type must be void. With
// the rifle the wait is 0.5 + 0.5 + 0.2 = 1.2 s; the last 0.2 s is slack.
void RigTest::loadRig(const RigSpec& setup) {
  const std::size_t from = engine::log::lineCount();
  const bool loaded = rt.scenes().loadSceneFromText("Rig", rigScene(setup), "rig.json");
  std::string why;
  for (const auto& line : engine::log::linesSince(from)) why += line.text + "\n";
  ASSERT_TRUE(loaded) << why;
  // Switch delay 0.5 s, then the ready animation.
  run(0.5 + kReadyLen + 0.2);
}

// Goes through the selector's list instead of a path, so model 0 is also found when rifleFirst has
// placed it outside WeaponRoot.
engine::Entity& RigTest::model(int index) {
  return selector().Weapons.at(static_cast<std::size_t>(index))->entity();
}

game::sniper& RigTest::rifle() {
  return *model(0).getComponent<game::sniper>();
}

// Index 0 is not for this accessor: that model is written with a sniper component instead.
game::genericShooter& RigTest::gun(int index) {
  return *model(index).getComponent<game::genericShooter>();
}

game::weaponselector& RigTest::selector() {
  return *byPath("Player").getComponent<game::weaponselector>();
}

game::playercontroller& RigTest::player() {
  return *byPath("Player").getComponent<game::playercontroller>();
}

// The path starts at a root entity, as in "Player/MainCamera/WeaponRoot/Weapon1/FireAudio". A
// weapon has two sources, one on the model itself and one on its FireAudio child.
engine::AudioSource& RigTest::audio(std::string_view path) {
  return *byPath(path).getComponent<engine::AudioSource>();
}

engine::Animation& RigTest::rifleAnimation() {
  return *model(0).getComponent<engine::Animation>();
}

engine::Input& RigTest::input() {
  return rt.service<engine::Input>();
}

// Counts by comparing the rifle's magazine before and after, so 3 falling to 1 gives 2. A reload
// finishing within `seconds` spoils the count: 1 left, one shot and a refill to 3 would give -2.
// The flag is static and is cleared before returning so that firing does not go on in the caller's
// next frames.
int RigTest::shotsWhileFiring(double seconds) {
  const int before = rifle().currentammo;
  game::GameMaster::isFiring = true;
  run(seconds);
  game::GameMaster::isFiring = false;
  return before - rifle().currentammo;
}

}  // namespace hunttest
