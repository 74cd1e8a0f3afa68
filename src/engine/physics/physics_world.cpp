/*
 * Owns the bodies behind generation-checked handles and keeps Bullet's view of them in step.
 * Creation builds the shape, sets the pose, applies the type and only then inserts the body,
 * because Bullet fixes filters and bounds at insertion. Changes to layer, trigger, group or type
 * therefore go through detach, applyType and insert again. Static bodies live in the broadphase
 * alone, the others in the dynamics world as well, and `broadphaseOnly` records which path detach
 * must undo. A step clears the old events, records velocities, simulates once and then gathers new
 * events.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btQuickprof.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics_detail::Body;
using physics_detail::toBt;
using physics_detail::toQuat;
using physics_detail::toVec;

namespace {

// One NaN or infinite component is enough to refuse a pose. createBody, setPose and teleport check
// this before anything is written, so a refused call leaves the transform and bounds as they were.
bool finitePose(const Vec3& p, const Quat& q) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
         std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Out-of-range layers land on the nearest end, so -3 becomes 0 and 40 becomes 31. Shifts by a
// layer and lookups in `layerMasks` rely on this range.
int clampLayer(int layer) {
  return std::clamp(layer, 0, kLayerCount - 1);
}
// Expects a layer from 0 to 31. The shift is done unsigned so that layer 31 works; the result is
// then a negative int, but its bit pattern is what the filter tests.
int layerBit(int layer) {
  return static_cast<int>(1u << static_cast<unsigned>(layer));
}

// How far moving bodies' broadphase bounds reach ahead, in half sizes of the body. Characters
// keep a shorter lead of their own (physics_character.cpp).
constexpr float kBoundsLead = 2.0f;

// The distribution's Bullet is built with its timing zones on: every stage of a step
// reads the clock and walks a profile tree. Nothing here reads those timings.
void enterNoZone(const char*) {}
void leaveNoZone() {}

// Bullet damps by (1 - d)^dt; this keeps "drag per second" meaning a decay rate.
float dampingFromDrag(float drag) {
  // With d = 1 - e^-drag, Bullet's (1 - d)^dt becomes e^(-drag × dt). A drag of 2 over 0.5 s
  // leaves e^-1, about 37% of the speed, however that time is cut into steps. Negative drag counts
  // as 0.
  return 1.0f - std::exp(-std::max(0.0f, drag));
}

}  // namespace

// ---------------------------------------------------------------- dynamics world

namespace physics_detail {

// Gives kinematic bodies the velocity implied by their move since the last step. Going from x =
// 1.0 to x = 1.5 in a step of 0.1 s yields 5 m/s, and a body that did not move gets zero.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == btScalar(0)) return;
  const btMatrix3x3 upright = btMatrix3x3::getIdentity();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) {
      continue;
    }
    const btTransform& now = body->getWorldTransform();
    const btTransform& before = body->getInterpolationWorldTransform();
    // The short path holds only if both orientations are exactly the identity. Bodies with a
    // motion state, or turned at either end, go to Bullet's own version, which also works out the
    // spin.
    if (body->getMotionState() || !(now.getBasis() == upright) ||
        !(before.getBasis() == upright)) {
      body->saveKinematicState(timeStep);
      continue;
    }
    const btVector3 linear = (now.getOrigin() - before.getOrigin()) / timeStep;
    const btVector3 still(0, 0, 0);
    body->setLinearVelocity(linear);
    body->setAngularVelocity(still);
    body->setInterpolationLinearVelocity(linear);
    body->setInterpolationAngularVelocity(still);
    // The current pose becomes the start for the next step. Without this the same displacement
    // would be counted again and a stopped body would keep its velocity.
    body->setInterpolationWorldTransform(now);
  }
}

}  // namespace physics_detail

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl() {
  // These hooks are global to Bullet, so they affect every Bullet world in the process, not just
  // this one.
  btSetCustomEnterProfileZoneFunc(&enterNoZone);
  btSetCustomLeaveProfileZoneFunc(&leaveNoZone);
  layerMasks.fill(kAllLayers);
  world.setGravity(gravity);
  // Static bodies move only through setPose, which refreshes their bounds itself.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&groupFilter);
  // Moving bodies get bounds stretched ahead of their motion, so a bird or an animal that
  // moves a little every step re-tests its bounds against the scene only now and then.
  broadphase.setVelocityPrediction(kBoundsLead);
  slots.emplace_back();  // index 0 stays empty so a zeroed BodyId never matches
  slots[0].generation = 0;
  querySphere = std::make_unique<btSphereShape>(1.0f);
  queryObject = std::make_unique<btCollisionObject>();
  queryObject->setCollisionShape(querySphere.get());
}

// `slots` is declared after `world` and so is destroyed before it. Detaching first keeps the world
// and broadphase from holding pointers to freed bodies.
PhysicsWorld::Impl::~Impl() {
  for (auto& slot : slots) {
    if (slot.body) detach(*slot.body);
  }
}

Body* PhysicsWorld::Impl::find(BodyId id) const {
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const auto& slot = slots[id.index];
  // A slot's generation moves on when its body is removed. An id {5, 1} kept after slot 5 was
  // reused as generation 2 fails here instead of reaching the new body.
  return slot.generation == id.generation ? slot.body.get() : nullptr;
}

Body* PhysicsWorld::Impl::bodyOf(const btCollisionObject* object) const {
  const int index = object->getUserIndex();
  if (index <= 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
  Body* body = slots[index].body.get();
  // The user index is only a hint; the slot must really own this object. Helper objects with
  // Bullet's default index of -1 were already turned away above.
  return body && body->object.get() == object ? body : nullptr;
}

BodyId PhysicsWorld::Impl::idOf(std::uint32_t index) const {
  return BodyId{index, slots[index].generation};
}

// Turns a body pose into the pose of Bullet's shape origin; position() does the reverse. With
// offset (1, 0, 0), a body at (10, 0, 0) turned 90° about y has its shape origin at (10, 0, -1).
btTransform PhysicsWorld::Impl::shapeTransform(const Body& body, const Vec3& position,
                                               const Quat& rotation) const {
  btTransform t = toBt(position, glm::normalize(rotation));
  t.setOrigin(t.getOrigin() + t.getBasis() * body.shape.offset);
  return t;
}

void PhysicsWorld::Impl::insert(Body& body) {
  // A moving body that appears needs no new version: remembered moves look for moving
  // bodies within their reach before each reuse.
  if (body.type == BodyType::Static) ++staticVersion;
  // Group and mask 0 fail the filter against everything, which is how a body with `collides` false
  // still moves but meets nothing.
  const int group = body.collides ? layerBit(body.layer) : 0;
  const int mask = body.collides ? static_cast<int>(layerMasks[body.layer]) : 0;
  btRigidBody& rb = *body.object;
  if (body.type != BodyType::Static || body.character) {
    world.addRigidBody(&rb, group, mask);
    fileForRays(body);
    return;
  }
  // What the dynamics world does for a static body, minus joining its object list: the
  // broadphase alone finds it for pairs, rays, sweeps and contact tests.
  rb.setActivationState(ISLAND_SLEEPING);
  btVector3 lo, hi;
  // The bounds come from the current world transform, so the pose and shape must be set before
  // insert is called.
  rb.getCollisionShape()->getAabb(rb.getWorldTransform(), lo, hi);
  rb.setBroadphaseHandle(broadphase.createProxy(lo, hi, rb.getCollisionShape()->getShapeType(),
                                                &rb, group, mask, &dispatcher));
  body.broadphaseOnly = true;
  fileForRays(body);
}

void PhysicsWorld::Impl::detach(Body& body) {
  // A moving body that goes was never part of a remembered move: any within its reach
  // keeps the move from being remembered.
  if (body.broadphaseOnly || body.type == BodyType::Static) ++staticVersion;
  btRigidBody& rb = *body.object;
  if (body.filedForRays) {
    stillBodies.remove(static_cast<std::uint32_t>(rb.getUserIndex()));
    body.filedForRays = false;
  }
  if (!body.broadphaseOnly) {
    world.removeRigidBody(&rb);
    return;
  }
  if (btBroadphaseProxy* proxy = rb.getBroadphaseHandle()) {
    // Cached pairs point at the proxy, so they have to go before the proxy is destroyed.
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    rb.setBroadphaseHandle(nullptr);
  }
  body.broadphaseOnly = false;
}

void PhysicsWorld::Impl::trackHeightField(std::uint32_t index, bool isField) {
  // Erasing first keeps the slot listed at most once, however often this is called. The slot must
  // still hold its body, since the flag bit is written to the object below.
  std::erase(heightFields, index);
  if (isField) heightFields.push_back(index);
  btRigidBody& rb = *slots[index].body->object;
  const int others = rb.getUserIndex2() & ~physics_detail::kHeightFieldBit;
  rb.setUserIndex2(others | (isField ? physics_detail::kHeightFieldBit : 0));
}

// Detach must come first, while the old registration is still in place, and applyType must precede
// insert so that Bullet sees the final flags and mass.
void PhysicsWorld::Impl::reinsert(Body& body) {
  detach(body);
  applyType(body);
  insert(body);
}

void PhysicsWorld::Impl::applyGravity(Body& body) {
  // Bullet takes an acceleration here and turns it into a force through the body's mass.
  body.object->setGravity(body.useGravity ? gravity : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::applyType(Body& body) {
  btRigidBody& rb = *body.object;
  if (body.type == BodyType::Dynamic && body.shape.concave) {
    logWarning("physics: a height field or mesh cannot move dynamically; body {} made kinematic",
               body.user);
    // The stored type itself changes, so type() reports Kinematic afterwards and insert treats the
    // body as such.
    body.type = BodyType::Kinematic;
  }
  // Only the three flags decided here are cleared; other collision flags on the object survive a
  // change of type.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  switch (body.type) {
    case BodyType::Static:
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      rb.setMassProps(0, btVector3(0, 0, 0));
      // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, the
      // state a formerly kinematic body is in.
      rb.forceActivationState(ACTIVE_TAG);
      break;
    case BodyType::Kinematic:
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      rb.setMassProps(0, btVector3(0, 0, 0));
      // A kinematic body must stay awake: saveKinematicState skips sleeping ones, and their moves
      // would then carry no velocity.
      rb.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case BodyType::Dynamic: {
      btVector3 inertia(0, 0, 0);
      body.shape.shape->calculateLocalInertia(body.mass, inertia);
      rb.setMassProps(body.mass, inertia);
      rb.forceActivationState(ACTIVE_TAG);
      rb.setDeactivationTime(0);
      break;
    }
  }
  // Written after the switch on purpose: setMassProps marks a body of mass 0 as static, and this
  // puts back the flags chosen above, so a kinematic body is not left static too.
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  // Drops motion left from a time as a dynamic body. Kinematic bodies get a velocity again from
  // their pose change at the next step.
  if (body.type != BodyType::Dynamic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  applyGravity(body);
}

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vec3& gravity) {
  impl_->gravity = toBt(gravity);
  impl_->world.setGravity(impl_->gravity);
  // Bodies opt out of the world's own gravity, so each one has to be given the new value here.
  for (auto& slot : impl_->slots) {
    if (slot.body) impl_->applyGravity(*slot.body);
  }
}

Vec3 PhysicsWorld::gravity() const {
  return toVec(impl_->gravity);
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  const int a = clampLayer(layerA), b = clampLayer(layerB);
  auto& masks = impl_->layerMasks;
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  const std::uint32_t before = masks[a];
  // The matrix is kept symmetric. Turning off layers 2 and 5 clears bit 5 in mask 2 and bit 2 in
  // mask 5; when both layers are the same, the same bit is simply written twice.
  masks[a] = collide ? (masks[a] | bitB) : (masks[a] & ~bitB);
  masks[b] = collide ? (masks[b] | bitA) : (masks[b] & ~bitA);
  // By symmetry an unchanged mask for `a` means `b` is unchanged too, so the costly reinsertion
  // can be skipped.
  if (masks[a] == before) return;
  for (auto& slot : impl_->slots) {
    // Proxies keep the mask they were inserted with, so bodies on either layer must be inserted
    // again to follow the new matrix.
    if (slot.body && (slot.body->layer == a || slot.body->layer == b)) {
      impl_->reinsert(*slot.body);
    }
  }
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  return (impl_->layerMasks[clampLayer(layerA)] >> clampLayer(layerB)) & 1u;
}

std::uint32_t PhysicsWorld::collisionMask(int layer) const {
  return impl_->layerMasks[clampLayer(layer)];
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  auto body = std::make_unique<Body>();
  std::string error;
  // Both checks come before a slot is taken, so a failed creation leaves the world untouched and
  // returns the null id.
  if (!finitePose(desc.position, desc.rotation)) {
    logError("physics: body for owner {} not created: its pose is not finite", desc.user);
    return {};
  }
  if (!physics_detail::makeShape(desc.shape, desc.center, body->shape, error)) {
    logError("physics: body for owner {} not created: {}", desc.user, error);
    return {};
  }
  body->type = desc.type;
  body->layer = clampLayer(desc.layer);
  body->trigger = desc.isTrigger;
  body->useGravity = desc.useGravity;
  body->collides = desc.collides;
  // Zero, negative and NaN masses become 1, since Bullet reads mass 0 as immovable.
  body->mass = desc.mass > 0 ? desc.mass : 1.0f;
  body->user = desc.user;
  body->center = desc.center;

  // Mass 0 is a placeholder, as applyType sets the real mass and inertia. The null motion state
  // means poses are read from and written to the object's transform directly.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->shape.shape.get());
  body->object = std::make_unique<btRigidBody>(info);
  btRigidBody& rb = *body->object;
  // Otherwise Bullet would overwrite the body's gravity with the world's when the body is added,
  // undoing `useGravity`.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setUserIndex2(0);  // flag bits (contact_dispatcher.h)
  rb.setUserIndex3(static_cast<int>(desc.group & 0x7fffffffu));
  rb.setDamping(dampingFromDrag(desc.drag), dampingFromDrag(desc.angularDrag));
  const btTransform t = impl_->shapeTransform(*body, desc.position, desc.rotation);
  rb.setWorldTransform(t);
  // Equal current and interpolation poses mean the first step sees no displacement and implies no
  // velocity.
  rb.setInterpolationWorldTransform(t);
  impl_->applyType(*body);

  std::uint32_t index;
  if (!impl_->freeSlots.empty()) {
    // A reused slot keeps the generation that removeBody advanced, so ids of its former body stay
    // stale.
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(impl_->slots.size());
    impl_->slots.emplace_back();
  }
  // Set before insertion because bodyOf finds the body through this index and detach uses it as
  // the key in the ray grid.
  rb.setUserIndex(static_cast<int>(index));
  auto& slot = impl_->slots[index];
  slot.body = std::move(body);
  impl_->insert(*slot.body);
  impl_->trackHeightField(index, slot.body->shape.fieldRay != nullptr);
  ++impl_->liveBodies;
  return impl_->idOf(index);
}

void PhysicsWorld::removeBody(BodyId id) {
  Body* body = impl_->find(id);
  if (!body) return;
  // The body has to leave Bullet, the remembered pairs and the height-field list while it still
  // exists; only then is it freed.
  impl_->detach(*body);
  impl_->forgetPairs(id.index);
  impl_->trackHeightField(id.index, false);
  auto& slot = impl_->slots[id.index];
  slot.body.reset();
  // Generation 0 is reserved for null ids, so a counter that wraps from 0xFFFFFFFF goes on at 1.
  if (++slot.generation == 0) slot.generation = 1;
  impl_->freeSlots.push_back(id.index);
  --impl_->liveBodies;
}

bool PhysicsWorld::contains(BodyId id) const {
  return impl_->find(id) != nullptr;
}
std::size_t PhysicsWorld::bodyCount() const {
  return impl_->liveBodies;
}

bool PhysicsWorld::setShape(BodyId id, const ShapeDesc& shape, const Vec3& center) {
  Body* body = impl_->find(id);
  if (!body || body->character) return false;
  // The new shape is built aside, so a bad description leaves the old shape in use.
  physics_detail::ShapeHolder holder;
  std::string error;
  if (!physics_detail::makeShape(shape, center, holder, error)) {
    logError("physics: shape of owner {} not changed: {}", body->user, error);
    return false;
  }
  // Read before the swap: position() subtracts the current shape's offset, and with the new offset
  // the body would appear to have shifted.
  const Vec3 pos = position(id);
  const Quat rot = rotation(id);
  // Bullet must let go of the body before the assignment below frees the shape it points to.
  impl_->detach(*body);
  body->shape = std::move(holder);
  body->center = center;
  body->object->setCollisionShape(body->shape.shape.get());
  const btTransform t = impl_->shapeTransform(*body, pos, rot);
  body->object->setWorldTransform(t);
  body->object->setInterpolationWorldTransform(t);
  // Recomputes inertia for the new shape, and makes a dynamic body kinematic if that shape is
  // concave.
  impl_->applyType(*body);
  impl_->insert(*body);
  impl_->trackHeightField(id.index, body->shape.fieldRay != nullptr);
  return true;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
  Body* body = impl_->find(id);
  if (!body || body->layer == clampLayer(layer)) return;
  body->layer = clampLayer(layer);
  impl_->reinsert(*body);
}

int PhysicsWorld::layer(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? body->layer : 0;
}

void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
  Body* body = impl_->find(id);
  if (!body || body->trigger == trigger) return;
  body->trigger = trigger;
  impl_->reinsert(*body);
}

bool PhysicsWorld::isTrigger(BodyId id) const {
  const Body* body = impl_->find(id);
  return body && body->trigger;
}

void PhysicsWorld::setGroup(BodyId id, std::uint32_t group) {
  Body* body = impl_->find(id);
  const int g = static_cast<int>(group & 0x7fffffffu);
  if (!body || body->object->getUserIndex3() == g) return;
  body->object->setUserIndex3(g);
  // Pairs are filtered when they form, so existing overlaps heed the new group only after the body
  // is inserted again.
  impl_->reinsert(*body);
}

void PhysicsWorld::setType(BodyId id, BodyType type) {
  Body* body = impl_->find(id);
  if (!body || body->character || body->type == type) return;
  body->type = type;
  impl_->reinsert(*body);
}

BodyType PhysicsWorld::type(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? body->type : BodyType::Static;
}

std::uint64_t PhysicsWorld::user(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? body->user : 0;
}

void PhysicsWorld::setPose(BodyId id, const Vec3& position, const Quat& rotation) {
  Body* body = impl_->find(id);
  if (!body || !finitePose(position, rotation)) return;
  if (body->type == BodyType::Dynamic || body->character) {
    teleport(id, position, rotation);
    return;
  }
  // Kinematic bodies keep their last-step transform as the interpolation start, from
  // which Bullet derives the velocity they push with.
  if (body->type == BodyType::Static) ++impl_->staticVersion;
  body->object->setWorldTransform(impl_->shapeTransform(*body, position, rotation));
  // Needed because the per-step refresh of all bounds is switched off; without it queries and
  // pairs would still find a static body at its old place.
  impl_->world.updateSingleAabb(body->object.get());
  impl_->fileForRays(*body);
}

void PhysicsWorld::teleport(BodyId id, const Vec3& position, const Quat& rotation) {
  Body* body = impl_->find(id);
  if (!body || !finitePose(position, rotation)) return;
  // Characters stay upright whatever the rotation asked.
  const Quat rot = body->character ? Quat(1, 0, 0, 0) : rotation;
  const btTransform t = impl_->shapeTransform(*body, position, rot);
  btRigidBody& rb = *body->object;
  rb.setWorldTransform(t);
  // Moving the interpolation pose along hides the jump from saveKinematicState. A dynamic body's
  // own velocity is left as it was.
  rb.setInterpolationWorldTransform(t);
  if (body->type == BodyType::Dynamic) rb.activate(true);
  if (body->type == BodyType::Static) ++impl_->staticVersion;
  impl_->world.updateSingleAabb(&rb);
  impl_->fileForRays(*body);
}

Vec3 PhysicsWorld::position(BodyId id) const {
  const Body* body = impl_->find(id);
  if (!body) return Vec3(0.0f);
  const btTransform& t = body->object->getWorldTransform();
  // Undoes shapeTransform by taking the rotated offset off again, so callers get the body's origin
  // and not the shape's.
  return toVec(t.getOrigin() - t.getBasis() * body->shape.offset);
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const Body* body = impl_->find(id);
  if (!body) return Quat(1, 0, 0, 0);
  return toQuat(body->object->getWorldTransform().getRotation());
}

// ---------------------------------------------------------------- rigid body state

void PhysicsWorld::setMass(BodyId id, float mass) {
  Body* body = impl_->find(id);
  // Written as !(mass > 0) so that NaN is refused as well.
  if (!body || !(mass > 0) || !std::isfinite(mass)) return;
  body->mass = mass;
  // Other types only store the value; it takes effect when applyType next runs with the body
  // dynamic.
  if (body->type == BodyType::Dynamic) impl_->applyType(*body);
}

float PhysicsWorld::mass(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? body->mass : 0.0f;
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
  Body* body = impl_->find(id);
  if (!body || body->useGravity == use) return;
  body->useGravity = use;
  impl_->applyGravity(*body);
  // A sleeping body is not integrated, so without waking it the change would not show.
  if (body->type == BodyType::Dynamic) body->object->activate(true);
}

bool PhysicsWorld::useGravity(BodyId id) const {
  const Body* body = impl_->find(id);
  return body && body->useGravity;
}

void PhysicsWorld::setDrag(BodyId id, float linear, float angular) {
  Body* body = impl_->find(id);
  if (body) body->object->setDamping(dampingFromDrag(linear), dampingFromDrag(angular));
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? toVec(body->object->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, const Vec3& v) {
  Body* body = impl_->find(id);
  if (!body || body->type != BodyType::Dynamic) return;
  body->object->setLinearVelocity(toBt(v));
  // Bullet does not wake a body when its velocity is set, so a sleeping one would stay put.
  body->object->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? toVec(body->object->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const Vec3& w) {
  Body* body = impl_->find(id);
  if (!body || body->type != BodyType::Dynamic) return;
  body->object->setAngularVelocity(toBt(w));
  body->object->activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
  const Body* body = impl_->find(id);
  // Only dynamic bodies count as asleep, although insert also puts static ones into Bullet's
  // sleeping state.
  return body && body->type == BodyType::Dynamic && !body->object->isActive();
}

void PhysicsWorld::wakeUp(BodyId id) {
  Body* body = impl_->find(id);
  if (body && body->type == BodyType::Dynamic) body->object->activate(true);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::step(float dt) {
  // Cleared before dt is checked, so a call with a zero, negative or non-finite dt leaves events()
  // empty rather than repeating old contacts.
  impl_->events.clear();
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Must run before the simulation, since the solver changes velocities and contact events report
  // the approach speed.
  impl_->recordStepVelocities();
  impl_->dispatcher.probes.clear();
  // One step of exactly dt: the caller owns the fixed-step clock.
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->collectEvents();
}

// The reference is to the live list, which the next step clears; copy what must last longer.
const std::vector<ContactEvent>& PhysicsWorld::events() const {
  return impl_->events;
}

}  // namespace engine
