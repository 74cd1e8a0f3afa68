#pragma once
// Named animation parameters (bool, float, int, trigger) that game code sets and the
// renderer's pose blending reads. A parameter exists from the first time it is set;
// reading one never set gives false / 0. Setting a parameter as another kind than it was
// first set as is refused and logged once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

class Animator final : public Component {
 public:
  enum class Kind { Bool, Float, Int, Trigger };
  struct Parameter {
    std::string name;
    Kind kind = Kind::Float;
    float value = 0;     // bools and triggers as 0 / 1
    float velocity = 0;  // of damped float sets, units per second
  };

  std::string controller;  // which pose set the renderer drives with these parameters
  float speed = 1;         // playback rate of what the renderer plays

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  // Moves toward `target` as a critically damped spring with `dampTime` seconds of lag,
  // by one step of `deltaTime` seconds. A dampTime of 0 sets the target at once.
  void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  // A trigger stays set until reset or consumed by whatever plays the transition.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getTrigger(std::string_view name) const;
  bool consumeTrigger(std::string_view name);  // true once per setTrigger

  const std::vector<Parameter>& parameters() const { return parameters_; }

  static void describe(Describe<Animator>& d);

 private:
  Parameter* slot(std::string_view name, Kind kind);  // nullptr on a kind mismatch
  float read(std::string_view name, Kind kind) const;

  std::vector<Parameter> parameters_;
  std::vector<std::string> warned_;
};

}  // namespace engine
