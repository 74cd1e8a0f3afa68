#include "game/presentation/marketing.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/local_clock.h"
#include "game/hunt/ad_placements.h"
#include "game/menus/menu_links.h"

namespace game {

void MarketingScript::onStart() {
  bool valid = true;
  const Zevrin::LocalTime releaseDate = Zevrin::localMidnight(Year, Month, Day, valid);
  if (!valid)
    engine::logWarning("{}: {}-{}-{} is not a date; read as {}", describeSelf(), Year, Month,
                       Day, releaseDate.time_since_epoch().count());
  if (releaseDate > Zevrin::localNow()) return;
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
  entity().setActive(false);
  if (ads::ShowAdsForTimeCheck()) entity().setActive(true);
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
