#pragma once
// The cards of the menus' carousels. A horizontal card stands for an environment, a bird
// or a level (its kind flags say which) and shows it open or locked: white and pressable
// when centred and open, grey otherwise, and never pressable while locked. A vertical card
// only greys when it is not centred. The level label reads "Tap to Play" or "Locked".
#include <array>
#include <optional>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/carousel/carousel_card.h"

namespace game {

class MyUGUIEnhanceItemHorizontal : public sdk::CarouselCard {
 public:
  int buttonId = 0;  // environment 0..2, bird 0..6 or level 0..9
  bool isEnvironment = false;
  bool isBirds_Env01 = false, isBirds_Env02 = false, isBirds_Env03 = false;
  // A level card of bird 1..7 in environment 1..3.
  bool isBird01_Env01 = false, isBird02_Env01 = false, isBird03_Env01 = false, isBird04_Env01 = false, isBird05_Env01 = false, isBird06_Env01 = false, isBird07_Env01 = false;
  bool isBird01_Env02 = false, isBird02_Env02 = false, isBird03_Env02 = false, isBird04_Env02 = false, isBird05_Env02 = false, isBird06_Env02 = false, isBird07_Env02 = false;
  bool isBird01_Env03 = false, isBird02_Env03 = false, isBird03_Env03 = false, isBird04_Env03 = false, isBird05_Env03 = false, isBird06_Env03 = false, isBird07_Env03 = false;

  // Brings this card to the centre.
  void OnClickUGUIButton();
  void OnStart() override;
  void SetItemDepth(float depthCurveValue, int depthFactor, float itemCount) override;
  void SetSelectState(bool isCenter) override;

  // Only keeps the card across loads (which a card inside a UI never is), so the card
  // base's set-up does not run for horizontal cards.
  void onStart() override;

  // Whether the item is open, by the first check that applies to this card, or nullopt
  // when none does.
  std::optional<bool> isOpen() const;

  static void describe(engine::Describe<MyUGUIEnhanceItemHorizontal>& d);

 private:
  // This card's level-card flags of environment `env` (1..3), bird 1..7 in order.
  std::array<bool, 7> levelKinds(int env) const;

  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::Button> uButton;
};

class MyUGUIEnhanceItemVertical : public sdk::CarouselCard {
 public:
  void OnClickUGUIButton();
  void OnStart() override;
  void SetItemDepth(float depthCurveValue, int depthFactor, float itemCount) override;
  void SetSelectState(bool isCenter) override;

  static void describe(engine::Describe<MyUGUIEnhanceItemVertical>& d);

 private:
  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::Button> uButton;
};

// The "Tap to Play" / "Locked" label of a level card, with its animation while open.
class TaptoPlayORLocked : public engine::Component {
 public:
  engine::Ref<MyUGUIEnhanceItemHorizontal> _mybutton;
  int buttonid = 0;

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<TaptoPlayORLocked>& d);
};

}  // namespace game
