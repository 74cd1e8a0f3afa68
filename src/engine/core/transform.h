#pragma once
// Position, rotation and scale of an entity, relative to its parent. World values are
// derived from the chain of parents on first read and kept until this transform, a parent
// or the parenting changes, so repeated world getters cost a flag test.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world pose when `keepWorld` (the default), else the local one.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Direct child by name, or a slash path ("Panel/Button"); nullptr when absent.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  Transform& root();

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    changed();
  }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    changed();
  }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    changed();
  }
  Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(euler(e)); }

  // Changes whenever the world pose may have changed (this transform's or any parent's
  // local pose, or its parent). Lets services skip work for things that never move.
  std::uint64_t poseStamp() const {
    std::uint64_t stamp = 0;
    for (const Transform* t = this; t; t = t->parent_) stamp += t->version_;
    return stamp;
  }

  // A service that mirrors this transform's world pose (a physics body) watches it: from
  // then on a change of its pose, of an ancestor's or of its parent puts the changed
  // transform on the runtime's moved list (Runtime::takeMovedTransforms), so the service
  // visits what moved instead of checking everything it mirrors. Counted: one unwatch
  // per watch.
  void watch();
  void unwatch();
  // Whether this transform or one of its descendants is watched.
  bool watchedBelow() const { return watchers_ > 0; }

  // A root's world pose is its local one, read without the cache.
  Vec3 position() const { return parent_ ? world().position : localPosition_; }
  Quat rotation() const { return parent_ ? world().rotation : localRotation_; }
  Vec3 lossyScale() const { return parent_ ? world().scale : localScale_; }
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(euler(e)); }
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void setForward(const Vec3& f) { setRotation(lookRotation(f, kUp)); }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const;

  void translate(const Vec3& delta, bool worldSpace = false);
  // Rotates by Euler degrees, in local space unless `worldSpace`.
  void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& worldPoint, const Vec3& up = kUp);

 private:
  friend class Runtime;
  friend class Entity;
  struct WorldPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };

  // Every change of the local pose or of the parent goes through here.
  void changed() {
    ++version_;
    if (!worldStale_) markWorldStale();
    if (watchers_ && !moved_) noteMoved();
  }
  void noteMoved();
  void addWatchers(std::int64_t count);  // to this transform and its ancestors
  // Marks this transform and its subtree stale. A stale transform's subtree is stale
  // already (a world pose is only refreshed after its parent's), so the walk stops there.
  void markWorldStale();
  const WorldPose& world() const {
    if (worldStale_) refreshWorld();
    return world_;
  }
  void refreshWorld() const;

  Transform* parent_ = nullptr;
  // Next to parent_: poseStamp() walks both up the chain, one cache line per transform.
  std::uint64_t version_ = 1;
  std::uint32_t watchers_ = 0;  // watches of this transform and of its descendants
  bool moved_ = false;          // on the runtime's moved list
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable bool worldStale_ = true;
  mutable WorldPose world_;
};

}  // namespace engine
