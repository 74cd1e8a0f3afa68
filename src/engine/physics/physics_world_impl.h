#pragma once
// The physics world's private state, shared by the files that implement PhysicsWorld.
#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/character_queries.h"
#include "engine/physics/contact_dispatcher.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/still_body_grid.h"

namespace engine {
namespace physics_detail {

// A character's last move: what it started from and what came of it. A character that
// stands still makes the same move every frame; while nothing but unchanged static bodies
// lies within reach of that move's queries, the outcome is the same and is reused.
// A character's capsule and the limits of its moves.
struct CharacterShape {
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{0.0f, 1.0f, 0.0f};
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.01f;
  bool operator==(const CharacterShape&) const = default;
};

struct MoveMemo {
  bool valid = false;
  std::uint64_t staticVersion = 0;
  btVector3 start{0, 0, 0};
  btVector3 delta{0, 0, 0};
  bool wasGrounded = false;
  std::uint32_t mask = 0;
  CharacterShape shape;
  btVector3 reachMin{0, 0, 0};  // every query of the move lay inside this box
  btVector3 reachMax{0, 0, 0};
  btVector3 end{0, 0, 0};
  std::uint32_t flags = 0;
  bool grounded = false;
};

struct CharacterState : CharacterShape {
  // Kept with the capsule and the limits, which change seldom, rather than worked out on
  // every move: the capsule's bounds around its centre (it stays upright, so they are the
  // same box wherever it is) and the least upward part of a normal it can stand on.
  btVector3 localLo{0, 0, 0}, localHi{0, 0, 0};
  btScalar minGroundY = 0;
  bool grounded = false;
  Vec3 velocity{0.0f};
  MoveMemo memo;
};

struct Body {
  ShapeHolder shape;
  std::unique_ptr<btRigidBody> object;
  BodyType type = BodyType::Static;
  int layer = 0;
  bool trigger = false;
  bool useGravity = true;
  bool collides = true;
  float mass = 1.0f;
  // Static bodies sit in the broadphase only, outside the dynamics world's object list,
  // so the per-step passes over every object never visit a scene's many fixed ones.
  bool broadphaseOnly = false;
  std::uint64_t user = 0;
  Vec3 center{0.0f};
  bool filedForRays = false;  // in the world's grid of bodies that hold still
  // Velocities as the current step began, so contact events report approach speeds.
  btVector3 stepLinearVelocity{0, 0, 0};
  btVector3 stepAngularVelocity{0, 0, 0};
  std::unique_ptr<CharacterState> character;
};

struct Slot {
  std::unique_ptr<Body> body;
  std::uint32_t generation = 1;
};

// A touching pair found after a step; key orders the pair by slot index.
struct Touch {
  std::uint64_t key = 0;
  std::uint32_t a = 0, b = 0;  // slot indices in Bullet's order (normal points b → a)
  bool trigger = false;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  btVector3 relativeVelocity{0, 0, 0};
};

// Broadphase filter: the layer matrix, no pairs inside one group, and no pairs of two
// static bodies, which never touch (a scene's trunks and rocks all overlap the terrain's
// bounds; keeping those pairs would cost every step). Type changes re-insert the body,
// so its pairs are filtered again.
struct GroupFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (oa->isStaticObject() && ob->isStaticObject()) return false;
    const int ga = oa->getUserIndex3();
    const int gb = ob->getUserIndex3();
    return ga == 0 || ga != gb;
  }
};

// The dynamics world. Bullet derives every kinematic body's velocity each step from its
// pose change, through a matrix-to-quaternion turn even when nothing turned; characters
// never turn, so for bodies upright before and after only the linear part is worked out.
// The velocities are the same as Bullet's to the bit.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar timeStep) override;
};

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  physics_detail::Body* find(BodyId id) const;
  physics_detail::Body* bodyOf(const btCollisionObject* object) const;
  BodyId idOf(std::uint32_t index) const;

  // Re-inserts a body so Bullet picks up a new shape, type or filter.
  void reinsert(physics_detail::Body& body);
  void insert(physics_detail::Body& body);
  void detach(physics_detail::Body& body);
  // Keeps `heightFields` in step with the body's shape (after create, reshape, remove).
  void trackHeightField(std::uint32_t index, bool isField);
  void applyType(physics_detail::Body& body);
  void applyGravity(physics_detail::Body& body);
  btTransform shapeTransform(const physics_detail::Body& body, const Vec3& position,
                             const Quat& rotation) const;

  // Rays (physics_queries.cpp): every body but height fields that the segment meets goes
  // to Bullet's exact test for its shape.
  void rayTestBodies(const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& callback) const;
  // Files the body in `stillBodies` or takes it out, as it now holds still or not (after it
  // appears, moves, falls asleep or wakes).
  void fileForRays(physics_detail::Body& body);

  // Contacts (physics_contacts.cpp).
  void recordStepVelocities();
  void collectEvents();
  void carryQuietTouches();
  void forgetPairs(std::uint32_t index);
  const physics_detail::Touch* lastTouch(std::uint64_t key) const;  // of the previous step
  physics_detail::Body* bodyAt(std::uint32_t index) const;          // nullptr if empty

  btDefaultCollisionConfiguration configuration;
  physics_detail::ContactDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  physics_detail::GroupFilter groupFilter;

  btVector3 gravity{0, -9.81f, 0};
  std::array<std::uint32_t, kLayerCount> layerMasks;
  std::vector<physics_detail::Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t liveBodies = 0;
  // Changes whenever a static body appears, goes, moves or changes what it collides with,
  // so remembered character moves know the ground is as it was. Moving bodies are looked
  // up in the broadphase instead, so spawning or removing creatures forgets nothing.
  std::uint64_t staticVersion = 0;
  // Reused by a character's move: the broadphase walk's stack, and what lies near it.
  btAlignedObjectArray<const btDbvtNode*> reachStack;
  std::vector<physics_detail::NearbyBody> nearby;
  // Slots of height-field bodies, which rays test with their own cast.
  std::vector<std::uint32_t> heightFields;
  // Rays find static bodies and sleeping dynamic ones (whose proxies rest among the
  // static ones in the broadphase) here, and the rest in the broadphase's set of recently
  // moved proxies. A dynamic body is filed as it falls asleep (seen as a step begins) and
  // taken out once it wakes or is moved.
  physics_detail::StillBodyGrid stillBodies;
  mutable std::vector<std::uint32_t> rayCandidates;
  mutable btAlignedObjectArray<const btDbvtNode*> rayStack;

  // Slots of bodies that began reporting contacts since the last step: pairs they were
  // quietly touching come back as touching, not as just begun.
  std::vector<BodyId> newlyReporting;
  std::vector<physics_detail::Touch> touches;      // this step, sorted by key
  std::vector<physics_detail::Touch> lastTouches;  // previous step, sorted by key
  std::vector<ContactEvent> events;

  // Reused by overlapSphere so queries allocate nothing.
  std::unique_ptr<btSphereShape> querySphere;
  std::unique_ptr<btCollisionObject> queryObject;
};

}  // namespace engine
