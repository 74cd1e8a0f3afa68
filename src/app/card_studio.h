#pragma once
// The studio that photographs the menu's card pictures (tools/make_card_pictures.sh): a
// scene of small sets, one per card, and this component, which puts the main camera at the
// view of the set a script chooses ({"set": {"component": "CardStudio", "field": "subject",
// "value": 2}}) before the frame is drawn.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace app {

class CardStudio : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> views;  // one camera pose per card
  int subject = 0;

  void onLateUpdate() override;
  static void describe(engine::Describe<CardStudio>& d);
};

}  // namespace app
