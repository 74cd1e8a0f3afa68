/*
 * Draws carousel cards as open or locked from the unlock flags in DataCentre. When a horizontal
 * card is told whether it is centred, it asks isOpen, which uses the card's kind flags and the
 * current EnvID to pick one flag array and reads it at buttonId; the answer sets the colour and
 * whether the button can be pressed. Vertical cards look only at whether they are centred. The
 * level label does its own lookup each frame, from the chosen bird's levels and the buttonId of
 * the card it refers to.
 */
#include "game/menus/enhance_items.h"

#include "engine/core/entity.h"
#include "engine/media/animator.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

namespace game {
namespace {
const engine::Color kOpen{1, 1, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The flags of the chosen bird's levels in EnvID, or nullptr when either is out of range.
const DataCentre::BirdLevels* chosenBirdLevels() {
  return levelFlagsOf(DataCentre::EnvID, chosenBirdOf(DataCentre::EnvID));
}

// An index outside the flags counts as locked: with seven flags, index 6 reads the last one, while
// 7 and -1 both give false.
bool flagAt(std::span<const bool> flags, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < flags.size() &&
         flags[static_cast<std::size_t>(index)];
}

// The cast drops the fraction: a curve value of 0.5 among 7 cards gives 3.5, so sibling index 3. A
// higher index is drawn later, on top of its siblings.
void setDepth(engine::Component& card, float depthCurveValue, float itemCount) {
  card.transform().setSiblingIndex(static_cast<int>(depthCurveValue * itemCount));
}
}  // namespace

// ---------------------------------------------------------------- horizontal card

std::array<bool, 7> MyUGUIEnhanceItemHorizontal::levelKinds(int env) const {
  // A new kind flag has to be added here at its bird's position as well as in describe, because
  // isOpen turns the position back into a bird number.
  switch (env) {
    case 1:
      return {isBird01_Env01, isBird02_Env01, isBird03_Env01, isBird04_Env01, isBird05_Env01, isBird06_Env01, isBird07_Env01};
    case 2:
      return {isBird01_Env02, isBird02_Env02, isBird03_Env02, isBird04_Env02, isBird05_Env02, isBird06_Env02, isBird07_Env02};
    case 3:
      return {isBird01_Env03, isBird02_Env03, isBird03_Env03, isBird04_Env03, isBird05_Env03, isBird06_Env03, isBird07_Env03};
    default:
      return {};
  }
}

// For example, a card with isBird03_Env02 and buttonId 4 reads the fifth level flag of bird 3
// while EnvID is 2. While EnvID is 1 that same flag does not count, and without another matching
// kind the result is nullopt.
std::optional<bool> MyUGUIEnhanceItemHorizontal::isOpen() const {
  // The checks in their fixed order; a later one that applies decides.
  std::optional<bool> open;
  if (isEnvironment) open = flagAt(DataCentre::UnlockEnvironment, buttonId);
  const int env = DataCentre::EnvID;
  const bool birdCard[] = {isBirds_Env01, isBirds_Env02, isBirds_Env03};
  // The range test has to come first: it guards both the array index and the dereference of
  // birdFlagsOf. A match here replaces the environment answer above.
  if (env >= 1 && env <= 3 && birdCard[env - 1]) open = flagAt(*birdFlagsOf(env), buttonId);
  if (env >= 1 && env <= 3) {
    const std::array<bool, 7> kinds = levelKinds(env);
    for (int bird = 1; bird <= 7; ++bird) {
      if (!kinds[static_cast<std::size_t>(bird - 1)]) continue;
      // Among the level kinds the lowest bird number wins, since the loop stops at the first flag
      // that is set. Its answer replaces those of the checks above.
      open = flagAt(*levelFlagsOf(env, bird), buttonId);
      break;
    }
  }
  return open;
}

void MyUGUIEnhanceItemHorizontal::SetSelectState(bool isCenter) {
  // Fetched on demand, as this can be called before OnStart has filled it.
  if (!rawImage) rawImage = entity().getComponent<engine::RawImage>();
  engine::Button* button = entity().getComponent<engine::Button>();
  // No value is different from false: a card that no check applies to is greyed off centre, but
  // its button is left alone.
  const std::optional<bool> open = isOpen();
  if (!isCenter) {
    rawImage->colour = kGrey;
    // A locked item is never pressable, centred or not; an open one keeps its button as
    // it was.
    if (button && open == false) button->interactable = false;
    return;
  }
  // Without an answer, a centred card keeps the colour and button state it already has.
  if (!open) return;
  rawImage->colour = *open ? kOpen : kGrey;
  if (button) button->interactable = *open;
}

void MyUGUIEnhanceItemHorizontal::SetItemDepth(float depthCurveValue, int, float itemCount) {
  setDepth(*this, depthCurveValue, itemCount);
}

void MyUGUIEnhanceItemHorizontal::OnStart() {
  rawImage = entity().getComponent<engine::RawImage>();
  uButton = entity().getComponent<engine::Button>();
  // The listener is given by name, the same one that describe registers, so the two strings must
  // change together.
  if (engine::Button* b = uButton.get()) b->onClick.add(*this, "OnClickUGUIButton");
}

void MyUGUIEnhanceItemHorizontal::onStart() {
  // Only a root entity may be kept: our runtime would keep the card's whole menu instead.
  if (!transform().parent()) entity().keepAcrossLoads();
}

void MyUGUIEnhanceItemHorizontal::OnClickUGUIButton() { OnClick(); }

void MyUGUIEnhanceItemHorizontal::describe(engine::Describe<MyUGUIEnhanceItemHorizontal>& d) {
  using H = MyUGUIEnhanceItemHorizontal;
  d.base<sdk::CarouselCard>()
      .field("buttonId", &H::buttonId)
      .field("isEnvironment", &H::isEnvironment)
      .field("isBirds_Env01", &H::isBirds_Env01)
      .field("isBirds_Env02", &H::isBirds_Env02)
      .field("isBirds_Env03", &H::isBirds_Env03)
      .field("isBird01_Env01", &H::isBird01_Env01)
      .field("isBird02_Env01", &H::isBird02_Env01)
      .field("isBird03_Env01", &H::isBird03_Env01)
      .field("isBird04_Env01", &H::isBird04_Env01)
      .field("isBird05_Env01", &H::isBird05_Env01)
      .field("isBird06_Env01", &H::isBird06_Env01)
      .field("isBird07_Env01", &H::isBird07_Env01)
      .field("isBird01_Env02", &H::isBird01_Env02)
      .field("isBird02_Env02", &H::isBird02_Env02)
      .field("isBird03_Env02", &H::isBird03_Env02)
      .field("isBird04_Env02", &H::isBird04_Env02)
      .field("isBird05_Env02", &H::isBird05_Env02)
      .field("isBird06_Env02", &H::isBird06_Env02)
      .field("isBird07_Env02", &H::isBird07_Env02)
      .field("isBird01_Env03", &H::isBird01_Env03)
      .field("isBird02_Env03", &H::isBird02_Env03)
      .field("isBird03_Env03", &H::isBird03_Env03)
      .field("isBird04_Env03", &H::isBird04_Env03)
      .field("isBird05_Env03", &H::isBird05_Env03)
      .field("isBird06_Env03", &H::isBird06_Env03)
      .field("isBird07_Env03", &H::isBird07_Env03)
      .method("OnClickUGUIButton", &H::OnClickUGUIButton);
}

// ---------------------------------------------------------------- vertical card

void MyUGUIEnhanceItemVertical::OnStart() {
  rawImage = entity().getComponent<engine::RawImage>();
  uButton = entity().getComponent<engine::Button>();
  if (engine::Button* b = uButton.get()) b->onClick.add(*this, "OnClickUGUIButton");
}

void MyUGUIEnhanceItemVertical::SetSelectState(bool isCenter) {
  if (!rawImage) rawImage = entity().getComponent<engine::RawImage>();
  // Vertical cards have no lock state, so the centred one is always shown in full colour and the
  // button is never switched.
  rawImage->colour = isCenter ? kOpen : kGrey;
}

void MyUGUIEnhanceItemVertical::SetItemDepth(float depthCurveValue, int, float itemCount) {
  setDepth(*this, depthCurveValue, itemCount);
}

void MyUGUIEnhanceItemVertical::OnClickUGUIButton() { OnClick(); }

void MyUGUIEnhanceItemVertical::describe(engine::Describe<MyUGUIEnhanceItemVertical>& d) {
  d.base<sdk::CarouselCard>().method("OnClickUGUIButton", &MyUGUIEnhanceItemVertical::OnClickUGUIButton);
}

// ---------------------------------------------------------------- level label

void TaptoPlayORLocked::onStart() { buttonid = _mybutton->buttonId; }

// Runs every frame, so the label follows a change of environment, bird or unlock flags without
// being told. With no valid choice or no card, the text and animation stay as they were.
void TaptoPlayORLocked::onUpdate() {
  const DataCentre::BirdLevels* levels = chosenBirdLevels();
  const MyUGUIEnhanceItemHorizontal* card = _mybutton.get();
  if (!levels || !card) return;
  // Uses the card's current buttonId, not the copy that onStart put in buttonid.
  const bool open = flagAt(*levels, card->buttonId);
  if (engine::Text* label = entity().getComponent<engine::Text>())
    label->setText(open ? "Tap to Play" : "Locked");
  if (engine::Animator* animator = entity().getComponent<engine::Animator>())
    animator->setEnabled(open);
}

void TaptoPlayORLocked::describe(engine::Describe<TaptoPlayORLocked>& d) {
  d.field("_mybutton", &TaptoPlayORLocked::_mybutton).field("buttonid", &TaptoPlayORLocked::buttonid);
}

}  // namespace game
