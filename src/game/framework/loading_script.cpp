/*
 * Drives the loading panel from its enable, update and disable hooks. Enabling hides every screen
 * and shows the one Loading_Index selects, each frame advances that screen's bar and label, and
 * disabling clears all screens for the next showing. Loading_Index is static and writable from
 * outside, so it is range-checked before it indexes the lists.
 */
#include "game/framework/loading_script.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "game/framework/ad_facade_call.h"

namespace game {
namespace {
constexpr float kFillPerSecond = 0.1f;  // an empty bar fills in ten seconds

// Initialising this constant registers the reset; no instance owns the static index, so nothing
// else here puts it back.
const bool kLoadingIndexReset =
    engine::registerClassReset([] { LoadingScript::Loading_Index = LoadingScript::kOrdinary; });
}  // namespace

bool LoadingScript::indexInRange() const {
  // A negative index would wrap to a huge value in this cast, so the sign is tested on the
  // original int.
  const auto i = static_cast<std::size_t>(Loading_Index);
  return Loading_Index >= 0 && i < LoadingPanels.size() && i < slider.size() &&
         i < ProgressText.size();
}

void LoadingScript::onEnable() {
  callAdManager("HideBanner02");
  callAdManager("ShowAdmobBannerRectangle");
  // Hides every screen first, since the index may differ from the one used at the last showing.
  for (const auto& panel : LoadingPanels) panel->setActive(false);
  if (!indexInRange()) {
    engine::logError("{}: no loading screen, bar and label for Loading_Index {}", describeSelf(),
                     Loading_Index);
    return;
  }
  LoadingPanels[static_cast<std::size_t>(Loading_Index)]->setActive(true);
}

void LoadingScript::onUpdate() {
  if (!indexInRange()) return;  // reported when the panel was enabled
  const auto i = static_cast<std::size_t>(Loading_Index);
  engine::Image& bar = *slider[i];
  // A 0.02 s frame adds 0.002, so a bar at 0.5 moves to 0.502 and the label still reads 50%.
  bar.setFillAmount(bar.fillAmount() + engine::deltaTime() * kFillPerSecond);
  // lrint rounds halves to the even neighbour; the label fits the text's own storage.
  const long percent = std::lrint(bar.fillAmount() * 100.0f);
  char label[8];
  // format_to_n writes no terminator, so the view below takes its length from the result; "100%"
  // uses 4 of the 8 characters.
  const auto written = fmt::format_to_n(label, sizeof label, "{}%", percent);
  ProgressText[i]->setText(std::string_view(label, written.size));
}

void LoadingScript::onDisable() {
  // Clears all screens rather than the current one, because Loading_Index may have changed since
  // onEnable. The size checks allow for shorter label and bar lists.
  for (std::size_t i = 0; i < LoadingPanels.size(); ++i) {
    LoadingPanels[i]->setActive(false);
    if (i < ProgressText.size()) ProgressText[i]->setText("");
    if (i < slider.size()) slider[i]->setFillAmount(0);
  }
  callAdManager("HideAdmobBannerRectangle");
}

void LoadingScript::Market_Icon(engine::Ref<engine::Button> button) {
  const std::string& name = button->entity().name();
  const bool promoted =
      std::find(MarketIconNames.begin(), MarketIconNames.end(), name) != MarketIconNames.end();
  if (!promoted || MarketLink.empty()) return;
  runtime().service<engine::Device>().openUrl(MarketLink);
}

void LoadingScript::describe(engine::Describe<LoadingScript>& d) {
  d.base<IMenuController>()
      .staticField("Loading_Index", &LoadingScript::Loading_Index)
      .field("LoadingPanels", &LoadingScript::LoadingPanels)
      .field("slider", &LoadingScript::slider)
      .field("ProgressText", &LoadingScript::ProgressText)
      .field("MarketIconNames", &LoadingScript::MarketIconNames)
      .field("MarketLink", &LoadingScript::MarketLink)
      .method("Market_Icon", &LoadingScript::Market_Icon);
}

}  // namespace game
