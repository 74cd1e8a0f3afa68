/*
 * Converts between local and world poses by walking the parent chain. A world setter converts its
 * argument through the parent and ends in a local setter, whose change marks the cached world
 * poses of the subtree stale. World getters rebuild a child's cache from its parent's, while
 * points and matrices are worked out along the chain at each call. Re-parenting is handed to the
 * runtime.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace engine {

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A loop in the parent chain would make every walk up it endless, so it is refused before
  // anything changes.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) throw EngineError("cannot parent '" + entity().name() + "' under itself");
  // Read before re-parenting, because afterwards these getters would answer for the new parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  runtime().reparent(*this, parent);
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    // A world scale of 6 under a parent scale of 2 becomes a local 3; an axis where the parent is
    // 0 takes the world value instead of dividing by zero.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    setLocalScale(Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y,
                       ps.z ? ws.z / ps.z : ws.z));
  }
}

void Transform::watch() { addWatchers(1); }

void Transform::unwatch() {
  if (watchers_ > 0) addWatchers(-1);
}

void Transform::addWatchers(std::int64_t count) {
  for (Transform* t = this; t; t = t->parent_) {
    t->watchers_ = static_cast<std::uint32_t>(t->watchers_ + count);
  }
}

void Transform::noteMoved() {
  // While the flag stays set, changed() does not come here again, so repeated moves list the
  // transform once.
  moved_ = true;
  runtime().noteMovedTransform(*this);
}

Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child of that name is taken without backtracking, even if a later namesake holds
    // the rest of the path. An empty path ends at this transform and yields nullptr.
    for (Transform* c : t->children_)
      if (c->entity().name() == name) {
        next = c;
        break;
      }
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
    const auto& roots = runtime().rootEntities();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (&roots[i]->transform() == this) return static_cast<int>(i);
    return 0;
  }
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives B,
  // C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Mat4 Transform::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

void Transform::markWorldStale() {
  worldStale_ = true;
  for (Transform* c : children_)
    if (!c->worldStale_) c->markWorldStale();
}

void Transform::refreshWorld() const {
  if (parent_) {
    // Going through world() clears the parent's stale flag even for a root. changed() marks a
    // subtree only from a transform that is not stale, so a fresh child under a stale parent would
    // miss later changes.
    const WorldPose& p = parent_->world();
    world_.position = parent_->transformPoint(localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = p.scale * localScale_;
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldStale_ = false;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
  // Undoes translation, rotation and scale in that order, after the parents: with position 10 and
  // scale 2, world 14 gives 2. A zero scale cannot be undone and gives 0.
  const Vec3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
  return {localScale_.x ? d.x / localScale_.x : 0, localScale_.y ? d.y / localScale_.y : 0,
          localScale_.z ? d.z / localScale_.z : 0};
}

Vec3 Transform::inverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& e, bool worldSpace) {
  const Quat r = euler(e);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    setRotation(r * rotation());
  } else {
    setLocalRotation(localRotation_ * r);
  }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat r = angleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 d = worldPoint - position();
  // A point almost at the position gives no usable direction, so the rotation stays.
  if (glm::length(d) > kEpsilonLength) setRotation(lookRotation(d, up));
}

}  // namespace engine
