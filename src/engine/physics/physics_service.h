#pragma once
// The runtime's physics: one PhysicsWorld kept in step with the colliders, rigid bodies
// and character bodies of the scene. Each fixed step it sends changed transforms, shapes,
// layers and body settings to the world, steps it, writes dynamic bodies' poses back to
// their transforms, and delivers the step's collision and trigger events to every
// component of the entities involved. A time scale of 0 runs no fixed steps.
#include <cstdint>
#include <vector>

#include "engine/core/service.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

class CharacterBody;
class Component;
class Entity;
class Rigidbody;
class Runtime;
class Transform;

class PhysicsService final : public Service {
 public:
  explicit PhysicsService(Runtime& runtime);
  ~PhysicsService() override;

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }

  void onFixedStep(float dt) override;

  // The collider whose body is `user` (its object id), or nullptr.
  Collider* colliderOf(std::uint64_t user) const;

  // Component side (called from their enable and disable hooks and operations).
  void colliderEnabled(Collider& collider);
  void colliderDisabled(Collider& collider);
  void rigidbodyEnabled(Rigidbody& body);
  void rigidbodyDisabled(Rigidbody& body);
  // Sends the rigid body's changed fields and pose to the world now.
  void syncRigidbody(Rigidbody& body);
  // Sends the character's changed shape, limits and pose to the world now.
  void syncCharacter(CharacterBody& character);
  // Moves the character's body and its entity; returns CollisionFlags.
  std::uint32_t moveCharacter(CharacterBody& character, const Vec3& delta);

 private:
  static Collider::ShapeBits shapeBitsOf(const Collider& collider);
  static bool shapeChanged(const Collider& collider);
  // Out of line, so the per-step check inlined into its loop needs no stack frame.
  [[gnu::noinline]] static bool shapeBitsDiffer(const Collider& collider);
  void rebuild(Collider& collider);
  void removeBody(Collider& collider);
  void forgetCollider(Collider& collider);
  void refreshRig(Entity& entity);
  void attachRigidbody(Rigidbody& body);
  void syncCollider(Collider& collider);
  void syncColliders();
  void syncListeners();
  void syncMoved();
  void syncDirty();
  void markMoved(Transform& root);
  void markDirty(Collider& collider);
  void writeBack(Rigidbody& body);
  void deliverEvents();
  void gatherReceivers(const Collider& collider);

  Runtime& runtime_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> rigidbodies_;
  std::vector<Component*> receivers_;  // reused while delivering events
  std::vector<Collider*> dirty_;       // to sync: moved, reshaped or re-flagged
  std::vector<Transform*> moved_;      // reused: the runtime's moved transforms
  std::vector<Transform*> walk_;       // reused: the subtree walk of a moved transform
  std::uint64_t seenHookAttachments_ = 0;  // the runtime's count when listeners were looked at
};

}  // namespace engine
