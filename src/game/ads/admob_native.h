#pragma once
// A native ad panel: when enabled it fills its images and texts from the facade's loaded
// native ad of its size and registers them with the ad as its clickable parts.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace sdk::mobileads {
class NativeAd;
}

namespace Zevrin {

class AdmobNative : public engine::Component {
 public:
  enum class NativeAdTYpe { Native_Small = 0, Native_Med = 1, Native_Large = 2 };

  engine::Ref<engine::RawImage> adIcon;
  engine::Ref<engine::RawImage> BodyImage;
  engine::Ref<engine::RawImage> adChoices;
  engine::Ref<engine::Text> adHeadline;
  engine::Ref<engine::Text> adCallToAction;
  engine::Ref<engine::Text> adAdvertiser;
  NativeAdTYpe _Type = NativeAdTYpe::Native_Small;

  void onEnable() override;

  static void describe(engine::Describe<AdmobNative>& d);

 private:
  void display(sdk::mobileads::NativeAd& ad);
};

}  // namespace Zevrin
