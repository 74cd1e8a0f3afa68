#pragma once
// Audio sources that follow the player's settings: the classic music switch, the music
// volume (every frame, so the settings slider is heard at once) and the sound volume (once,
// when the source starts).
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

// Plays its source unless the runtime preference "Music" is 1 (music off).
class AudioPlaying : public engine::Component {
 public:
  void onUpdate() override;
  static void describe(engine::Describe<AudioPlaying>&) {}
};

// Its source's volume is MUSIC, every frame.
class BGMUSICScript : public engine::Component {
 public:
  void onUpdate() override;
  static void describe(engine::Describe<BGMUSICScript>&) {}
};

// Its source's volume is SOUND, set once when it starts.
class SOUNDScript : public engine::Component {
 public:
  void onStart() override;
  static void describe(engine::Describe<SOUNDScript>&) {}
};

}  // namespace game
