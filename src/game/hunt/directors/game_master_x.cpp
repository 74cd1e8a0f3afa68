/*
 * Runs a level where one species is hunted. The player is placed from the level index, then the
 * set-up turns the environment and its bird id into a template index, checks every table entry and
 * spawn point, and only then writes the totals and spawns the copies. After that each frame goes
 * to the base director, preceded by a test that predicts whether this frame will complete the
 * level. The level index, environment and bird ids come from the shared DataCentre state.
 */
#include "game/hunt/directors/game_master_x.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/common/hunt_hud.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

constexpr int kFirstBird = 1;  // bird ids 1..7 pick templates 0..6
constexpr int kLastBird = 7;

// Index `i` of a list as an entry, or nullptr when outside it.
template <typename List>
auto* entryAt(List& list, int i) {
  // The sign test comes first, so a negative index is never cast to size_t. With 10 entries, 9
  // gives a pointer and 10 gives nullptr. The pointer refers into the list itself, so the list
  // must not be resized while it is in use.
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

void GameMasterX::describe(engine::Describe<GameMasterX>& d) {
  d.base<GameMaster>()
      .field("spawnPoints", &GameMasterX::spawnPoints)
      .field("LevelAnimals", &GameMasterX::LevelAnimals)
      .field("currentAnimalIndex", &GameMasterX::currentAnimalIndex)
      .field("animals", &GameMasterX::animals)
      .field("playerPositions", &GameMasterX::playerPositions)
      .staticField("isFiring", &GameMasterX::isFiring)
      .staticField("isZooming", &GameMasterX::isZooming)
      .staticField("isReloading", &GameMasterX::isReloading)
      .method("FirePressed", &GameMasterX::FirePressed)
      .method("FireReleased", &GameMasterX::FireReleased)
      .method("ZoomPressed", &GameMasterX::ZoomPressed)
      .method("ZoomUnpressed", &GameMasterX::ZoomUnpressed)
      .method("ReloadingPRessed", &GameMasterX::ReloadingPRessed)
      .method("ReloadingUnpressed", &GameMasterX::ReloadingUnpressed);
}

// The name resolves to this class's own static, which hides the GameMaster reference of the same
// name, so HuntInput is not changed. The handlers are not virtual: a call through a GameMaster
// pointer runs the base version.
void GameMasterX::FirePressed() {
  isFiring = true;
}
void GameMasterX::FireReleased() {
  isFiring = false;
}
void GameMasterX::ZoomPressed() {
  isZooming = !isZooming;
}
void GameMasterX::ZoomUnpressed() {
  isZooming = false;
}
void GameMasterX::ReloadingPRessed() {
  isReloading = true;
}
void GameMasterX::ReloadingUnpressed() {
  isReloading = false;
}

void GameMasterX::onCreate() {
  (void)kFlagsReset;
  const int level = DataCentre::CurrentLevel;
  auto* start = entryAt(playerPositions, level);
  // An entry can exist and still hold an empty reference, so both are tested. On failure the
  // player stays where it was.
  if (!start || !start->get() || !player) {
    engine::logError("{}: cannot place the player for level index {} ({} start points{})",
                     describeSelf(), level, playerPositions.size(), player ? "" : ", no player");
    return;
  }
  player->setPosition((*start)->position());
}

// The start sequence runs whether or not the set-up succeeded. The flags are static and outlive a
// director, so they are cleared for each new level.
void GameMasterX::onStart() {
  levelSetUp();
  engine::setTimeScale(1);
  isFiring = false;
  isZooming = false;
  isReloading = false;
  watchVideoAb = 1;
  levelcompleteAb = 1;
  // The set-up returns before its own HUD look-up for an unknown environment or a refused level,
  // so the look-up is repeated here.
  if (!hudmenuController) hudmenuController = engine::runtime().findFirst<HuntHud>();
}

bool GameMasterX::levelSetUp() {
  DataCentre::Load();
  int birdId = 0;
  switch (DataCentre::EnvID) {
    case 1:
      birdId = DataCentre::BirdID_Env01;
      break;
    case 2:
      birdId = DataCentre::BirdID_Env02;
      break;
    case 3:
      birdId = DataCentre::BirdID_Env03;
      break;
    default:
      engine::logWarning("{}: no environment {}; nothing spawns", describeSelf(),
                         DataCentre::EnvID);
      return true;
  }
  // Bird id 3 gives index 2. An id outside 1 to 7 leaves currentAnimalIndex at the value it
  // already had.
  if (birdId >= kFirstBird && birdId <= kLastBird) currentAnimalIndex = birdId - kFirstBird;
  const int level = DataCentre::CurrentLevel;
  if (DataCentre::EnvID == 1) engine::logInfo("currrrrrr {}", level);

  // Every look-up is checked before anything is applied, so a refused level has no
  // targets and no time, and can neither complete nor pay.
  const int* count = entryAt(LevelAnimals, level);
  const int* seconds = entryAt(GameTimeArray, level);
  if (!count || !seconds) {
    engine::logError(
        "{}: level set-up refused: level index {} is outside the level tables ({} target counts, "
        "{} times)",
        describeSelf(), level, LevelAnimals.size(), GameTimeArray.size());
    return false;
  }
  const std::string* templ = entryAt(animals, currentAnimalIndex);
  // A missing template matters only when something has to spawn. With a count of 0 the pointer is
  // never dereferenced.
  if (!templ && *count > 0) {
    engine::logError("{}: level set-up refused: no species template {} ({} templates)",
                     describeSelf(), currentAnimalIndex, animals.size());
    return false;
  }
  for (int i = 0; i < *count; ++i) {
    // A count of 4 needs usable points 0 to 3. The spawn loop below indexes the list unchecked and
    // relies on this pass.
    auto* point = entryAt(spawnPoints, i);
    if (!point || !point->get()) {
      engine::logError(
          "{}: level set-up refused: level index {} needs spawn point {} ({} spawn points)",
          describeSelf(), level, i, spawnPoints.size());
      return false;
    }
  }
  totalAnimals = *count;
  totalGameTime = static_cast<float>(*seconds);
  currentGameTime = totalGameTime;
  for (int i = 0; i < *count; ++i) {
    const engine::Transform& at = spawnPoints[static_cast<std::size_t>(i)]->transform();
    engine::runtime().instantiate(*templ, at.position(), at.rotation());
  }
  if (!hudmenuController) hudmenuController = engine::runtime().findFirst<HuntHud>();
  return true;
}

void GameMasterX::onUpdate() {
  // GameMaster's frame step signals level complete when no target is left and time
  // remains after this frame; the same test here asks for the interstitial just before.
  const bool completes = runtime().countWithTag("Animal") == 0 &&
                         std::max(currentGameTime - engine::deltaTime(), 0.0f) > 0 &&
                         levelcompleteAb == 1;
  // This must run before the base step, which moves the clock and the latch on. With 0.01 s left
  // and a 0.02 s frame the predicted time is 0, so nothing is requested. The time check is asked
  // only on a completing frame.
  if (completes && ads::ShowAdsForTimeCheck()) ads::RequestInterstitial();
  GameMaster::onUpdate();
}

}  // namespace game
