/*
 * Copies the position and rotation of the chosen view onto the main camera during late update, so
 * changing subject between frames is enough to move the shot.
 */
#include "app/card_studio.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"

namespace app {

void CardStudio::onLateUpdate() {
  engine::Camera* camera = engine::mainCamera(runtime());
  // An out-of-range subject or an empty view leaves the camera where it stands.
  if (subject < 0 || static_cast<std::size_t>(subject) >= views.size() || !camera) return;
  engine::Transform* view = views[static_cast<std::size_t>(subject)].get();
  if (!view) return;
  camera->transform().setPosition(view->position());
  camera->transform().setRotation(view->rotation());
}

void CardStudio::describe(engine::Describe<CardStudio>& d) {
  d.field("views", &CardStudio::views).field("subject", &CardStudio::subject);
}

}  // namespace app
