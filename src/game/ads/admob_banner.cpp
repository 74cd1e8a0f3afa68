/*
 * Runs two AdMob banner views from one component. The public calls forward to shared bodies with a
 * ViewSlot, a set of member pointers naming one view's fields, so both views follow the same path.
 * Setup stores id, name, position and type; a request reads them, builds a hidden view and starts
 * its load; show and hide then act on that view. SDK load, failure and close events pass through
 * inNextUpdate before they change the flags, and a successful load is also reported to
 * AdmobHandler.
 */
#include "game/ads/admob_banner.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/full_screen_events.h"
#include "sdk/mobileads/banner_view.h"

namespace Zevrin {
namespace {

using sdk::mobileads::AdPosition;

// Position integer − 1 → the SDK's anchor.
constexpr AdPosition kAnchors[] = {AdPosition::Bottom,     AdPosition::Top,
                                   AdPosition::BottomLeft, AdPosition::BottomRight,
                                   AdPosition::TopLeft,    AdPosition::TopRight};

}  // namespace

// The entries are positional and must follow the member order of ViewSlot. Neighbours such as id
// and name, or loaded and showing, have the same type, so swapping them would still compile and
// quietly mix up the fields. The last entry is false for the first view and true for the second.
const AdmobBanner::ViewSlot AdmobBanner::kFirst = {
    &AdmobBanner::bannerView,     &AdmobBanner::adpos,          &AdmobBanner::bannerAdID,
    &AdmobBanner::bannerName,     &AdmobBanner::isBannerLoaded, &AdmobBanner::isBannerShowing,
    &AdmobBanner::bannerPosition, &AdmobBanner::bannerType,     false};
const AdmobBanner::ViewSlot AdmobBanner::kSecond = {
    &AdmobBanner::bannerView02,     &AdmobBanner::adpos02,          &AdmobBanner::bannerAdID02,
    &AdmobBanner::bannerName02,     &AdmobBanner::isBannerLoaded02, &AdmobBanner::isBannerShowing02,
    &AdmobBanner::bannerPosition02, &AdmobBanner::bannerType02,     true};

void AdmobBanner::describe(engine::Describe<AdmobBanner>& d) {
  using B = AdmobBanner;
  d.field("bannerAdID", &B::bannerAdID)
      .field("bannerName", &B::bannerName)
      .field("isBannerLoaded", &B::isBannerLoaded)
      .field("isBannerShowing", &B::isBannerShowing)
      .field("bannerPosition", &B::bannerPosition)
      .field("bannerType", &B::bannerType)
      .field("bannerAdID02", &B::bannerAdID02)
      .field("bannerName02", &B::bannerName02)
      .field("isBannerLoaded02", &B::isBannerLoaded02)
      .field("isBannerShowing02", &B::isBannerShowing02)
      .field("bannerPosition02", &B::bannerPosition02)
      .field("bannerType02", &B::bannerType02)
      .method("RequestNewBanner", &B::RequestNewBanner)
      .method("RequestNewBanner02", &B::RequestNewBanner02)
      .method("ShowBanner", &B::ShowBanner)
      .method("ShowBanner02", &B::ShowBanner02)
      .method("HideBanner", &B::HideBanner)
      .method("HideBanner02", &B::HideBanner02)
      .method("DestroyAd1", &B::DestroyAd1)
      .method("DestroyAd2", &B::DestroyAd2);
}

// Until this has run there is no handler, and a banner that finishes loading sets its flag without
// reporting to anyone.
void AdmobBanner::onStart() {
  admobHandler = engine::runtime().findFirst<AdmobHandler>();
}

// Stores the values and nothing more. A view that already exists keeps its old id, size and anchor
// until RequestNewBanner builds a new one.
void AdmobBanner::SetupBanner(std::string adId, std::string name, int bannerPos, BannerType type) {
  bannerAdID = std::move(adId);
  bannerName = std::move(name);
  bannerPosition = bannerPos;
  bannerType = type;
}

void AdmobBanner::SetupBanner02(std::string adId, std::string name, int bannerPos,
                                BannerType type) {
  bannerAdID02 = std::move(adId);
  bannerName02 = std::move(name);
  bannerPosition02 = bannerPos;
  bannerType02 = type;
}

void AdmobBanner::RequestNewBanner() {
  request(kFirst);
}
void AdmobBanner::RequestNewBanner02() {
  request(kSecond);
}
void AdmobBanner::ShowBanner() {
  show(kFirst);
}
void AdmobBanner::ShowBanner02() {
  show(kSecond);
}
void AdmobBanner::HideBanner() {
  hide(kFirst);
}
void AdmobBanner::HideBanner02() {
  hide(kSecond);
}
void AdmobBanner::DestroyAd1() {
  destroyView(kFirst);
}
void AdmobBanner::DestroyAd2() {
  destroyView(kSecond);
}
void AdmobBanner::LogResponseInfo1() {
  logResponse(kFirst);
}
void AdmobBanner::LogResponseInfo2() {
  logResponse(kSecond);
}

void AdmobBanner::DestroyBannerAdObject() {
  isBannerLoaded = false;
  isBannerShowing = false;
}

// Replaces the slot's view with a newly built one, which starts out hidden. Showing it is a
// separate call.
void AdmobBanner::request(const ViewSlot& s) {
  // The old view is destroyed first; otherwise the SDK could keep it on screen after the slot has
  // lost its pointer to it.
  destroyView(s);
  const int position = this->*s.position;
  // Position 3 selects kAnchors[2], BottomLeft. A value outside 1 to 6, such as the 0 the facade
  // returns without settings, leaves the previous anchor in place and keeps the index inside the
  // table.
  if (position >= 1 && position <= 6) this->*s.anchor = kAnchors[position - 1];
  using sdk::mobileads::AdSize;
  // The second view's simple banner is the fixed standard size, the first's the adaptive
  // full-width one; rectangles are the medium rectangle either way.
  const AdSize size = this->*s.type == BannerType::BannerRect ? AdSize::mediumRectangle()
                      : s.second                              ? AdSize::banner()
                                 : AdSize::currentOrientationAnchoredAdaptive(AdSize::kFullWidth);
  auto view = sdk::mobileads::BannerView::create(adsSdk().mobileAds(), this->*s.adId, size,
                                                 this->*s.anchor);
  // The handlers are attached before loadAd, so an event raised early in the load is not missed.
  attachEvents(s, *view);
  this->*s.view = view;
  engine::logInfo("Loading banner ad.");
  view->loadAd({});
  // Keeps the new banner off the screen while it loads, so it appears when show is called and not
  // whenever the network answers.
  view->hide();
}

void AdmobBanner::attachEvents(const ViewSlot& s, sdk::mobileads::BannerView& view) {
  // The callbacks can outlive the component, so they carry a Ref and resolve it when they run. The
  // slot can be held as a plain pointer for the reason given beside it.
  engine::Ref<AdmobBanner> self(this);
  const ViewSlot* slot = &s;  // kFirst or kSecond: static, so it outlives every callback
  view.onBannerAdLoaded = [self, slot] {
    // The Ref is resolved inside the deferred part, not before it, because the component could be
    // destroyed between the SDK's event and the next update.
    inNextUpdate([self, slot] {
      if (AdmobBanner* b = self.get()) {
        engine::logInfo("ADMOB {} Loaded", b->*slot->name);
        b->*slot->loaded = true;
        // The second argument tells the handler which of the two views has loaded, since both
        // report through the same component.
        if (AdmobHandler* h = b->admobHandler.get()) h->AfterBannerLoadCallback(b, slot->second);
      }
    });
  };
  // A failure clears both flags of this view and leaves the other view's flags alone. The handler
  // is not told.
  view.onBannerAdLoadFailed = [self, slot](const sdk::mobileads::AdError&) {
    inNextUpdate([self, slot] {
      if (AdmobBanner* b = self.get()) {
        b->*slot->loaded = false;
        b->*slot->showing = false;
      }
    });
  };
  // The amount is logged in the micros the SDK reports: 2500000 stands for 2.5 units of the
  // currency.
  view.onAdPaid = [](const sdk::mobileads::AdValue& v) {
    engine::logInfo("Banner view paid {} {}.", v.valueMicros, v.currencyCode);
  };
  view.onAdImpressionRecorded = [] { engine::logInfo("Banner view recorded an impression."); };
  view.onAdClicked = [] { engine::logInfo("Banner view was clicked."); };
  view.onAdFullScreenContentOpened = [] {
    engine::logInfo("Banner view full screen content opened.");
  };
  view.onAdFullScreenContentClosed = [self, slot] {
    inNextUpdate([self, slot] {
      if (AdmobBanner* b = self.get()) {
        engine::logInfo("ADMOB {} Closed", b->*slot->name);
        b->*slot->loaded = false;
        b->*slot->showing = false;
      }
    });
  };
}

// Without a view this returns before setting the flag, so a show call made ahead of the request is
// not remembered. The loaded flag is not consulted; the call goes to the view even while its ad is
// still loading.
void AdmobBanner::show(const ViewSlot& s) {
  auto& view = this->*s.view;
  if (!view) return;
  this->*s.showing = true;
  engine::logInfo("ADMOB {} called for showing!", this->*s.name);
  view->show();
}

// Mirrors show: with no view, the flag stays as it is. The view and its ad are kept, so a later
// show needs no new request.
void AdmobBanner::hide(const ViewSlot& s) {
  auto& view = this->*s.view;
  if (!view) return;
  this->*s.showing = false;
  view->hide();
  engine::logInfo("ADMOB {} called for hiding!", this->*s.name);
}

// Binds the member by reference, so the reset empties the slot itself and later show or hide calls
// return early. The loaded and showing flags are not changed here.
void AdmobBanner::destroyView(const ViewSlot& s) {
  auto& view = this->*s.view;
  if (!view) return;
  engine::logInfo("Destroying banner view.");
  view->destroy();
  view.reset();
}

void AdmobBanner::logResponse(const ViewSlot& s) {
  const auto& view = this->*s.view;
  if (!view) return;
  // The response can be absent even when a view exists, so it is tested before it is turned into
  // text.
  if (auto response = view->responseInfo()) engine::logInfo("{}", response->toString());
}

}  // namespace Zevrin
