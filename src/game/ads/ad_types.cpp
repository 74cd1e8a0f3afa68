/*
 * Gives the kit's shared enums their text names. Each list follows the enumerators' values from 0,
 * so BottomLeft, with value 2, is the third name; keep both in step when adding one.
 */
#include "game/ads/ad_types.h"

namespace Zevrin {

void registerAdEnumNames() {
  engine::registerEnumNames(typeid(VideoRewardType), {"NONE", "EXTRA_TIME", "COINS", "XCOINS",
                                                      "ONETIME_WEAPON", "XADS_FOR_WEAPON_UNLOCK"});
  engine::registerEnumNames(typeid(ADNetWork), {"VIDORA", "ADMOB"});
  engine::registerEnumNames(typeid(BannersPosition),
                            {"Bottom", "Top", "BottomLeft", "BottomRight", "TopLeft", "TopRight"});
  engine::registerEnumNames(typeid(BannerType), {"SimpleBanner", "BannerRect"});
  engine::registerEnumNames(typeid(TargetPlatform), {"GooglePlay", "IOS", "AMAZON"});
}

}  // namespace Zevrin
