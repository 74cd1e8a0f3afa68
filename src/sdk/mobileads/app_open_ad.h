#pragma once
// An app-open ad of the simulated first ad network.
#include <functional>

#include "sdk/mobileads/full_screen_ad.h"

namespace sdk::mobileads {

class AppOpenAd final : public FullScreenFormat<AppOpenAd, detail::Format::AppOpen> {
 public:
  // Shows the ad; failures arrive as onAdFullScreenContentFailed.
  void show();

 private:
  friend FullScreenFormat;
  using FullScreenFormat::FullScreenFormat;
};

}  // namespace sdk::mobileads
