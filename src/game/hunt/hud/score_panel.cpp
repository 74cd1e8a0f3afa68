/*
 * Writes the coin balance and kill score into the panel's labels every frame, and gives the
 * derived panels their delayed banner and scene loading. Both loadScene overloads look up the
 * MenuManager at the moment of the call and log an error instead of loading when there is none.
 */
#include "game/hunt/hud/score_panel.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/framework/menu_manager.h"
#include "game/framework/ad_placements.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

constexpr double kBannerDelay = 0.7;  // real seconds

void showNumber(engine::Text* label, int value) {
  if (!label) return;
  char buffer[16];
  // The size returned is the untruncated length, hence the min below. Sixteen characters are
  // enough for a 32-bit int: -2147483648 takes 11.
  const auto n = fmt::format_to_n(buffer, sizeof buffer, "{}", value).size;
  label->setText(std::string_view(buffer, std::min(n, sizeof buffer)));
}

}  // namespace

void ScorePanel::describe(engine::Describe<ScorePanel>& d) {
  d.base<IMenuController>()
      .field("TotalCoinsText", &ScorePanel::TotalCoinsText)
      .field("TotalScoreText", &ScorePanel::TotalScoreText);
}

void ScorePanel::onUpdate() {
  showNumber(TotalCoinsText.get(), DataCentre::Coins);
  showNumber(TotalScoreText.get(), DataCentre::BirdHunted);
}

void ScorePanel::showBannerSoonIfDue() {
  // The date check is made once, before the wait, and not repeated after it.
  if (ads::ShowAdsForTimeCheck()) startRoutine(showBannerAfterDelay());
}

engine::Routine ScorePanel::showBannerAfterDelay() {
  // Real time is needed because the pause panel sets the time scale to 0, which would hold up a
  // game-time wait.
  co_await engine::waitRealtime(kBannerDelay);
  ads::ShowBanner();
}

void ScorePanel::loadScene(const char* name) {
  if (auto manager = MenuManager::Instance()) manager->LoadScene(std::string(name));
  else engine::logError("{}: MenuManager missing: LoadScene(\"{}\")", describeSelf(), name);
}

void ScorePanel::loadScene(int buildIndex) {
  if (auto manager = MenuManager::Instance()) manager->LoadScene(buildIndex);
  else engine::logError("{}: MenuManager missing: LoadScene({})", describeSelf(), buildIndex);
}

}  // namespace game
