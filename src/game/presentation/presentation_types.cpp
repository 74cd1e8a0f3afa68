#include "game/presentation/presentation_types.h"

#include "engine/core/type_info.h"
#include "game/presentation/rotator1.h"

namespace game {

void registerPresentationTypes() {
  engine::registerType<Rotator1>();
}

}  // namespace game
