#include "game/presentation/presentation_types.h"

#include "engine/core/type_info.h"
#include "game/presentation/coins_label.h"
#include "game/presentation/lightflicker.h"
#include "game/presentation/match_active.h"
#include "game/presentation/rotator1.h"

namespace game {

void registerPresentationTypes() {
  engine::registerType<Rotator1>();
  engine::registerType<Lightflicker>();
  engine::registerType<MatchActive>();
  engine::registerType<CoinsLabel>();
}

}  // namespace game
