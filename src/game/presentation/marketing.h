#pragma once
// Promotion: icons shown from a release date on, icons shown only once the ad kit's
// release date has passed, and four cross-promotion link buttons.
#include <ctime>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

// Shows every icon once the local date has reached Year-Month-Day.
class MarketingScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Entity>> marketingICONS;
  int Day = 1, Month = 1, Year = 2024;
  // The device's clock; tests replace it.
  static std::function<std::time_t()> clock;

  void onStart() override;
  static void describe(engine::Describe<MarketingScript>& d);
};

// Hides its own entity unless the ad facade's release-date check passes.
class MarketingIconScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Entity>> marketingICONS;  // authored, not read

  void onStart() override;
  static void describe(engine::Describe<MarketingIconScript>& d);
};

// Four store links of other games, from the links configuration (empty opens nothing).
class openlink : public engine::Component {
 public:
  void click1();
  void click2();
  void click3();
  void click4();
  static void describe(engine::Describe<openlink>& d);
};

}  // namespace game
