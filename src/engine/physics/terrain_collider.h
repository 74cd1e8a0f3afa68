#pragma once
// A height-field terrain collider. Its corner (sample 0, 0) sits at the entity's position
// plus `center`; it turns with the entity but ignores its scale. Heights come from the
// `heights` list when it is filled, otherwise from the generator description, so a scene
// can carry rolling ground without a large height table. The renderer and game code read
// the same samples through samples() and heightAt().
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

enum class TerrainGenerator { Flat, Hills };

class TerrainCollider final : public Collider {
 public:
  TerrainCollider() : Collider(ShapeKind::Keyed) {}
  Vec3 size{100.0f, 0.0f, 100.0f};  // x and z extents in metres; y unused
  int resolution = 65;              // samples per side, at least 2
  std::vector<float> heights;       // resolution² metres, row by row along z; empty: generate
  // Generator (used when `heights` is empty): smooth value noise summed over octaves.
  TerrainGenerator generator = TerrainGenerator::Flat;
  float baseHeight = 0.0f;   // metres
  float amplitude = 0.0f;    // metres, largest rise or dip from baseHeight
  float wavelength = 50.0f;  // metres between hills of the first octave
  int octaves = 3;           // each adds detail at half the wavelength and half the height
  int seed = 0;

  // The samples in use (given or generated), resolution² of them.
  const std::vector<float>& samples() const;
  // Ground height (world y) under a world point, on the collider's triangles; points
  // beyond the edges read the nearest edge.
  float heightAt(const Vec3& worldPoint) const;
  // Call after editing `heights` in place (changing its length is noticed by itself).
  void refresh() { ++version_; }

  bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const override;
  std::uint64_t shapeKey() const override;
  static void describe(Describe<TerrainCollider>& d);

 private:
  std::uint64_t version_ = 0;
  mutable std::vector<float> generated_;
  mutable std::uint64_t generatedKey_ = 0;
};

}  // namespace engine
