#pragma once
// Sets up a classic hunt in "Forest" from the classic choices in the runtime preference
// store: the target animal ("index": 0 stag, 1 fox, 2 bear, 3 wolf), the time of day
// ("Envoirnment": 1 day, otherwise night) and the level ("LevelD" or "LevelN", 1..24),
// which sets how many targets come and how long the level lasts. It sits first on the
// level director's entity, so the director and the result screen start from its values.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class ClassicLevel : public engine::Component {
 public:
  std::vector<std::string> targetTemplates;  // by "index"
  std::vector<int> levelTimes;               // seconds, by level − 1
  std::vector<int> targetCounts;             // targets, by level − 1
  std::vector<engine::Ref<engine::Entity>> spawnPoints;
  // Shown by day or by night only (sun, moon, sky and fog, lamps).
  std::vector<engine::Ref<engine::Entity>> dayObjects, nightObjects;

  int target = 0;  // chosen target, read at creation
  int level = 1;   // level played, 1..24
  bool day = true;

  void onCreate() override;

  static void describe(engine::Describe<ClassicLevel>& d);

 private:
  void readChoices();
  void spawnTargets();
};

}  // namespace game
