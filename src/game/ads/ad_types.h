#pragma once
// The ad kit's small shared types: reward kinds, networks, banner positions and the
// placement sequences authored with the facade.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"

namespace Zevrin {

// What a rewarded video was started for (stored as 32-bit integers).
enum class VideoRewardType : std::int32_t {
  NONE = 0,
  EXTRA_TIME = 1,
  COINS = 2,
  XCOINS = 3,
  ONETIME_WEAPON = 4,
  XADS_FOR_WEAPON_UNLOCK = 5
};

enum class ADNetWork : std::int32_t { VIDORA = 0, ADMOB = 1 };

// Banner anchors as authored; the position integer handed to the slots is value + 1.
enum class BannersPosition : std::int32_t {
  Bottom = 0,
  Top = 1,
  BottomLeft = 2,
  BottomRight = 3,
  TopLeft = 4,
  TopRight = 5
};

// Which size a banner slot requests.
enum class BannerType : std::int32_t { SimpleBanner = 0, BannerRect = 1 };

// Declared for the store builds; ids follow the running platform instead.
enum class TargetPlatform : std::int32_t { GooglePlay = 0, IOS = 1, AMAZON = 2 };

// The order in which networks are tried for one placement.
struct AdNetworkSequence {
  std::vector<ADNetWork> adNetworks;
};

// Position integer (1..6) of an authored position.
inline int positionInteger(BannersPosition p) {
  return static_cast<int>(p) + 1;
}

// Enum names for scenes and scripts.
void registerAdEnumNames();

}  // namespace Zevrin

namespace engine {

// Written in scenes as {"adNetworks": ["ADMOB", "VIDORA"]}.
template <>
struct FieldTraits<Zevrin::AdNetworkSequence> {
  using List = FieldTraits<std::vector<Zevrin::ADNetWork>>;
  static constexpr FieldKind kKind = FieldKind::Other;
  static bool fromValue(const Value& v, Zevrin::AdNetworkSequence& out, const RefResolver& r,
                        std::string& err) {
    const Value* list = v.find("adNetworks");
    if (!v.isObject() || !list) return err = "expected {\"adNetworks\": [...]}", false;
    if (!List::fromValue(*list, out.adNetworks, r, err)) return err = "adNetworks" + err, false;
    return true;
  }
  static Value toValue(const Zevrin::AdNetworkSequence& s) {
    Value::Object o;
    o["adNetworks"] = List::toValue(s.adNetworks);
    return o;
  }
  static void copy(const Zevrin::AdNetworkSequence& from, Zevrin::AdNetworkSequence& to,
                   const RefRemap&) {
    to = from;
  }
};

}  // namespace engine
