#pragma once
// The on-screen touch-control layer of one runtime. Before the game's updates it sorts
// this frame's fingers onto the controls under them (each finger stays with the control
// it came down on until it lifts), ends the mouse pointer's contact when the button is
// up, and lets every live control write its axes and buttons into the engine input.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace sdk {

class TouchControl;

class TouchLayer final : public engine::Service {
 public:
  explicit TouchLayer(engine::Runtime& runtime) : runtime_(runtime) {}

  // Control side (enable and disable hooks, pointer routing).
  void add(TouchControl& control);
  void remove(TouchControl& control);
  void pointerBegan(TouchControl& control);

  const std::vector<TouchControl*>& controls() const { return controls_; }

  void onBeforeUpdate() override;

 private:
  struct Owner {
    int contact;
    engine::Ref<TouchControl> control;
  };
  void routeTouches();
  void forget(int contact);
  TouchControl* ownerOf(int contact) const;

  engine::Runtime& runtime_;
  std::vector<TouchControl*> controls_;
  std::vector<Owner> owners_;                          // which control each live contact belongs to
  std::vector<engine::Ref<TouchControl>> publishing_;  // reused every frame
};

}  // namespace sdk
