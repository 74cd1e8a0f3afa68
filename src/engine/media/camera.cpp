/*
 * Exposes the camera's settings under scene names and finds the main camera by tag, with a cheap
 * lookup first and a full search only when that fails.
 */
#include "engine/media/camera.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace engine {

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView)
      .field("depth", &Camera::depth)
      .field("near", &Camera::nearClip)
      .field("far", &Camera::farClip)
      .field("backgroundColour", &Camera::backgroundColour);
}

Camera* mainCamera(Runtime& runtime) {
  // Usual case, without allocating: the one tagged entity carries an enabled camera.
  if (Entity* e = runtime.findWithTag(Camera::kMainCameraTag))
    if (Camera* c = e->getComponent<Camera>(); c && c->enabled()) return c;
  // With fewer than two tagged entities the one already checked was the only candidate, so no
  // search is needed.
  if (runtime.countWithTag(Camera::kMainCameraTag) < 2) return nullptr;
  for (Camera* c : runtime.findAll<Camera>())
    if (c->enabled() && c->entity().compareTag(Camera::kMainCameraTag)) return c;
  return nullptr;
}

}  // namespace engine
