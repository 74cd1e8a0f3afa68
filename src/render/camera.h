#pragma once
// A viewpoint in the left-handed world (x right, y up, z forward). OpenGL gets
// left-handed view and projection matrices, so world data needs no axis flips.
#include "engine/math/math.h"

namespace render {

struct Camera {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // forward = rotation * (0, 0, 1)
  float fieldOfView = 60.0f;                      // vertical, degrees
  float nearPlane = 0.1f;                         // metres
  float farPlane = 1000.0f;                       // metres

  engine::Vec3 forward() const { return rotation * engine::kForward; }
  engine::Vec3 right() const { return rotation * engine::kRight; }
  engine::Vec3 up() const { return rotation * engine::kUp; }

  // World → view space (camera at the origin looking along +z).
  engine::Mat4 view() const;
  // View → clip space; depth maps near → -1 and far → +1.
  engine::Mat4 projection(float aspect) const;
  engine::Mat4 viewProjection(float aspect) const { return projection(aspect) * view(); }

  // Pixel position (origin top-left, y down) and view depth of a world point; false when
  // the point is behind the camera.
  bool worldToScreen(const engine::Vec3& world, float screenWidth, float screenHeight,
                     engine::Vec3& out) const;
};

}  // namespace render
