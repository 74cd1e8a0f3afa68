#pragma once
// Builds Bullet collision shapes from shape descriptions. Internal to the physics module.
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/height_field_ray.h"
#include "engine/physics/physics_types.h"

namespace engine::physics_detail {

// A shape and the data Bullet reads from it in place. Members are declared so that the
// shape is destroyed before the heights and triangles it points into.
struct ShapeHolder {
  std::vector<float> heights;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  // Where Bullet's shape origin sits in body space: the collider centre plus, for height
  // fields, the offset from the field's corner to the middle of its bounds.
  btVector3 offset{0, 0, 0};
  bool concave = false;  // height fields and meshes can never move dynamically
  // Height fields only: our own ray cast, and where field space (sample (0, 0) at the
  // origin) lies relative to Bullet's shape origin.
  std::unique_ptr<HeightFieldRay> fieldRay;
  btVector3 fieldOrigin{0, 0, 0};
};

// Fills `out` from `desc`; on bad input returns false with `error` saying what is wrong.
bool makeShape(const ShapeDesc& desc, const Vec3& center, ShapeHolder& out, std::string& error);

// Capsule with the engine's end-to-end height; heights below 2 × radius give a sphere.
std::unique_ptr<btCapsuleShape> makeCapsule(float radius, float height);

}  // namespace engine::physics_detail
