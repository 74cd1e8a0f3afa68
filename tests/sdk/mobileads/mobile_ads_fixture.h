#pragma once
// A first-network SDK on a stepped device, with events raised on the main thread as the
// ad kit asks for at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/mobileads/mobile_ads.h"
#include "sdk/simdevice/stepped_device.h"

namespace sdk::mobileads::testing {

using sdk::testing::kFrame;

class MobileAdsTest : public ::testing::Test {
 protected:
  MobileAdsTest() { ads.setRaiseAdEventsOnMainThread(true); }

  sdk::testing::SteppedDevice sim;
  MobileAds ads{sim.device};
};

// Records a full-screen ad's events by name, in the order they arrive.
template <typename Ad>
void recordEvents(Ad& ad, std::vector<std::string>& events) {
  ad.onAdFullScreenContentOpened = [&events] { events.push_back("opened"); };
  ad.onAdImpressionRecorded = [&events] { events.push_back("impression"); };
  ad.onAdPaid = [&events](const AdValue&) { events.push_back("paid"); };
  ad.onAdClicked = [&events] { events.push_back("clicked"); };
  ad.onAdFullScreenContentClosed = [&events] { events.push_back("closed"); };
  ad.onAdFullScreenContentFailed = [&events](const AdError& e) {
    events.push_back("failed " + std::to_string(e.code));
  };
}

}  // namespace sdk::mobileads::testing
