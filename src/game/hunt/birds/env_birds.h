#pragma once
// Per-environment species switch: shows the entity group of the bird species chosen for
// that environment while enabled, and hides all seven groups when disabled.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class EnvBirdsSwitch : public engine::Component {
 public:
  // Groups for species 1..7: crow, duck, eagle, pigeon, seagull, owl, sparrow.
  engine::Ref<engine::Entity> LevelsBird01, LevelsBird02, LevelsBird03, LevelsBird04,
      LevelsBird05, LevelsBird06, LevelsBird07;

  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<EnvBirdsSwitch>& d);

 protected:
  // The species number chosen for this switch's environment.
  virtual int chosenBird() const = 0;

 private:
  engine::Entity* group(int species) const;  // species 1..7, else nullptr
};

class Env01_Birds : public EnvBirdsSwitch {
 public:
  static void describe(engine::Describe<Env01_Birds>& d);

 protected:
  int chosenBird() const override;
};

class Env02_Birds : public EnvBirdsSwitch {
 public:
  static void describe(engine::Describe<Env02_Birds>& d);

 protected:
  int chosenBird() const override;
};

class Env03_Birds : public EnvBirdsSwitch {
 public:
  static void describe(engine::Describe<Env03_Birds>& d);

 protected:
  int chosenBird() const override;
};

}  // namespace game
