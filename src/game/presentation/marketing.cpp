/*
 * Decides at start whether promotion icons are shown, either by comparing an authored date with
 * the clock or by asking the ad facade, and forwards four buttons to named menu links. The date is
 * checked once per start, so icons do not appear while a scene stays open past midnight.
 */
#include "game/presentation/marketing.h"

#include "engine/core/runtime.h"
#include <ctime>

#include "game/framework/ad_facade_call.h"
#include "game/framework/store_links.h"

namespace game {

std::function<std::time_t()> MarketingScript::clock = [] { return std::time(nullptr); };

void MarketingScript::onStart() {
  // Midnight at the start of the release day, on the device's local calendar.
  std::tm day{};
  // std::tm counts years from 1900 and months from 0, so 1 January 2024 is stored as year 124,
  // month 0, day 1.
  day.tm_year = Year - 1900;
  day.tm_mon = Month - 1;
  day.tm_mday = Day;
  // A negative value lets mktime work out whether summer time applies on that day.
  day.tm_isdst = -1;
  const std::time_t releaseDate = std::mktime(&day);
  // mktime returns -1 for a date it cannot represent; the icons then keep their authored state, as
  // they do before the release day.
  if (releaseDate == static_cast<std::time_t>(-1) || releaseDate > clock()) return;
  for (const auto& icon : marketingICONS)
    if (engine::Entity* e = icon.get()) e->setActive(true);
}

void MarketingScript::describe(engine::Describe<MarketingScript>& d) {
  d.field("marketingICONS", &MarketingScript::marketingICONS)
      .field("Day", &MarketingScript::Day)
      .field("Month", &MarketingScript::Month)
      .field("Year", &MarketingScript::Year);
}

void MarketingIconScript::onStart() {
  // Hidden first, so the entity stays hidden when there is no facade or its check fails.
  entity().setActive(false);
  AdFacade* facade = adFacade("ShowAdsForTimeCheck");
  if (facade && facade->ShowAdsForTimeCheck()) entity().setActive(true);
}

void MarketingIconScript::describe(engine::Describe<MarketingIconScript>& d) {
  d.field("marketingICONS", &MarketingIconScript::marketingICONS);
}

void openlink::click1() { openMenuLink(runtime(), "openlink1"); }
void openlink::click2() { openMenuLink(runtime(), "openlink2"); }
void openlink::click3() { openMenuLink(runtime(), "openlink3"); }
void openlink::click4() { openMenuLink(runtime(), "openlink4"); }

void openlink::describe(engine::Describe<openlink>& d) {
  d.method("click1", &openlink::click1)
      .method("click2", &openlink::click2)
      .method("click3", &openlink::click3)
      .method("click4", &openlink::click4);
}

}  // namespace game
