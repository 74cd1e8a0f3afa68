/*
 * Gathers the headers of the presentation components and passes each class to the engine's type
 * registration in one function. A new component of this module needs both its header and a line in
 * that function.
 */
#include "game/presentation/presentation_types.h"

#include "engine/core/type_info.h"
#include "game/presentation/audio_scripts.h"
#include "game/presentation/coins_label.h"
#include "game/presentation/decor_motion.h"
#include "game/presentation/lightflicker.h"
#include "game/presentation/marketing.h"
#include "game/presentation/match_active.h"
#include "game/presentation/rotator1.h"
#include "game/presentation/ui_helpers.h"

namespace game {

// The classes are passed as template arguments, so their full definitions have to be included
// above. Each has a static describe, with an empty body where it exposes no fields or methods.
void registerPresentationTypes() {
  engine::registerType<AudioPlaying>();
  engine::registerType<BGMUSICScript>();
  engine::registerType<SOUNDScript>();
  engine::registerType<MenuCameraRotate>();
  engine::registerType<Rotator1>();
  engine::registerType<MainMenuFox>();
  engine::registerType<TestAnimations>();
  engine::registerType<MyUICameraSettings>();
  engine::registerType<SetColliderSize>();
  engine::registerType<VerticalScrolling>();
  engine::registerType<RevealAfter>();
  engine::registerType<MarketingScript>();
  engine::registerType<MarketingIconScript>();
  engine::registerType<openlink>();
  engine::registerType<Lightflicker>();
  engine::registerType<MatchActive>();
  engine::registerType<CoinsLabel>();
}

}  // namespace game
