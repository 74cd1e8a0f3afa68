#pragma once
// The physics world's collision dispatcher. A pair with a trigger only ever asks "do they
// overlap?", never for contact points. For two primitives (box, sphere, capsule) that
// answer comes from primitiveGap, skipping Bullet's contact generation and its
// penetration solver, which is most of a step's cost while bodies stand inside a trigger.
// Every other pair goes Bullet's way and leaves a contact manifold, except a pair of
// two quiet bodies that are neither dynamic: it could push nothing and nobody hears it,
// so it is not tested at all (a level's animals and player rest on the terrain all the
// time). Internal to the physics module.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bits of a Bullet object's user index 2.
inline constexpr int kHeightFieldBit = 1;  // rays test it with its own cast
inline constexpr int kQuietBit = 2;        // nobody hears its contacts

// A trigger pair met in this step's pair pass.
struct TriggerProbe {
  std::uint32_t a = 0, b = 0;  // slot indices, in Bullet's pair order
  // False when neither body is awake (or the test could not decide): the pair stays as
  // it was, as Bullet leaves a sleeping pair's contacts.
  bool measured = false;
  btScalar gap = 0;  // metres apart; zero or less when overlapping
  // A touching pair lets go once more than this apart: Bullet's contact breaking
  // threshold for the two shapes, so triggers keep the hysteresis contacts have.
  btScalar breakGap = 0;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};  // from b towards a
};

class ContactDispatcher final : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* configuration);

  // The trigger pairs of the current step, in pass order; the world clears it each step.
  std::vector<TriggerProbe> probes;
};

}  // namespace engine::physics_detail
