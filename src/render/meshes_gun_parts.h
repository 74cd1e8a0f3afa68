#pragma once
// Materials and small parts shared by the procedural guns (meshes_weapons.cpp,
// meshes_shop_weapons.cpp): grip at the origin, barrel along +z.
#include "render/meshes.h"

namespace render::meshes::gun_parts {

inline const Rgba kGunMetal = rgb(0x2a2c2f);
inline const Rgba kBlued = rgb(0x1f2328);
inline const Rgba kWalnut = rgb(0x5a3a22);
inline const Rgba kPolymer = rgb(0x262729);

inline engine::Vec3 alongZ(float y, float z) {
  return {0.0f, y, z};
}

inline void pistolGrip(MeshBuilder& b, const engine::Vec3& top, float length, float width) {
  // Raked back like a real grip: a box sheared by placing it on a slanted transform.
  engine::Vec3 bottom = top + engine::Vec3(0, -length, -length * 0.35f);
  b.cylinder(top, bottom, width * 0.55f, width * 0.5f, 6);
}

inline void triggerGroup(MeshBuilder& b, float y, float z) {
  b.setColor(kBlued);
  b.box({0, y - 0.035f, z + 0.005f}, {0.01f, 0.006f, 0.07f});    // guard bottom
  b.box({0, y - 0.018f, z + 0.038f}, {0.01f, 0.04f, 0.006f});    // guard front
  b.box({0, y - 0.017f, z - 0.002f}, {0.006f, 0.024f, 0.008f});  // trigger
}

}  // namespace render::meshes::gun_parts
