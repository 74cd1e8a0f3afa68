/*
 * Maps the device's platform to the one whose ad ids apply; the desktop leaves the switch and
 * becomes None, for which forPlatform returns nullptr.
 */
#include "game/ads/ad_platform.h"

#include "engine/device/device.h"

namespace Zevrin {

IdPlatform idPlatform() {
  switch (engine::device().platform()) {
    case engine::Platform::Android:
      return IdPlatform::Android;
    case engine::Platform::Ios:
      return IdPlatform::Ios;
    case engine::Platform::Desktop:
      break;
  }
  return IdPlatform::None;
}

}  // namespace Zevrin
