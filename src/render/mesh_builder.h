#pragma once
// Appends flat-shaded low-poly shapes to a MeshData. Convex shapes orient their faces
// away from their own centre, so winding and normals are right by construction, also
// under mirroring transforms.
#include <cstdint>
#include <vector>

#include "render/mesh.h"

namespace render {

using Rgba = glm::u8vec4;

// Colour from 0xRRGGBB.
constexpr Rgba rgb(std::uint32_t hex) {
  return Rgba(static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
              static_cast<std::uint8_t>(hex), 255);
}
Rgba mix(Rgba a, Rgba b, float t);
Rgba scaled(Rgba c, float factor);

// Small deterministic generator: the same seed always builds the same shape.
class ShapeRandom {
 public:
  explicit ShapeRandom(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  std::uint32_t next();
  float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

 private:
  std::uint32_t state_;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& out, std::uint32_t seed = 1) : out_(out), random_(seed) {}

  // Everything added is placed by this transform (model space of the mesh).
  void setTransform(const engine::Mat4& transform);
  const engine::Mat4& transform() const { return transform_; }
  void setColor(Rgba color) { color_ = color; }
  // Each face's brightness varies by up to ± `amount` (0.05 = 5 %), for a hand-made look.
  void setShadeJitter(float amount) { jitter_ = amount; }
  ShapeRandom& random() { return random_; }

  // One face; cross(b - a, c - a) must point outward.
  void triangle(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c);
  void quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
            const engine::Vec3& d);

  void box(const engine::Vec3& center, const engine::Vec3& size);
  // Tapered cylinder from `base` to `top` (a cone when topRadius is 0).
  void cylinder(const engine::Vec3& base, const engine::Vec3& top, float baseRadius,
                float topRadius, int segments, bool caps = true);
  // Which ends of a cylinder are closed: an end that is always hidden (in the ground,
  // inside a crown or under the next layer) costs triangles for nothing.
  enum class Ends { None, Base, Top, Both };
  void cylinder(const engine::Vec3& base, const engine::Vec3& top, float baseRadius,
                float topRadius, int segments, Ends ends);
  // Faceted ellipsoid with `segments` around y and `rings` from pole to pole.
  void ellipsoid(const engine::Vec3& center, const engine::Vec3& radii, int segments, int rings);
  // Faceted sphere from a subdivided icosahedron; `roughness` moves each corner in or out
  // by up to that fraction of the radius (rocks, foliage).
  void icosphere(const engine::Vec3& center, const engine::Vec3& radii, int subdivisions,
                 float roughness = 0.0f);
  // Pyramid over a convex base polygon (blades, spikes, flames); `cap` closes the base.
  void pyramid(const std::vector<engine::Vec3>& base, const engine::Vec3& apex, bool cap = true);
  // Convex polygon (in the xz plane, any winding) extruded from y0 to y1 (wings, tails).
  void prism(const std::vector<engine::Vec2>& polygon, float y0, float y1);
  // The same extrusion with fewer faces (each end one fan of n - 2 triangles), its lower
  // face in `underside`: thin panels such as wings, pale below and dark above.
  void slab(const std::vector<engine::Vec2>& polygon, float y0, float y1, Rgba underside);

 private:
  // Adds a face of a convex shape, oriented away from `inside` (model space).
  void convexFace(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, const engine::Vec3& inside);
  void emit(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c);
  engine::Vec3 place(const engine::Vec3& p) const;

  MeshData& out_;
  ShapeRandom random_;
  engine::Mat4 transform_{1.0f};
  Rgba color_{255, 255, 255, 255};
  float jitter_ = 0.0f;
};

}  // namespace render
