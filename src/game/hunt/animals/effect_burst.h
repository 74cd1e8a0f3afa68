#pragma once
// A one-off effect (a death puff, remains dust): bursts `count` particles from the
// entity's emitter before its first frame and removes the entity `lifetime` seconds
// later, so effects spawned during a level do not pile up.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class EffectBurst : public engine::Component {
 public:
  int count = 30;      // particles in the burst
  float lifetime = 2;  // seconds until the effect's entity is removed

  void onStart() override;

  static void describe(engine::Describe<EffectBurst>& d);
};

}  // namespace game
