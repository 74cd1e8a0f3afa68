#include "engine/physics/physics_service.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_body.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// Parts of one rig share a group so they never collide with each other; any value unique
// among live objects will do, and an object id's slot index is.
std::uint32_t groupOf(const Component& owner) {
  return static_cast<std::uint32_t>(owner.id() & 0x7fffffffu);
}

Vec3 absoluteScale(const Transform& t) {
  return glm::abs(t.lossyScale());
}

// The nearest live rigid body on this entity or above it.
Rigidbody* rigidbodyAbove(Entity& entity) {
  for (Transform* t = &entity.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->entity().getComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

CharacterBody* characterAbove(Entity& entity) {
  for (Transform* t = &entity.transform(); t; t = t->parent()) {
    CharacterBody* ch = t->entity().getComponent<CharacterBody>();
    if (ch && ch->isActiveAndEnabled()) return ch;
  }
  return nullptr;
}

// The collider a rigid body drives: the first live one on its own entity.
Collider* primaryOf(const Rigidbody& rb) {
  for (const auto& component : rb.entity().components()) {
    auto* c = dynamic_cast<Collider*>(component.get());
    if (c && !dynamic_cast<CharacterBody*>(c) && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

// Sends the transform's pose to the body when it changed since it was last sent.
void pushPose(PhysicsWorld& world, BodyId body, const Transform& t, Vec3& sentPosition,
              Quat& sentRotation) {
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (position == sentPosition && rotation == sentRotation) return;
  world.setPose(body, position, rotation);
  sentPosition = position;
  sentRotation = rotation;
}

// Calls f with every component that hears the collider's contact events: those of its
// entity and, for a rig part, those of the rigid body's entity.
template <typename F>
void forEachReceiver(const Collider& c, F&& f) {
  for (const auto& component : c.entity().components()) f(*component);
  const Rigidbody* rb = c.attachedRigidbody();
  if (rb && &rb->entity() != &c.entity()) {
    for (const auto& component : rb->entity().components()) f(*component);
  }
}

// Whether any receiver's type has a contact hook; a collider nobody hears makes no
// contacts with other bodies that are not dynamic.
bool heard(const Collider& c) {
  bool any = false;
  forEachReceiver(c, [&](const Component& r) { any = any || r.type().hasContactHooks; });
  return any;
}

std::uint32_t bitsOf(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

Collision collisionWith(Collider& other, const ContactEvent& e, float sign) {
  Collision c;
  c.collider = &other;
  c.entity = &other.entity();
  c.transform = &other.transform();
  c.rigidbody = other.attachedRigidbody();
  c.point = e.point;
  c.normal = e.normal * sign;
  c.relativeVelocity = e.relativeVelocity * sign;
  return c;
}

}  // namespace

PhysicsService::PhysicsService(Runtime& runtime) : runtime_(runtime) {}
PhysicsService::~PhysicsService() = default;

Collider* PhysicsService::colliderOf(std::uint64_t user) const {
  return dynamic_cast<Collider*>(findObject(user));
}

// ---------------------------------------------------------------- bodies

// Read every step for every collider, so the primitives are read field by field, bit for
// bit (a change from 0 to -0 or to NaN counts), and only meshes and terrain are asked.
Collider::ShapeBits PhysicsService::shapeBitsOf(const Collider& c) {
  Collider::ShapeBits bits{bitsOf(c.center.x), bitsOf(c.center.y), bitsOf(c.center.z)};
  switch (c.shapeKind_) {
    case Collider::ShapeKind::Box: {
      const Vec3& size = static_cast<const BoxCollider&>(c).size;
      bits[3] = bitsOf(size.x);
      bits[4] = bitsOf(size.y);
      bits[5] = bitsOf(size.z);
      break;
    }
    case Collider::ShapeKind::Sphere:
      bits[3] = bitsOf(static_cast<const SphereCollider&>(c).radius);
      break;
    case Collider::ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      bits[3] = bitsOf(capsule.radius);
      bits[4] = bitsOf(capsule.height);
      break;
    }
    case Collider::ShapeKind::Character: {
      // The limits count too, so a change of them reaches the world before the next step.
      const auto& ch = static_cast<const CharacterBody&>(c);
      bits[3] = bitsOf(ch.radius);
      bits[4] = bitsOf(ch.height);
      bits[5] = bitsOf(ch.stepOffset);
      bits[6] = bitsOf(ch.slopeLimit);
      break;
    }
    case Collider::ShapeKind::Keyed: {
      const std::uint64_t key = c.shapeKey();
      bits[3] = static_cast<std::uint32_t>(key);
      bits[4] = static_cast<std::uint32_t>(key >> 32);
      break;
    }
  }
  return bits;
}

void PhysicsService::removeBody(Collider& c) {
  if (c.role_ == Collider::Role::Primary) {
    Rigidbody* rb = c.rigidbody_.get();
    if (rb && rb->body_ == c.body_) rb->body_ = {};
  }
  world_.removeBody(c.body_);
  c.body_ = {};
  c.role_ = Collider::Role::None;
}

void PhysicsService::rebuild(Collider& c) {
  removeBody(c);
  Entity& e = c.entity();
  const Transform& t = e.transform();
  Rigidbody* rb = nullptr;
  const Component* owner = nullptr;
  Collider::Role role = Collider::Role::Static;
  if (dynamic_cast<CharacterBody*>(&c)) {
    role = Collider::Role::Character;
  } else if ((rb = rigidbodyAbove(e))) {
    owner = rb;
    const bool primary = &rb->entity() == &e && primaryOf(*rb) == &c;
    role = primary ? Collider::Role::Primary : Collider::Role::Attached;
  } else if ((owner = characterAbove(e))) {
    role = Collider::Role::Attached;
  }
  const Vec3 scale = absoluteScale(t);
  c.role_ = role;
  c.rigidbody_ = rb;
  c.appliedShape_ = shapeBitsOf(c);
  c.appliedScale_ = scale;
  c.appliedLayer_ = e.layer();
  c.appliedTrigger_ = c.isTrigger;
  c.syncedPosition_ = t.position();
  c.syncedRotation_ = t.rotation();

  ShapeDesc shape;
  std::string error;
  if (!c.buildShape(scale, shape, error)) {
    logError("physics: {} has no body: {}", c.describeSelf(), error);
    return;
  }
  if (role == Collider::Role::Character) {
    auto& ch = static_cast<CharacterBody&>(c);
    CharacterDesc d;
    d.position = c.syncedPosition_;
    d.center = c.center * scale;
    d.radius = ch.radius * std::max(scale.x, scale.z);
    d.height = ch.height * scale.y;
    d.stepOffset = ch.stepOffset;
    d.slopeLimit = ch.slopeLimit;
    d.skinWidth = ch.skinWidth;
    d.layer = e.layer();
    d.user = c.id();
    d.group = groupOf(c);
    c.body_ = world_.createCharacter(d);
    world_.setReportsContacts(c.body_, heard(c));
    return;
  }
  BodyDesc d;
  d.shape = std::move(shape);
  d.position = c.syncedPosition_;
  d.rotation = c.syncedRotation_;
  d.center = c.center * scale;
  d.layer = e.layer();
  d.isTrigger = c.isTrigger;
  d.user = c.id();
  if (owner) d.group = groupOf(*owner);
  if (role == Collider::Role::Primary) {
    d.type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.mass = rb->mass;
    d.useGravity = rb->useGravity;
    d.drag = rb->drag;
    d.angularDrag = rb->angularDrag;
  } else {
    d.type = role == Collider::Role::Attached ? BodyType::Kinematic : BodyType::Static;
  }
  c.body_ = world_.createBody(d);
  world_.setReportsContacts(c.body_, heard(c));
  if (role == Collider::Role::Primary) attachRigidbody(*rb);  // the body it drives is new
}

void PhysicsService::attachRigidbody(Rigidbody& rb) {
  Collider* primary = primaryOf(rb);
  if (primary && primary->role_ == Collider::Role::Primary && primary->body_) {
    world_.removeBody(rb.ownBody_);
    rb.ownBody_ = {};
    rb.body_ = primary->body_;
  } else if (!primary) {
    if (!rb.ownBody_) {
      // No collider: a point mass that falls and takes forces but meets nothing.
      BodyDesc d;
      d.shape = SphereShape{0.5f};
      d.type = rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
      d.position = rb.transform().position();
      d.rotation = rb.transform().rotation();
      d.mass = rb.mass;
      d.useGravity = rb.useGravity;
      d.drag = rb.drag;
      d.angularDrag = rb.angularDrag;
      d.user = rb.id();
      d.collides = false;
      rb.ownBody_ = world_.createBody(d);
    }
    rb.body_ = rb.ownBody_;
  } else {
    rb.body_ = {};  // its collider could not be built; already logged
  }
  rb.appliedKinematic_ = rb.isKinematic;
  rb.appliedMass_ = rb.mass;
  rb.appliedGravity_ = rb.useGravity;
  rb.appliedDrag_ = rb.drag;
  rb.appliedAngularDrag_ = rb.angularDrag;
  rb.syncedPosition_ = rb.transform().position();
  rb.syncedRotation_ = rb.transform().rotation();
}

// Roles depend on the rigid and character bodies above; rebuild a whole subtree after
// one of those appears or goes.
void PhysicsService::refreshRig(Entity& root) {
  for (Collider* c : root.getComponentsInChildren<Collider>(true)) {
    if (c->isActiveAndEnabled()) rebuild(*c);
  }
  Rigidbody* rb = root.getComponent<Rigidbody>();
  if (rb && rb->isActiveAndEnabled()) attachRigidbody(*rb);
}

void PhysicsService::colliderEnabled(Collider& c) {
  if (c.serviceSlot_ == Collider::kNoSlot) {
    c.serviceSlot_ = colliders_.size();
    colliders_.push_back(&c);
    c.transform().watch();
  }
  Rigidbody* rb = c.entity().getComponent<Rigidbody>();
  if (dynamic_cast<CharacterBody*>(&c) || (rb && rb->isActiveAndEnabled())) {
    refreshRig(c.entity());  // the rig's roles may change
  } else {
    rebuild(c);
  }
}

void PhysicsService::colliderDisabled(Collider& c) {
  const bool rig = c.role_ == Collider::Role::Primary || c.role_ == Collider::Role::Character;
  removeBody(c);
  forgetCollider(c);
  if (rig) refreshRig(c.entity());
}

// Swaps the last collider into the gap: the sync order of colliders means nothing.
void PhysicsService::forgetCollider(Collider& c) {
  if (c.serviceSlot_ >= colliders_.size() || colliders_[c.serviceSlot_] != &c) return;
  Collider* last = colliders_.back();
  colliders_[c.serviceSlot_] = last;
  last->serviceSlot_ = c.serviceSlot_;
  colliders_.pop_back();
  c.serviceSlot_ = Collider::kNoSlot;
  c.transform().unwatch();
  if (c.dirty_) {
    std::erase(dirty_, &c);
    c.dirty_ = false;
  }
}

void PhysicsService::rigidbodyEnabled(Rigidbody& rb) {
  if (std::find(rigidbodies_.begin(), rigidbodies_.end(), &rb) == rigidbodies_.end()) {
    rigidbodies_.push_back(&rb);
  }
  refreshRig(rb.entity());
}

void PhysicsService::rigidbodyDisabled(Rigidbody& rb) {
  std::erase(rigidbodies_, &rb);
  world_.removeBody(rb.ownBody_);
  rb.ownBody_ = {};
  rb.body_ = {};
  refreshRig(rb.entity());
}

// ---------------------------------------------------------------- per step

// The per-step check of shapeBitsOf(c) against what was applied, without building it:
// this runs for every collider every step.
inline bool PhysicsService::shapeChanged(const Collider& c) {
  const Collider::ShapeBits& applied = c.appliedShape_;
  const auto differs = [&](std::size_t word, float value) { return bitsOf(value) != applied[word]; };
  if (std::memcmp(&c.center, applied.data(), sizeof(Vec3)) != 0) return true;
  switch (c.shapeKind_) {
    case Collider::ShapeKind::Box:
      return std::memcmp(&static_cast<const BoxCollider&>(c).size, &applied[3], sizeof(Vec3)) != 0;
    case Collider::ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      return differs(3, capsule.radius) || differs(4, capsule.height);
    }
    case Collider::ShapeKind::Sphere:
      return differs(3, static_cast<const SphereCollider&>(c).radius);
    case Collider::ShapeKind::Character:
    case Collider::ShapeKind::Keyed:
      break;
  }
  return shapeBitsDiffer(c);
}

bool PhysicsService::shapeBitsDiffer(const Collider& c) {
  return shapeBitsOf(c) != c.appliedShape_;
}

void PhysicsService::syncCollider(Collider& c) {
  if (c.role_ == Collider::Role::None) return;
  Entity& e = c.entity();
  const Transform& t = e.transform();
  const Vec3 scale = absoluteScale(t);
  const Collider::ShapeBits values = shapeBitsOf(c);
  const bool reshaped = values != c.appliedShape_ || scale != c.appliedScale_;
  if (!c.body_) {
    if (reshaped) rebuild(c);  // a shape that failed to build may be fixed now
    return;
  }
  if (e.layer() != c.appliedLayer_) {
    world_.setLayer(c.body_, e.layer());
    c.appliedLayer_ = e.layer();
  }
  if (c.role_ == Collider::Role::Character) {
    // A character's own move syncs it before it moves and records where it ended, so a
    // character that only moved itself has nothing to send.
    auto& ch = static_cast<CharacterBody&>(c);
    if (reshaped || t.position() != ch.syncedPosition_) syncCharacter(ch);
    c.appliedShape_ = values;
    c.appliedScale_ = scale;
    c.appliedTrigger_ = c.isTrigger;  // a character's capsule is never a trigger
    return;
  }
  if (c.isTrigger != c.appliedTrigger_) {
    world_.setTrigger(c.body_, c.isTrigger);
    c.appliedTrigger_ = c.isTrigger;
  }
  if (reshaped) {
    ShapeDesc shape;
    std::string error;
    if (c.buildShape(scale, shape, error)) {
      world_.setShape(c.body_, shape, c.center * scale);
    } else {
      logError("physics: {} keeps its old shape: {}", c.describeSelf(), error);
    }
    c.appliedShape_ = values;
    c.appliedScale_ = scale;
  }
  // A rigid body's own collider moves with the body (syncRigidbody).
  if (c.role_ != Collider::Role::Primary) {
    pushPose(world_, c.body_, t, c.syncedPosition_, c.syncedRotation_);
  }
}

void PhysicsService::syncRigidbody(Rigidbody& rb) {
  if (!rb.body_) return;
  if (rb.isKinematic != rb.appliedKinematic_) {
    world_.setType(rb.body_, rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
    rb.appliedKinematic_ = rb.isKinematic;
  }
  if (rb.mass != rb.appliedMass_) {
    world_.setMass(rb.body_, rb.mass);
    rb.appliedMass_ = rb.mass;
  }
  if (rb.useGravity != rb.appliedGravity_) {
    world_.setUseGravity(rb.body_, rb.useGravity);
    rb.appliedGravity_ = rb.useGravity;
  }
  if (rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_) {
    world_.setDrag(rb.body_, rb.drag, rb.angularDrag);
    rb.appliedDrag_ = rb.drag;
    rb.appliedAngularDrag_ = rb.angularDrag;
  }
  // Transforms are the truth for kinematic bodies; a dynamic one moved by game code (or
  // a navigation agent) since the last write-back jumps to where it was put.
  pushPose(world_, rb.body_, rb.transform(), rb.syncedPosition_, rb.syncedRotation_);
}

void PhysicsService::syncCharacter(CharacterBody& ch) {
  if (!ch.body_) return;
  const Transform& t = ch.transform();
  const Vec3 scale = absoluteScale(t);
  world_.setCharacterShape(ch.body_, ch.radius * std::max(scale.x, scale.z), ch.height * scale.y,
                           ch.center * scale);
  world_.setCharacterLimits(ch.body_, ch.stepOffset, ch.slopeLimit);
  const Vec3 position = t.position();
  if (position != ch.syncedPosition_) {
    world_.teleport(ch.body_, position, Quat(1, 0, 0, 0));
    ch.syncedPosition_ = position;
  }
}

std::uint32_t PhysicsService::moveCharacter(CharacterBody& ch, const Vec3& delta) {
  if (!ch.body_) return kCollidedNone;
  syncCharacter(ch);
  const std::uint32_t flags = world_.moveCharacter(ch.body_, delta, runtime_.clock().deltaTime);
  Transform& t = ch.transform();
  t.setPosition(world_.position(ch.body_));
  ch.syncedPosition_ = t.position();
  return flags;
}

void PhysicsService::writeBack(Rigidbody& rb) {
  if (!rb.body_ || world_.type(rb.body_) != BodyType::Dynamic) return;
  Transform& t = rb.transform();
  t.setPositionAndRotation(world_.position(rb.body_), world_.rotation(rb.body_));
  // Read back: a child's world pose goes through its parent's and may round.
  rb.syncedPosition_ = t.position();
  rb.syncedRotation_ = t.rotation();
}

// Colliders learn of moves through their transforms (watched while the collider is
// enabled): only what moved, or whose parent moved, is visited.
void PhysicsService::markMoved(Transform& root) {
  const TypeInfo& colliderType = typeOf<Collider>();
  walk_.clear();
  walk_.push_back(&root);
  while (!walk_.empty()) {
    Transform* t = walk_.back();
    walk_.pop_back();
    for (const auto& component : t->entity().components()) {
      if (component->type().isA(colliderType)) markDirty(static_cast<Collider&>(*component));
    }
    for (Transform* child : t->children()) {
      if (child->watchedBelow()) walk_.push_back(child);
    }
  }
}

void PhysicsService::markDirty(Collider& c) {
  if (c.dirty_ || c.serviceSlot_ == Collider::kNoSlot) return;
  c.dirty_ = true;
  dirty_.push_back(&c);
}

void PhysicsService::syncMoved() {
  runtime_.takeMovedTransforms(moved_);
  for (Transform* t : moved_) markMoved(*t);
  syncDirty();
}

void PhysicsService::syncDirty() {
  // Syncing may rebuild rigs, which marks nothing: the list is stable while walked.
  for (std::size_t i = 0; i < dirty_.size(); ++i) {
    Collider& c = *dirty_[i];
    c.dirty_ = false;
    syncCollider(c);
  }
  dirty_.clear();
}

void PhysicsService::syncColliders() {
  // Shape values and trigger flags are plain fields that game code sets directly, so they
  // are compared; that reads each collider, never its entity or transform.
  for (Collider* c : colliders_) {
    if (c->isTrigger != c->appliedTrigger_ || shapeChanged(*c)) markDirty(*c);
  }
  syncMoved();
}

// A listener attached to an entity that already has a body lets that body's contacts be
// heard again. Attachments of listener types are rare (a bird spawning), so every
// collider is looked at again then.
void PhysicsService::syncListeners() {
  const std::uint64_t attachments = runtime_.contactHookAttachments();
  if (attachments == seenHookAttachments_) return;
  seenHookAttachments_ = attachments;
  for (Collider* c : colliders_) {
    if (c->body_) world_.setReportsContacts(c->body_, heard(*c));
  }
}

void PhysicsService::onFixedStep(float dt) {
  syncListeners();
  syncColliders();
  for (Rigidbody* rb : rigidbodies_) syncRigidbody(*rb);
  world_.step(dt);
  for (Rigidbody* rb : rigidbodies_) writeBack(*rb);
  deliverEvents();
}

// ---------------------------------------------------------------- events

void PhysicsService::gatherReceivers(const Collider& c) {
  receivers_.clear();
  forEachReceiver(c, [this](Component& r) { receivers_.push_back(&r); });
}

void PhysicsService::deliverEvents() {
  // Handlers may disable or destroy things; destruction is deferred to the frame's end,
  // so every pointer here stays valid, and each call checks that its target is still on.
  for (const ContactEvent& e : world_.events()) {
    if (e.kind == ContactKind::CollisionExit) continue;
    Collider* a = colliderOf(e.userA);
    Collider* b = colliderOf(e.userB);
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) break;
      gatherReceivers(*self);
      if (e.kind == ContactKind::CollisionEnter) {
        const Collision record = collisionWith(*other, e, side == 0 ? 1.0f : -1.0f);
        for (Component* r : receivers_) {
          if (r->isActiveAndEnabled()) {
            runtime_.guard(r, "onCollisionEnter", [r, &record] { r->onCollisionEnter(record); });
          }
        }
      } else {
        const bool enter = e.kind == ContactKind::TriggerEnter;
        for (Component* r : receivers_) {
          if (!r->isActiveAndEnabled()) continue;
          if (enter) {
            runtime_.guard(r, "onTriggerEnter", [r, other] { r->onTriggerEnter(*other); });
          } else {
            runtime_.guard(r, "onTriggerExit", [r, other] { r->onTriggerExit(*other); });
          }
        }
      }
    }
  }
}

}  // namespace engine
