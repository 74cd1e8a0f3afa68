/*
 * Moves a roamer by stepping first and checking afterwards: an update turns it, advances it along
 * its new forward axis and replaces the position if that step left the box. Contact with the reset
 * tag takes the same jump. Subclasses supply just the height rule and the tag, which the shared
 * code asks for through virtual calls.
 */
#include "game/hunt/animals/random_position_roamers.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace game {
namespace {

// Added per frame, not per second: at 60 frames a second the extra yaw grows by 0.6 degrees each
// second.
constexpr float kYawStep = 0.01f;  // degrees added to the extra yaw every frame
constexpr int kMinSpeed = 5;       // metres per second, inclusive
constexpr int kMaxSpeed = 9;

}  // namespace

void BoxRoamer::describe(engine::Describe<BoxRoamer>& d) {
  d.field("angleForRot", &BoxRoamer::angleForRot)
      .field("xPos1", &BoxRoamer::xPos1)
      .field("xPos2", &BoxRoamer::xPos2)
      .field("zPos1", &BoxRoamer::zPos1)
      .field("zPos2", &BoxRoamer::zPos2);
}

void RandomPositionAnimals::describe(engine::Describe<RandomPositionAnimals>& d) {
  d.base<BoxRoamer>();
}

void RandomPositionScript::describe(engine::Describe<RandomPositionScript>& d) {
  d.base<BoxRoamer>()
      .field("yPos1", &RandomPositionScript::yPos1)
      .field("yPos2", &RandomPositionScript::yPos2);
}

float RandomPositionScript::randomHeight(float) {
  return engine::random().range(yPos1, yPos2);
}

void BoxRoamer::jumpToRandomPoint() {
  engine::Transform& t = transform();
  const float x = engine::random().range(xPos1, xPos2);
  // A ground roamer gets its own y back here, while a volume roamer ignores the argument and draws
  // a new height.
  const float y = randomHeight(t.position().y);
  const float z = engine::random().range(zPos1, zPos2);
  t.setPosition({x, y, z});
}

void BoxRoamer::onStart() {
  angleForRot = 0;
  jumpToRandomPoint();
}

void BoxRoamer::onUpdate() {
  engine::Transform& t = transform();
  angleForRot += kYawStep;
  // The rotation's quaternion components are read as if they were Euler degrees: the
  // roamer keeps an almost level heading that drifts with the growing extra yaw.
  const engine::Quat q = t.rotation();
  t.setEulerAngles({q.x, q.y + angleForRot, q.z});
  // The integer range leaves out its upper bound, so the + 1 is what makes 9 reachable. A draw of
  // 7 with a frame time of 0.02 s moves the roamer 0.14 m.
  const int speed = engine::random().range(kMinSpeed, kMaxSpeed + 1);
  t.setPosition(t.position() + t.forward() * (static_cast<float>(speed) * engine::deltaTime()));
  const engine::Vec3 p = t.position();
  // Standing exactly on a bound counts as inside. The bounds must be ordered low to high: with
  // xPos1 = 10 and xPos2 = -10 every x fails one of the tests, and the roamer would jump each
  // frame.
  if (p.x < xPos1 || p.x > xPos2 || p.z < zPos1 || p.z > zPos2) {
    engine::logInfo("asdfasdfasdfasdaaaaaaaaaaaaaaaaaaa");
    jumpToRandomPoint();
  }
}

void BoxRoamer::onCollisionEnter(const engine::Collision& collision) {
  if (collision.entity) touched(*collision.entity);
}

void BoxRoamer::onTriggerEnter(engine::Collider& other) {
  touched(other.entity());
}

void BoxRoamer::touched(engine::Entity& other) {
  if (other.compareTag(resetTag())) jumpToRandomPoint();
}

}  // namespace game
