/*
 * Copies the coins and bird count from DataCentre into the labels each frame instead of on change,
 * so a payout shows up without this panel being told. Closing the pop-up only hides it; nothing is
 * paid or saved there.
 */
#include "game/rewards/free_cash_script.h"

#include "game/rewards/number_label.h"
#include "game/state/data_centre.h"

namespace game {

void FreeCashScript::describe(engine::Describe<FreeCashScript>& d) {
  d.base<IMenuController>()
      .field("FreeCashPopup", &FreeCashScript::FreeCashPopup)
      .field("TotalCoinsText", &FreeCashScript::TotalCoinsText)
      .field("TotalScoreText", &FreeCashScript::TotalScoreText)
      .method("CloseFreeCashPopup", &FreeCashScript::CloseFreeCashPopup);
}

void FreeCashScript::onUpdate() {
  showNumber(TotalCoinsText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
}

void FreeCashScript::CloseFreeCashPopup() {
  if (engine::Entity* popup = FreeCashPopup.get()) popup->setActive(false);
}

}  // namespace game
