/*
 * Turns a camera's pose and lens into left-handed OpenGL matrices and chains the two to place a
 * world point on the screen.
 */
#include "render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

engine::Mat4 Camera::view() const {
  // Inverse of the camera's rigid transform: transpose the rotation, undo the position.
  engine::Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
  return glm::translate(inverseRotation, -position);
}

engine::Mat4 Camera::projection(float aspect) const {
  float fov = glm::clamp(fieldOfView, 0.1f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane,
                               farPlane);
}

bool Camera::worldToScreen(const engine::Vec3& world, float screenWidth, float screenHeight,
                           engine::Vec3& out) const {
  engine::Vec4 viewPos = view() * engine::Vec4(world, 1.0f);
  // Must come before the divide: clip.w equals the view depth in this projection, so zero would
  // divide by zero and a negative depth would mirror the point onto the screen.
  if (viewPos.z <= 0.0f) return false;
  engine::Vec4 clip = projection(screenWidth / screenHeight) * viewPos;
  engine::Vec3 ndc = engine::Vec3(clip) / clip.w;
  out = {(ndc.x * 0.5f + 0.5f) * screenWidth, (0.5f - ndc.y * 0.5f) * screenHeight, viewPos.z};
  return true;
}

}  // namespace render
