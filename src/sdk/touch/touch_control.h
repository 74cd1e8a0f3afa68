#pragma once
// Base of the on-screen touch controls. A control is a UI element (it needs a rectangle
// under a canvas) that fingers and the mouse pointer press, drag and let go. The touch
// layer hands it its contacts and, once per frame before the game's updates, asks it to
// write what it stands for into the engine input. Controls write only when their own
// state changes, so whatever the window or a script sets directly stays in force.
#include <vector>

#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/ui/selectable.h"

namespace sdk {

class TouchControl : public engine::Selectable {
 public:
  struct Contact {
    int id = 0;
    engine::Vec2 start{0};     // where it came down, screen pixels
    engine::Vec2 position{0};  // where it is now
    engine::Vec2 previous{0};  // where it was when the control last published
  };

  // --- called by the touch layer ---
  void beginContact(int id, engine::Vec2 point);
  void moveContact(int id, engine::Vec2 point);
  void endContact(int id);
  bool hasContact(int id) const;
  // Writes this frame's state into `input`; `rect` is the control's screen rectangle
  // (measured only while the control has contacts; empty otherwise).
  void publishFrame(engine::Input& input, const engine::Rect& rect);

  const std::vector<Contact>& contacts() const { return contacts_; }
  // A contact came down since the last publish (it may already have lifted: a tap).
  bool pressedSincePublish() const { return pressedSincePublish_; }

  // Pointer routing of the UI: the mouse pointer is one more contact.
  void onPointerDown(engine::Vec2 point, const engine::Rect& rect) override;
  void onPointerDrag(engine::Vec2 point, const engine::Rect& rect) override;
  void onPointerClick() override;

  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<TouchControl>& d);

 protected:
  TouchControl() = default;
  // What the control feeds, from contacts(); `rect` as for publishFrame.
  virtual void publish(engine::Input& input, const engine::Rect& rect) = 0;
  // Lets go of whatever the control holds in `input` (it is switched off).
  virtual void release(engine::Input& input) = 0;

 private:
  std::vector<Contact> contacts_;
  bool pressedSincePublish_ = false;
};

}  // namespace sdk
