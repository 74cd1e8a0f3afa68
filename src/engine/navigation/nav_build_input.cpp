#include "engine/navigation/nav_build_input.h"

#include <array>

namespace engine {
namespace {

std::uint32_t nextIndex(const NavBuildInput& input) {
  return static_cast<std::uint32_t>(input.vertices.size());
}

// Adds quad p0 p1 p2 p3 (a loop) as two triangles, wound so that `outward` is its front.
void appendQuad(NavBuildInput& input, const std::array<Vec3, 4>& p, const Vec3& outward) {
  const std::uint32_t base = nextIndex(input);
  input.vertices.insert(input.vertices.end(), p.begin(), p.end());
  // glm::cross follows the right-hand rule on raw coordinates, which in our left-handed
  // world is the normal of a clockwise loop: that is what the nav builder reads as front.
  const bool asGiven = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) > 0;
  const std::array<std::uint32_t, 6> loop =
      asGiven ? std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}
              : std::array<std::uint32_t, 6>{0, 2, 1, 0, 3, 2};
  for (std::uint32_t i : loop) input.indices.push_back(base + i);
}

}  // namespace

void appendMesh(NavBuildInput& input, const std::vector<Vec3>& vertices,
                const std::vector<std::uint32_t>& indices, const Mat4& transform) {
  const std::uint32_t base = nextIndex(input);
  for (const Vec3& v : vertices) input.vertices.push_back(Vec3(transform * Vec4(v, 1.0f)));
  const bool mirrored = glm::determinant(Mat4(transform)) < 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    input.indices.push_back(base + indices[i]);
    input.indices.push_back(base + indices[mirrored ? i + 2 : i + 1]);
    input.indices.push_back(base + indices[mirrored ? i + 1 : i + 2]);
  }
}

void appendBox(NavBuildInput& input, const Vec3& centre, const Vec3& halfExtents,
               const Quat& rotation) {
  const auto corner = [&](float sx, float sy, float sz) {
    return centre + rotation * (halfExtents * Vec3(sx, sy, sz));
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      // Walk the face's four corners around the two other axes.
      std::array<Vec3, 4> p;
      const float u[4] = {-1, 1, 1, -1};
      const float v[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vec3 s;
        s[axis] = side;
        s[(axis + 1) % 3] = u[k];
        s[(axis + 2) % 3] = v[k];
        p[k] = corner(s.x, s.y, s.z);
      }
      Vec3 normal(0.0f);
      normal[axis] = side;
      appendQuad(input, p, rotation * normal);
    }
  }
}

void appendHeightField(NavBuildInput& input, const Vec3& origin, float spacingX,
                       float spacingZ, int columns, int rows,
                       const std::vector<float>& heights) {
  if (columns < 2 || rows < 2 || !(spacingX > 0) || !(spacingZ > 0) ||
      heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
    return;
  }
  const std::uint32_t base = nextIndex(input);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      input.vertices.push_back(origin + Vec3(static_cast<float>(c) * spacingX,
                                             heights[static_cast<std::size_t>(r * columns + c)],
                                             static_cast<float>(r) * spacingZ));
    }
  }
  const auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * columns + c); };
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      // Clockwise seen from above: +z first, then +x.
      const std::uint32_t tri[6] = {at(c, r),     at(c, r + 1), at(c + 1, r),
                                    at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)};
      input.indices.insert(input.indices.end(), std::begin(tri), std::end(tri));
    }
  }
}

}  // namespace engine
