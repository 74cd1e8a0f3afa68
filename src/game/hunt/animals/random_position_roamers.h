#pragma once
// Roamers confined to a box: each frame they yaw a little further, walk forward at a
// random 5..9 metres per second, and jump back to a random point of the box when they
// leave it (only x and z are checked) or touch their reset tag.
//   RandomPositionAnimals: on the ground; keeps its height; reset by "PosAnimal".
//   RandomPositionScript:  in a volume; also draws its height; reset by "Animal".
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {
class Entity;
}

namespace game {

// What the two roamers share; not placed in scenes by itself.
class BoxRoamer : public engine::Component {
 public:
  float angleForRot = 0;                             // extra yaw, degrees, grows by 0.01 a frame
  float xPos1 = 0, xPos2 = 0, zPos1 = 0, zPos2 = 0;  // the box, metres

  void onStart() override;
  void onUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<BoxRoamer>& d);

 protected:
  // Moves to a random point of the box (its height as the roamer decides).
  void jumpToRandomPoint();
  virtual float randomHeight(float currentY) = 0;
  virtual std::string_view resetTag() const = 0;

 private:
  void touched(engine::Entity& other);
};

class RandomPositionAnimals final : public BoxRoamer {
 public:
  static void describe(engine::Describe<RandomPositionAnimals>& d);

 protected:
  float randomHeight(float currentY) override { return currentY; }
  std::string_view resetTag() const override { return "PosAnimal"; }
};

class RandomPositionScript final : public BoxRoamer {
 public:
  float yPos1 = 0, yPos2 = 0;  // height range of the random points, metres

  static void describe(engine::Describe<RandomPositionScript>& d);

 protected:
  float randomHeight(float currentY) override;
  std::string_view resetTag() const override { return "Animal"; }
};

}  // namespace game
