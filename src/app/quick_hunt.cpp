/*
 * Starts a hunt by writing the choice straight into the static DataCentre fields and turning the
 * environment number into a scene name. The "hunt" script step checks its arguments first, then
 * passes them to applyQuickHunt and loads the scene it returns.
 */
#include "app/quick_hunt.h"

#include <limits>

#include "engine/automation/script.h"
#include "game/state/data_centre.h"

namespace app {

std::string applyQuickHunt(const QuickHunt& h) {
  using game::DataCentre;
  // Loaded before the assignments, so that the stored state cannot overwrite them and Save below
  // keeps the rest.
  DataCentre::Load();
  // Any mode but "animals", an empty one included, counts as birds.
  const bool birds = h.mode != "animals";
  DataCentre::ModeID = birds ? 1 : 2;
  DataCentre::EnvID = h.env;
  // An absent level or tier leaves the loaded value alone. The level goes to both counters,
  // whichever mode is chosen.
  if (h.level) {
    DataCentre::CurrentLevel = *h.level;
    DataCentre::CurrentLevelAnimal = *h.level;
  }
  if (h.tier) (birds ? DataCentre::PlayerLvlbrd : DataCentre::PlayerLvl) = *h.tier;
  // Without the menus no bird has been chosen for the environment yet: the crow, so the
  // level has its species' walkers and music.
  int* bird[] = {&DataCentre::BirdID_Env01, &DataCentre::BirdID_Env02, &DataCentre::BirdID_Env03};
  // The range check guards the array index: env 2 reads bird[1], which is BirdID_Env02. An ID of 1
  // or more is an earlier choice and is kept.
  if (h.env >= 1 && h.env <= 3 && *bird[h.env - 1] < 1) *bird[h.env - 1] = 1;
  DataCentre::Save();
  return "ForestEnv0" + std::to_string(h.env);
}

void registerQuickHuntStep() {
  using engine::automation::Result;
  // The same ranges as the command line's --mode, --env, --level and --tier.
  const auto read = [](const engine::Value& args) {
    using engine::automation::requireInteger;
    // Arguments left out keep the defaults: birds, env 1, and no level or tier.
    QuickHunt h;
    h.mode = args.find("mode") ? args.find("mode")->asString() : "birds";
    if (h.mode != "birds" && h.mode != "animals")
      throw engine::automation::ScriptError("hunt: mode is birds or animals");
    if (auto* e = args.find("env")) h.env = static_cast<int>(requireInteger(*e, "hunt's env", 1, 3));
    if (auto* l = args.find("level"))
      h.level = static_cast<int>(requireInteger(*l, "hunt's level", 0, std::numeric_limits<int>::max()));
    if (auto* t = args.find("tier")) h.tier = static_cast<int>(requireInteger(*t, "hunt's tier", 1, 10));
    return h;
  };
  // The last callback only runs `read`, so it rejects bad arguments without changing the game
  // state.
  engine::automation::registerInstantStep(
      "hunt",
      [read](const engine::Value& args, auto& ctx) {
        const std::string scene = applyQuickHunt(read(args));
        if (!ctx.runtime.scenes().loadSceneNow(scene)) return Result::failed("hunt: cannot load " + scene);
        return Result::done();
      },
      [read](const engine::Value& args) { (void)read(args); });
}

}  // namespace app
