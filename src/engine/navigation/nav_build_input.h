#pragma once
// What the navigation mesh is built from: world-space triangles plus the agent shape and
// voxel resolution. Triangles follow the world's winding: clockwise seen from the side
// they face (left-handed, y up), so a floor is clockwise seen from above.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct NavBuildSettings {
  float agentRadius = 0.5f;     // metres; walls are kept this far from walkable area
  float agentHeight = 2.0f;     // metres of clearance a walkable surface needs
  float agentMaxClimb = 0.4f;   // metres; higher steps block
  float agentMaxSlope = 45.0f;  // degrees from horizontal; steeper triangles block
  float cellSize = 0.3f;        // metres; horizontal voxel size
  float cellHeight = 0.1f;      // metres; vertical voxel size
  int tileSize = 128;           // cells along each side of a square tile

  bool operator==(const NavBuildSettings&) const = default;
};

struct NavBuildInput {
  std::vector<Vec3> vertices;          // world space, metres
  std::vector<std::uint32_t> indices;  // three per triangle
  NavBuildSettings settings;

  std::size_t triangleCount() const { return indices.size() / 3; }
};

// Appends the triangles of `vertices`/`indices` (already in the world's winding) moved by
// `transform`. A mirroring transform flips the winding back so faces keep facing out.
void appendMesh(NavBuildInput& input, const std::vector<Vec3>& vertices,
                const std::vector<std::uint32_t>& indices, const Mat4& transform);

// Appends the six outward faces of a box: centre and half extents in metres.
void appendBox(NavBuildInput& input, const Vec3& centre, const Vec3& halfExtents,
               const Quat& rotation = Quat(1, 0, 0, 0));

// Appends a regular height field facing up. `heights` holds columns × rows samples, row by
// row (rows run along +z, columns along +x); sample (c, r) sits at
// origin + (c × spacingX, heights[r × columns + c], r × spacingZ).
void appendHeightField(NavBuildInput& input, const Vec3& origin, float spacingX,
                       float spacingZ, int columns, int rows,
                       const std::vector<float>& heights);

}  // namespace engine
