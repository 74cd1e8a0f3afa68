/*
 * Carries a banner from load request through fill, impression and click to teardown. loadAd
 * settles the outcome at once and schedules finishLoad; a fill stores the response, and
 * updateScreen then hands the view's state to the device, as show and hide also do. Events pass
 * through raise, which needs the SDK state alive and skips a view destroyed before delivery.
 * Timers and device callbacks hold the view weakly, while a queued event keeps it alive until it
 * is delivered.
 */
#include "sdk/mobileads/banner_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/mobileads/sdk_state.h"
#include "sdk/mobileads/test_ad_units.h"
#include "sdk/simdevice/sim_device.h"

namespace sdk::mobileads {
namespace {

ScreenAnchor anchorOf(AdPosition position) {
  using V = ScreenAnchor::Vertical;
  using H = ScreenAnchor::Horizontal;
  switch (position) {
    case AdPosition::Top:
      return {V::Top, H::Center};
    case AdPosition::Bottom:
      return {V::Bottom, H::Center};
    case AdPosition::TopLeft:
      return {V::Top, H::Left};
    case AdPosition::TopRight:
      return {V::Top, H::Right};
    case AdPosition::BottomLeft:
      return {V::Bottom, H::Left};
    case AdPosition::BottomRight:
      return {V::Bottom, H::Right};
  }
  // Reached only by a value outside the enumerators, which gets a default-built anchor.
  return {};
}

// Adaptive banners take 15 % of the screen height in the current orientation, kept
// between 50 and 90 dp, which is about what phones get.
AdSize resolve(AdSize size, const ScreenMetrics& screen) {
  if (!size.adaptive) return size;
  // Any width of zero or less means the full screen width, not just kFullWidth.
  if (size.width == AdSize::kFullWidth || size.width <= 0) size.width = screen.widthDp;
  // A height of 640 dp gives 96, cut to 90; 400 gives 60; 300 gives 45, raised to 50.
  size.height = std::clamp(static_cast<int>(std::lround(screen.heightDp * 0.15)), 50, 90);
  return size;
}

}  // namespace

std::shared_ptr<BannerView> BannerView::create(MobileAds& sdk, const std::string& adUnitId,
                                               AdSize size, AdPosition position) {
  auto view =
      std::shared_ptr<BannerView>(new BannerView(detail::stateOf(sdk), adUnitId, size, position));
  // Has to wait until the shared_ptr owns the view: inside the constructor weak_from_this is still
  // empty, so the click handler would never find the view.
  view->updateScreen();
  return view;
}

// Needs a non-null state, since the device is read through it, but keeps only a weak reference.
// The size is resolved once here and does not follow later changes of the screen metrics.
BannerView::BannerView(std::shared_ptr<detail::SdkState> sdk, std::string adUnitId, AdSize size,
                       AdPosition position)
    : sdk_(sdk),
      device_(sdk->device),
      adUnitId_(std::move(adUnitId)),
      size_(resolve(size, sdk->device.metrics())),
      position_(position),
      id_(sdk->device.newId()) {}

// Uses device_ directly rather than through sdk_, so cleanup also happens when the SDK state is
// already gone; the device itself must still exist.
BannerView::~BannerView() {
  device_.cancel(loadTimer_);
  device_.removeBanner(id_);
}

void BannerView::loadAd(const AdRequest&) {
  auto sdk = sdk_.lock();
  if (!sdk || destroyed_) {
    engine::logWarning("mobileads: loadAd on a destroyed banner view ({})", adUnitId_);
    return;
  }
  device_.cancel(loadTimer_);
  // The outcome is fixed at request time, so knob changes made during the latency do not affect
  // this load.
  const detail::LoadDecision decision = sdk->decideLoad(detail::Format::Banner, adUnitId_);
  std::weak_ptr<BannerView> weak = weak_from_this();
  loadTimer_ = device_.schedule(decision.latencySeconds, [weak, decision] {
    if (auto view = weak.lock()) view->finishLoad(decision);
  });
}

void BannerView::finishLoad(const detail::LoadDecision& decision) {
  // The timer has fired, so its id is dropped and a later loadAd or destroy does not cancel a
  // spent one.
  loadTimer_ = 0;
  if (destroyed_) return;
  if (decision.error) {
    // A failed reload keeps whatever ad the view was already showing.
    raise([error = *decision.error](BannerView& v) {
      if (v.onBannerAdLoadFailed) v.onBannerAdLoadFailed(error);
    });
    return;
  }
  response_ = decision.response;
  // Every fill counts as a new ad, so a reload gets its own impression and paid event.
  impressionRecorded_ = false;
  updateScreen();
  raise([](BannerView& v) {
    if (v.onBannerAdLoaded) v.onBannerAdLoaded();
  });
  // Comes after the loaded event so that it is queued first. For a hidden view nothing is recorded
  // until show().
  recordImpressionIfDue();
}

void BannerView::recordImpressionIfDue() {
  if (!response_ || !visible_ || destroyed_ || impressionRecorded_) return;
  // Set before raising, so a handler that calls show() cannot record the same ad twice. Hiding and
  // showing again does not clear it; only a new fill does.
  impressionRecorded_ = true;
  raise([](BannerView& v) {
    if (v.onAdImpressionRecorded) v.onAdImpressionRecorded();
  });
  auto sdk = sdk_.lock();
  if (!sdk) return;
  raise([value = sdk->paidValue()](BannerView& v) {
    if (v.onAdPaid) v.onAdPaid(value);
  });
}

void BannerView::show() {
  if (destroyed_) return;
  visible_ = true;
  updateScreen();
  recordImpressionIfDue();
}

void BannerView::hide() {
  if (destroyed_) return;
  // A pending load keeps running while hidden: it can still fill the view, which then appears with
  // its ad on the next show().
  visible_ = false;
  updateScreen();
}

void BannerView::destroy() {
  if (destroyed_) return;
  // Also silences events already queued, because raise tests this flag again at delivery.
  destroyed_ = true;
  device_.cancel(loadTimer_);
  loadTimer_ = 0;
  device_.removeBanner(id_);
}

void BannerView::updateScreen() {
  if (!visible_ || destroyed_) {
    device_.removeBanner(id_);
    return;
  }
  VisibleBanner banner;
  banner.id = id_;
  banner.network = "mobileads";
  banner.adUnitId = adUnitId_;
  banner.widthDp = size_.width;
  banner.heightDp = size_.height;
  banner.anchor = anchorOf(position_);
  banner.hasAd = response_.has_value();
  banner.testAd = test_ad_units::isTestAdUnit(adUnitId_);
  std::weak_ptr<BannerView> weak = weak_from_this();
  // The handler holds the view weakly, so the device does not keep it alive and a click after its
  // release does nothing.
  device_.putBanner(banner, [weak] {
    if (auto view = weak.lock()) view->click();
  });
}

void BannerView::click() {
  // A banner is on screen even before its first fill, and a click on the empty area raises
  // nothing.
  if (!response_ || destroyed_) return;
  raise([](BannerView& v) {
    if (v.onAdClicked) v.onAdClicked();
  });
  // The 0 is the watch time, which a landing page does not have.
  FullScreenSpec page{FullScreenKind::LandingPage, "mobileads", adUnitId_, 0,
                      test_ad_units::isTestAdUnit(adUnitId_)};
  std::weak_ptr<BannerView> weak = weak_from_this();
  FullScreenHooks hooks;
  hooks.onClose = [weak] {
    if (auto view = weak.lock()) {
      view->raise([](BannerView& v) {
        if (v.onAdFullScreenContentClosed) v.onAdFullScreenContentClosed();
      });
    }
  };
  // With another full-screen ad up, the click registers but no page opens.
  if (device_.openFullScreen(page, std::move(hooks))) {
    raise([](BannerView& v) {
      if (v.onAdFullScreenContentOpened) v.onAdFullScreenContentOpened();
    });
  }
}

void BannerView::raise(std::function<void(BannerView&)> event) {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  // Testing destroyed_ at delivery rather than here is what keeps events silent when destroy()
  // comes between the two.
  sdk->deliver(detail::Format::Banner, [self = shared_from_this(), event = std::move(event)] {
    if (!self->destroyed_) event(*self);
  });
}

}  // namespace sdk::mobileads
