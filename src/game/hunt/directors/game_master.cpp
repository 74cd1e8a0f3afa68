/*
 * Sets up a hunting level and then referees it. At start the saved progress is loaded, and the
 * mode picks either the bird or the animal set-up, which turns a tier into drawn templates and
 * spawn points and a separate level index into a time limit. Each set-up checks its draws before
 * spawning, so a refusal leaves no half-filled level. From then on every update recounts the
 * tagged animals, runs the clock down, opens the time-out or completion panel at most once each,
 * and rewrites the HUD labels.
 */
#include "game/hunt/directors/game_master.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/common/hunt_hud.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

// Bird tiers 1..7: how many birds (inclusive bounds) of template tier − 1.
struct BirdRow {
  int countMin, countMax;
};
// Indexed by tier − 1: tier 3 reads {4, 5}, so four or five birds of template 2.
constexpr std::array<BirdRow, 7> kBirdRows = {{{1, 2}, {2, 3}, {4, 5}, {4, 5}, {5, 7}, {4, 7}, {6, 7}}};
constexpr int kBirdTopTier = 8;        // this tier and above: ten mixed birds
constexpr int kBirdTopCount = 10;
// Top-tier birds are drawn from this index to the end of the list, so the list needs at least
// eight entries.
constexpr int kBirdTopFirstTemplate = 7;

// Tells which of the two template lists, Animalslv1 or Animalslwalk, a row's index refers to.
enum class AnimalList { Lv1, Walk };

// One animal of a tier: template and the inclusive ranges its position and rotation
// spawn points are drawn from.
struct AnimalRow {
  int tier;
  AnimalList list;
  int templateIndex;  // -1: drawn from 8 .. list length − 1
  int posMin, posMax, rotMin, rotMax;
};
// Rows that share a tier are spawned together, one animal per row. The first row reads: tier 1,
// template 0 of the walk list, standing at one of points 0 to 2 and facing as point 0 or 1 does.
constexpr AnimalRow kAnimalRows[] = {
    {1, AnimalList::Walk, 0, 0, 2, 0, 1},    {1, AnimalList::Lv1, 0, 4, 6, 4, 5},
    {2, AnimalList::Walk, 1, 8, 10, 0, 1},   {2, AnimalList::Lv1, 1, 12, 14, 4, 5},
    {3, AnimalList::Walk, 2, 15, 17, 0, 1},  {3, AnimalList::Lv1, 2, 10, 13, 4, 5},
    {4, AnimalList::Walk, 3, 0, 4, 0, 1},    {4, AnimalList::Walk, 3, 6, 18, 4, 5},
    {5, AnimalList::Walk, 4, 10, 18, 0, 1},  {5, AnimalList::Lv1, 4, 4, 5, 4, 5},
    {6, AnimalList::Walk, 5, 0, 6, 0, 1},    {6, AnimalList::Lv1, 5, 8, 11, 4, 5},
    {6, AnimalList::Lv1, 5, 13, 17, 7, 8},   {7, AnimalList::Lv1, 6, 15, 18, 0, 1},
    {7, AnimalList::Walk, 6, 10, 13, 4, 5},  {7, AnimalList::Lv1, 6, 0, 8, 7, 9},
    {8, AnimalList::Lv1, 7, 0, 4, 0, 1},     {8, AnimalList::Walk, 7, 6, 10, 4, 5},
    {8, AnimalList::Lv1, 7, 12, 18, 7, 9},   {9, AnimalList::Lv1, -1, 0, 2, 0, 2},
    {9, AnimalList::Walk, -1, 4, 6, 4, 6},   {9, AnimalList::Lv1, -1, 8, 10, 8, 10},
};
constexpr int kAnimalTopTier = 9;  // this tier and above use the tier-9 rows
constexpr int kAnimalTopFirstTemplate = 8;
// Seconds on the clock in the top tiers, which do not consult the level time table.
constexpr float kTopTierTime = 200;
// Size of the plan array in applyAnimalRow, which is filled without a bounds check. It must be
// raised before a tier gets a fourth row in the table above.
constexpr int kMaxAnimalsPerTier = 3;

// Uniform integer a..b, both ends included (the generator's upper bound is exclusive).
int uniform(int a, int b) { return engine::random().range(a, b + 1); }

// The entity a spawn list holds at `index`, or nullptr when outside the list or empty.
engine::Entity* pointAt(const std::vector<engine::Ref<engine::Entity>>& points, int index) {
  // An entry inside the list can still be empty, so callers must test the result either way.
  if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
  return points[static_cast<std::size_t>(index)].get();
}

// Whether the template can be instantiated (loaded and cached on first ask; logged when not).
bool templateExists(const std::string& name) {
  return engine::runtime().scenes().templateData(name) != nullptr;
}

void spawn(const std::string& templ, const engine::Vec3& position, const engine::Quat& rotation) {
  engine::runtime().instantiate(templ, position, rotation);
}

}  // namespace

void GameMaster::describe(engine::Describe<GameMaster>& d) {
  d.field("spawnPointsBirds", &GameMaster::spawnPointsBirds)
      .field("spawnPointsAnimals", &GameMaster::spawnPointsAnimals)
      .field("GameTimeArray", &GameMaster::GameTimeArray)
      .field("Animalslv1", &GameMaster::Animalslv1)
      .field("Animalslwalk", &GameMaster::Animalslwalk)
      .field("Birdslv1", &GameMaster::Birdslv1)
      .field("totalAnimals", &GameMaster::totalAnimals)
      .field("totalBirds", &GameMaster::totalBirds)
      .field("currentAnimals", &GameMaster::currentAnimals)
      .field("totalGameTime", &GameMaster::totalGameTime)
      .field("currentGameTime", &GameMaster::currentGameTime)
      .field("mints", &GameMaster::mints)
      .field("sec", &GameMaster::sec)
      .field("hudmenuController", &GameMaster::hudmenuController)
      .field("watchVideoAb", &GameMaster::watchVideoAb)
      .field("levelcompleteAb", &GameMaster::levelcompleteAb)
      .field("playerPositionsAnim", &GameMaster::playerPositionsAnim)
      .field("playerPositionsbirds", &GameMaster::playerPositionsbirds)
      .field("player", &GameMaster::player)
      .staticField("isFiring", &GameMaster::isFiring)
      .staticField("isZooming", &GameMaster::isZooming)
      .staticField("isReloading", &GameMaster::isReloading)
      .method("FirePressed", &GameMaster::FirePressed)
      .method("FireReleased", &GameMaster::FireReleased)
      .method("ZoomPressed", &GameMaster::ZoomPressed)
      .method("ZoomUnpressed", &GameMaster::ZoomUnpressed)
      .method("ReloadingPRessed", &GameMaster::ReloadingPRessed)
      .method("ReloadingUnpressed", &GameMaster::ReloadingUnpressed);
}

// These handlers only set shared static flags. Zoom differs from the others: a press toggles it,
// so a second press also leaves the zoom, while the unpress handler always clears it.
void GameMaster::FirePressed() { isFiring = true; }
void GameMaster::FireReleased() { isFiring = false; }
void GameMaster::ZoomPressed() { isZooming = !isZooming; }
void GameMaster::ZoomUnpressed() { isZooming = false; }
void GameMaster::ReloadingPRessed() { isReloading = true; }
void GameMaster::ReloadingUnpressed() { isReloading = false; }

void GameMaster::onCreate() {
  const std::vector<engine::Ref<engine::Transform>>* starts = nullptr;
  // Mode 1 hunts birds and mode 2 animals, each with its own start points. In other modes the
  // player stays where the scene put it.
  if (DataCentre::ModeID == 1) starts = &playerPositionsbirds;
  if (DataCentre::ModeID == 2) starts = &playerPositionsAnim;
  if (!starts) return;
  engine::Transform* start = starts->empty() ? nullptr : (*starts)[0].get();
  if (!start || !player) {
    engine::logError("{}: no {} to place the player for mode {}", describeSelf(),
                     player ? "start point" : "player", DataCentre::ModeID);
    return;
  }
  // Only the position is taken from the start point; the player keeps its own rotation.
  player->setPosition(start->position());
}

void GameMaster::onStart() {
  // The result is not used here: a refused set-up has already logged its reason, and the steps
  // below run regardless.
  Awake01();
  // The countdown uses scaled frame time, so a scale left over from earlier would distort the
  // level's clock.
  engine::setTimeScale(1);
  // The three flags are static and outlive this object, so a new level must clear what the
  // previous one left set.
  isFiring = false;
  isZooming = false;
  isReloading = false;
  // One-shot latches for the two end panels: 1 means armed, and onUpdate sets 2 once the panel has
  // been asked for.
  watchVideoAb = 1;
  levelcompleteAb = 1;
  ads::ShowBanner02();
  ads::HideBanner();
  if (ads::ShowAdsForTimeCheck()) ads::RequestInterstitial();
  findHud();
}

bool GameMaster::Awake01() {
  // Loading comes first because the mode, tier and level index read below all belong to this data.
  DataCentre::Load();
  bool ok = true;
  if (DataCentre::ModeID == 1) {
    engine::logInfo("currrrrrr {}", DataCentre::CurrentLevel);
    // The tier chooses the targets, while CurrentLevel, read inside, chooses the time; the two
    // numbers are independent.
    ok = applyBirdRow(DataCentre::PlayerLvlbrd);
  }
  if (DataCentre::ModeID == 2) {
    engine::logInfo("currrrrrr {}", DataCentre::CurrentLevelAnimal);
    ok = applyAnimalRow(DataCentre::PlayerLvl);
  }
  if (!ok) return false;
  findHud();
  return true;
}

// Writes the time only when it returns true. With ten entries, index 12 is played as index 9; an
// empty table or a negative index is refused.
bool GameMaster::levelTime(int levelIndex, float& seconds) const {
  if (GameTimeArray.empty() || levelIndex < 0) {
    engine::logError("{}: level set-up refused: level index {} is outside the level time table ({} entries)",
                     describeSelf(), levelIndex, GameTimeArray.size());
    return false;
  }
  // Past the last level the hunt goes on at the top of the table: the longest level's
  // time with the tier's targets, so progress never ends on a level that cannot start.
  const auto last = static_cast<int>(GameTimeArray.size()) - 1;
  if (levelIndex > last) {
    engine::logWarning("{}: level index {} is past the level time table; playing its last entry ({} s)",
                       describeSelf(), levelIndex, GameTimeArray.back());
    levelIndex = last;
  }
  seconds = static_cast<float>(GameTimeArray[static_cast<std::size_t>(levelIndex)]);
  return true;
}

void GameMaster::showBirdTotal() {
  // The target label's total is the scene's in bird levels, which cannot know how many
  // birds the row draws; a scene that leaves it at 0 shows the number spawned instead.
  if (totalAnimals <= 0) totalAnimals = totalBirds;
}

// Returns false only when a needed time, template or spawn point is missing. A tier below 1 counts
// as success with nothing spawned.
bool GameMaster::applyBirdRow(int tier) {
  if (tier < 1) {
    engine::logWarning("{}: no bird row for tier {}; nothing spawns", describeSelf(), tier);
    return true;
  }
  const int pointCount = static_cast<int>(spawnPointsBirds.size());
  const int templateCount = static_cast<int>(Birdslv1.size());
  // Logs and returns false in one expression, so that each failed check can end the set-up with a
  // single return.
  auto refuse = [&](const char* what, int index) {
    engine::logError("{}: level set-up refused: bird tier {} needs {} {} ({} spawn points, {} templates)",
                     describeSelf(), tier, what, index, pointCount, templateCount);
    return false;
  };
  // Every look-up is checked before anything is spawned, so a refused level has no
  // targets and no time, and can neither complete nor pay.
  if (tier < kBirdTopTier) {
    float seconds = 0;
    if (!levelTime(DataCentre::CurrentLevel, seconds)) return false;
    const BirdRow& row = kBirdRows[static_cast<std::size_t>(tier - 1)];
    // Drawn before the checks, so that exactly the spawn points about to be used are tested.
    const int count = uniform(row.countMin, row.countMax);
    const int templ = tier - 1;
    // The bounds test must stay first, since it keeps the list from being indexed out of range.
    if (templ >= templateCount || !templateExists(Birdslv1[static_cast<std::size_t>(templ)]))
      return refuse("bird template", templ);
    for (int i = 0; i < count; ++i)
      if (!pointAt(spawnPointsBirds, i)) return refuse("bird spawn point", i);
    totalGameTime = seconds;
    currentGameTime = seconds;
    for (int i = 0; i < count; ++i) {
      // Dereferenced without a test because the loop above has found all of these points. Bird i
      // takes point i, so no two birds share one.
      const engine::Transform& at = pointAt(spawnPointsBirds, i)->transform();
      spawn(Birdslv1[static_cast<std::size_t>(templ)], at.position(), at.rotation());
    }
    totalBirds = count;
    showBirdTotal();
    return true;
  }
  if (templateCount <= kBirdTopFirstTemplate) return refuse("bird template", kBirdTopFirstTemplate);
  // The draws are stored so that the second loop spawns the same templates the first one checked;
  // drawing again could pick an unchecked one.
  std::array<int, kBirdTopCount> templates{};
  for (int i = 0; i < kBirdTopCount; ++i) {
    if (!pointAt(spawnPointsBirds, i)) return refuse("bird spawn point", i);
    // With ten templates this draws 7, 8 or 9, independently for each bird, so repeats are
    // possible.
    const int templ = uniform(kBirdTopFirstTemplate, templateCount - 1);
    if (!templateExists(Birdslv1[static_cast<std::size_t>(templ)])) return refuse("bird template", templ);
    templates[static_cast<std::size_t>(i)] = templ;
  }
  for (int i = 0; i < kBirdTopCount; ++i) {
    const engine::Transform& at = pointAt(spawnPointsBirds, i)->transform();
    spawn(Birdslv1[static_cast<std::size_t>(templates[static_cast<std::size_t>(i)])], at.position(),
          at.rotation());
  }
  currentGameTime = kTopTierTime;
  totalBirds = kBirdTopCount;
  showBirdTotal();
  return true;
}

bool GameMaster::applyAnimalRow(int tier) {
  if (tier < 1) {
    engine::logWarning("{}: no animal row for tier {}; nothing spawns", describeSelf(), tier);
    return true;
  }
  // Tiers beyond the table reuse its last rows: tier 12 plays as tier 9, though log messages still
  // give 12.
  const int rowTier = tier < kAnimalTopTier ? tier : kAnimalTopTier;
  float seconds = 0;
  // The top tier skips the time lookup altogether, so it can start even when the time table is
  // empty.
  if (rowTier < kAnimalTopTier && !levelTime(DataCentre::CurrentLevelAnimal, seconds)) return false;

  // Draw the whole row first (template, then position point, then rotation point, animal
  // by animal), checking each look-up; spawn only when all of them hold.
  struct Planned {
    // Borrowed pointers into the template list and the scene. They serve only within this call,
    // and the lists must not be changed between planning and spawning.
    const std::string* templ;
    engine::Entity* position;
    engine::Entity* rotation;
  };
  std::array<Planned, kMaxAnimalsPerTier> plan{};
  int planned = 0;
  for (const AnimalRow& row : kAnimalRows) {
    if (row.tier != rowTier) continue;
    const auto& list = row.list == AnimalList::Lv1 ? Animalslv1 : Animalslwalk;
    const char* listName = row.list == AnimalList::Lv1 ? "Animalslv1" : "Animalslwalk";
    const int length = static_cast<int>(list.size());
    int templ = row.templateIndex;
    if (templ < 0) {
      // A list too short for the draw gets the first index it lacks, so the check below refuses
      // the level and names that index in the log. It also avoids drawing from an empty range.
      if (length <= kAnimalTopFirstTemplate) templ = kAnimalTopFirstTemplate;
      else templ = uniform(kAnimalTopFirstTemplate, length - 1);
    }
    if (templ >= length || !templateExists(list[static_cast<std::size_t>(templ)])) {
      engine::logError("{}: level set-up refused: animal tier {} needs template {}[{}] ({} entries)",
                       describeSelf(), tier, listName, templ, length);
      return false;
    }
    // Position and rotation come from separate draws over the same list of points, so an animal
    // may face the way a different point does.
    const int pos = uniform(row.posMin, row.posMax);
    const int rot = uniform(row.rotMin, row.rotMax);
    engine::Entity* posPoint = pointAt(spawnPointsAnimals, pos);
    engine::Entity* rotPoint = pointAt(spawnPointsAnimals, rot);
    if (!posPoint || !rotPoint) {
      // When both points are missing, the position point is the one reported.
      engine::logError("{}: level set-up refused: animal tier {} needs animal spawn point {} ({} spawn points)",
                       describeSelf(), tier, posPoint ? rot : pos, spawnPointsAnimals.size());
      return false;
    }
    plan[static_cast<std::size_t>(planned++)] = {&list[static_cast<std::size_t>(templ)], posPoint, rotPoint};
  }
  // Written only after the whole plan has passed, so a refusal leaves the clock fields as they
  // were.
  if (rowTier < kAnimalTopTier) {
    totalGameTime = seconds;
    currentGameTime = seconds;
  }
  for (int i = 0; i < planned; ++i) {
    const Planned& p = plan[static_cast<std::size_t>(i)];
    spawn(*p.templ, p.position->transform().position(), p.rotation->transform().rotation());
  }
  // The total is what the row spawned: a fixed 2 would read "3 / 2" in the three-animal
  // tiers, more targets left than the level has.
  totalAnimals = planned;
  if (rowTier == kAnimalTopTier) currentGameTime = kTopTierTime;
  return true;
}

void GameMaster::findHud() {
  // A HUD assigned by the scene or found earlier is kept. The search repeats on each update until
  // one exists, so a HUD that appears late is still picked up.
  if (!hudmenuController) hudmenuController = engine::runtime().findFirst<HuntHud>();
}

void GameMaster::onUpdate() {
  findHud();
  // The count covers whatever carries the "Animal" tag at this moment, in both modes; it is not
  // reduced by kill events.
  const auto& animals = engine::runtime().findAllWithTag("Animal");
  CurrentAnimals.clear();  // keeps its capacity: no allocation once the level is running
  for (engine::Entity* e : animals) CurrentAnimals.emplace_back(e);
  currentAnimals = static_cast<int>(CurrentAnimals.size());

  // Clamped at zero so the label cannot show a negative time.
  currentGameTime = std::max(currentGameTime - engine::deltaTime(), 0.0f);
  // Splits the clock into whole minutes and seconds, rounding down: 125.7 s gives 2 and 5.
  mints = static_cast<int>(std::floor(currentGameTime / 60));
  sec = static_cast<int>(std::floor(currentGameTime - static_cast<float>(mints) * 60));

  HuntHud* hud = hudmenuController.get();
  // Asks for the panel just before zero, when the label already reads 00:00. The latch is set even
  // without a HUD, so the request is not repeated later.
  if (currentAnimals >= 1 && currentGameTime < 0.3f && watchVideoAb == 1) {
    watchVideoAb = 2;
    engine::logInfo("Time Video Panel");
    if (hud) hud->OnFreeTimeWatchVideo();
  } else if (currentAnimals == 0 && currentGameTime > 0 && levelcompleteAb == 1) {
    levelcompleteAb = 2;
    engine::logInfo("level complete panel");
    if (hud) hud->OnLevelComplete();
  }
  writeLabels();
}

void GameMaster::writeLabels() {
  HuntHud* hud = hudmenuController.get();
  if (!hud) return;
  // Formatted into stack buffers: the labels change every frame and must not allocate.
  char buffer[48];
  if (engine::Text* time = hud->TimeLabel.get()) {
    // The formatter writes no more than the buffer holds but returns the full untruncated length,
    // hence the min below. No terminator is added, so the text is passed on with its length.
    const auto n = fmt::format_to_n(buffer, sizeof buffer, "{:02}:{:02}", mints, sec).size;
    time->setText(std::string_view(buffer, std::min(n, sizeof buffer)));
  }
  if (engine::Text* beasts = hud->BeastsLabel.get()) {
    // Animals still present over the level's total, so the first number falls as the hunt goes on.
    const auto n = fmt::format_to_n(buffer, sizeof buffer, "{} / {}", currentAnimals, totalAnimals).size;
    beasts->setText(std::string_view(buffer, std::min(n, sizeof buffer)));
  }
}

}  // namespace game
