/*
 * Runs one simulated banner through load, show, click and hide against the simulated device. A
 * load is judged at once, but its outcome lands later through a device timer, and only a
 * successful one makes show() work for that placement. Everything a late callback needs sits in a
 * shared State that timers and clicks hold weakly, so events arriving after the Banner is gone do
 * nothing. Game callbacks all go through State::deliver.
 */
#include "sdk/videoads/video_banner.h"

#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "sdk/videoads/video_state.h"

namespace sdk::videoads {
namespace {

// Maps each corner or edge position to a vertical and horizontal pair, e.g. BottomCenter to
// {Bottom, Center}. A value outside the enumeration falls through to a default-constructed anchor.
ScreenAnchor anchorOf(BannerPosition position) {
  using V = ScreenAnchor::Vertical;
  using H = ScreenAnchor::Horizontal;
  switch (position) {
    case BannerPosition::TopLeft:
      return {V::Top, H::Left};
    case BannerPosition::TopCenter:
      return {V::Top, H::Center};
    case BannerPosition::TopRight:
      return {V::Top, H::Right};
    case BannerPosition::BottomLeft:
      return {V::Bottom, H::Left};
    case BannerPosition::BottomCenter:
      return {V::Bottom, H::Center};
    case BannerPosition::BottomRight:
      return {V::Bottom, H::Right};
  }
  return {};
}

}  // namespace

struct Banner::State {
  std::shared_ptr<detail::VideoState> sdk;
  BannerPosition position = BannerPosition::BottomCenter;
  // Kept apart from position so that setPosition() after a load leaves the loaded banner where it
  // was.
  BannerPosition loadedPosition = BannerPosition::BottomCenter;
  // Empty means nothing is loaded; hide(true) empties it again.
  std::optional<std::string> loadedPlacement;
  std::uint64_t id = 0;
  std::uint64_t loadTimer = 0;
  bool visible = false;
  BannerOptions options;  // of the last show

  // Hands the callback to the device with the banner knobs' worker-thread setting, so the caller
  // must not assume it has run on return.
  void deliver(std::function<void()> callback) {
    sdk->deliver(sdk->knobs.banner, std::move(callback));
  }
};

Banner::Banner(std::shared_ptr<detail::VideoState> sdk) : state_(std::make_shared<State>()) {
  state_->sdk = std::move(sdk);
  state_->id = state_->sdk->device.newId();
}

Banner::~Banner() {
  state_->sdk->device.cancel(state_->loadTimer);
  state_->sdk->device.removeBanner(state_->id);
}

void Banner::setPosition(BannerPosition position) {
  state_->position = position;
}

bool Banner::isLoaded() const {
  return state_->loadedPlacement.has_value();
}

void Banner::load(const std::string& placementId, BannerLoadOptions options) {
  State& st = *state_;
  const FormatKnobs& k = st.sdk->knobs.banner;
  std::optional<std::string> error;
  // The first failing check names the error, so an uninitialized SDK hides an empty id.
  if (st.sdk->init != detail::InitState::Initialized) {
    error = "The SDK is not initialized.";
  } else if (placementId.empty()) {
    error = "The placement id is empty.";
  } else if (k.loadError) {
    error = k.loadError->message;
  } else if (!k.fill) {
    error = "No fill for placement " + placementId + ".";
  }
  // One timer id is kept, so a new load replaces the pending one.
  st.sdk->device.cancel(st.loadTimer);
  // Copied now: a setPosition() made while the load is pending counts only for the next load.
  const BannerPosition position = st.position;
  st.loadTimer = st.sdk->device.schedule(
      error ? 0 : k.loadLatencySeconds,
      [weak = std::weak_ptr(state_), placementId, options = std::move(options), error, position] {
        auto s = weak.lock();
        if (!s) return;
        s->loadTimer = 0;
        if (error) {
          s->deliver([options, message = *error] {
            if (options.errorCallback) options.errorCallback(message);
          });
          return;
        }
        // Reached only on success; a failed load leaves an earlier loaded placement usable.
        s->loadedPlacement = placementId;
        s->loadedPosition = position;
        s->deliver([options] {
          if (options.loadCallback) options.loadCallback();
        });
      });
}

void Banner::show(const std::string& placementId, BannerOptions options) {
  State& st = *state_;
  // An empty optional never equals a string, so this catches both nothing loaded and another
  // placement loaded.
  if (st.loadedPlacement != placementId) {
    engine::logWarning("videoads: banner {} shown before it loaded; nothing appears", placementId);
    return;
  }
  st.options = std::move(options);
  VisibleBanner banner;
  banner.id = st.id;
  banner.network = "videoads";
  banner.adUnitId = placementId;
  banner.widthDp = 320;
  banner.heightDp = 50;
  banner.anchor = anchorOf(st.loadedPosition);
  banner.hasAd = true;
  banner.testAd = st.sdk->testMode;
  st.sdk->device.putBanner(banner, [weak = std::weak_ptr(state_)] {
    if (auto s = weak.lock()) {
      // Reads the options at click time, so the click goes to the callback of the latest show.
      s->deliver([click = s->options.clickCallback] {
        if (click) click();
      });
    }
  });
  st.visible = true;
  st.deliver([shown = st.options.showCallback] {
    if (shown) shown();
  });
}

void Banner::hide(bool destroy) {
  State& st = *state_;
  if (destroy) st.loadedPlacement.reset();
  // The loaded state is dropped before this test, so hide(true) also unloads a banner that is not
  // on screen, without a hide callback.
  if (!st.visible) return;
  st.visible = false;
  st.sdk->device.removeBanner(st.id);
  st.deliver([hidden = st.options.hideCallback] {
    if (hidden) hidden();
  });
}

}  // namespace sdk::videoads
