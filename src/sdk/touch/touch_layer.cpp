#include "sdk/touch/touch_layer.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/ui/ui_service.h"
#include "sdk/touch/touch_control.h"
#include "sdk/touch/touch_names.h"

namespace sdk {

void TouchLayer::add(TouchControl& control) {
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end())
    controls_.push_back(&control);
}

void TouchLayer::remove(TouchControl& control) {
  std::erase(controls_, &control);
  std::erase_if(owners_, [&](const Owner& o) { return o.control.get() == &control; });
}

void TouchLayer::pointerBegan(TouchControl& control) {
  forget(touch::kPointerContact);
  owners_.push_back({touch::kPointerContact, engine::Ref<TouchControl>(control)});
}

void TouchLayer::forget(int contact) {
  std::erase_if(owners_, [contact](const Owner& o) { return o.contact == contact; });
}

TouchControl* TouchLayer::ownerOf(int contact) const {
  for (const Owner& o : owners_)
    if (o.contact == contact) return o.control.get();
  return nullptr;
}

void TouchLayer::routeTouches() {
  const engine::Input& input = runtime_.service<engine::Input>();
  engine::UiService& ui = runtime_.service<engine::UiService>();
  for (const engine::Touch& t : input.touches()) {
    switch (t.phase) {
      case engine::TouchPhase::Began:
        forget(t.id);
        // A finger belongs to the control it came down on, wherever it slides later.
        if (auto* c = dynamic_cast<TouchControl*>(ui.hitTest(t.position))) {
          c->beginContact(t.id, t.position);
          owners_.push_back({t.id, engine::Ref<TouchControl>(*c)});
        }
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        if (TouchControl* c = ownerOf(t.id)) c->moveContact(t.id, t.position);
        break;
      case engine::TouchPhase::Ended:
        if (TouchControl* c = ownerOf(t.id)) c->endContact(t.id);
        forget(t.id);
        break;
    }
  }
}

void TouchLayer::onBeforeUpdate() {
  engine::Input& input = runtime_.service<engine::Input>();
  routeTouches();
  // The UI reports the pointer's press and drags; a release away from the control is
  // noticed here.
  if (TouchControl* c = ownerOf(touch::kPointerContact); c && !input.pointerHeld()) {
    c->endContact(touch::kPointerContact);
    forget(touch::kPointerContact);
  }
  // A control's bound calls may switch controls off; walk a copy of the list.
  publishing_.assign(controls_.begin(), controls_.end());
  const engine::UiService& ui = runtime_.service<engine::UiService>();
  for (const engine::Ref<TouchControl>& ref : publishing_) {
    TouchControl* c = ref.get();
    if (!c || std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
    // Only a touched control measures a finger against its screen rectangle; laying out
    // the untouched ones every frame would be wasted work.
    std::optional<engine::Rect> rect;
    if (!c->contacts().empty()) rect = ui.screenRect(c->entity());
    c->publishFrame(input, rect ? *rect : engine::Rect{});
  }
}

}  // namespace sdk
