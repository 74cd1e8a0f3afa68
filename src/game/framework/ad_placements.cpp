/*
 * Forwards each placement call to whichever facade is in force, through one shared helper. An
 * installed lookup takes precedence over the running game's facade, which is wrapped in an adapter
 * for the length of the call.
 */
#include "game/framework/ad_placements.h"

#include "engine/core/log.h"
#include "game/framework/ad_facade_call.h"

namespace game::ads {
namespace {

std::function<Facade*()>& lookup() {
  static std::function<Facade*()> l;
  return l;
}

// The game's facade behind the placement interface the hunting panels use.
class LiveFacade final : public Facade {
 public:
  // Keeps a reference without owning the facade, so an adapter must not outlive the call it was
  // made for.
  explicit LiveFacade(game::AdFacade& f) : f_(f) {}
  void ShowBanner() override { f_.ShowBanner(); }
  void HideBanner() override { f_.HideBanner(); }
  void ShowBanner02() override { f_.ShowBanner02(); }
  void HideBanner02() override { f_.HideBanner02(); }
  void HideAdmobBannerRectangle() override { f_.HideAdmobBannerRectangle(); }
  void RequestInterstitial() override { f_.RequestInterstitial(); }
  void ExecuteSequence_Interstitial(int n) override { f_.ExecuteSequence_Interstitial(n); }
  void ExecuteSequence_Rewarded(int n) override { f_.ExecuteSequence_Rewarded(n); }
  bool ShowAdsForTimeCheck() override { return f_.ShowAdsForTimeCheck(); }

 private:
  game::AdFacade& f_;
};

// Runs the given callable at most once and before returning. The call name serves only for the
// error line.
template <typename Call>
void withFacade(const char* call, Call&& use) {
  if (lookup()) {
    Facade* f = lookup()();
    // An installed lookup that finds nothing ends the call here; it does not fall back to the
    // running game's facade.
    if (!f)
      engine::logError("AdManager missing: {}", call);
    else
      use(*f);
    return;
  }
  // adFacade does its own logging, so a null result needs no second message. It also returns null
  // silently while the runtime is tearing down.
  if (game::AdFacade* live = game::adFacade(call)) {
    LiveFacade f(*live);
    use(f);
  }
}

}  // namespace

void setFacadeLookup(std::function<Facade*()> l) {
  lookup() = std::move(l);
}

void ShowBanner() {
  withFacade("ShowBanner", [](Facade& f) { f.ShowBanner(); });
}
void HideBanner() {
  withFacade("HideBanner", [](Facade& f) { f.HideBanner(); });
}
void ShowBanner02() {
  withFacade("ShowBanner02", [](Facade& f) { f.ShowBanner02(); });
}
void HideBanner02() {
  withFacade("HideBanner02", [](Facade& f) { f.HideBanner02(); });
}
void HideAdmobBannerRectangle() {
  withFacade("HideAdmobBannerRectangle", [](Facade& f) { f.HideAdmobBannerRectangle(); });
}
void RequestInterstitial() {
  withFacade("RequestInterstitial", [](Facade& f) { f.RequestInterstitial(); });
}
void ExecuteSequence_Interstitial(int sequenceNo) {
  withFacade("ExecuteSequence_Interstitial",
             [sequenceNo](Facade& f) { f.ExecuteSequence_Interstitial(sequenceNo); });
}
void ExecuteSequence_Rewarded(int sequenceNo) {
  withFacade("ExecuteSequence_Rewarded",
             [sequenceNo](Facade& f) { f.ExecuteSequence_Rewarded(sequenceNo); });
}
bool ShowAdsForTimeCheck() {
  // Stays false when no facade is found. Capturing it by reference works because withFacade runs
  // the lambda before it returns.
  bool due = false;
  withFacade("ShowAdsForTimeCheck", [&due](Facade& f) { due = f.ShowAdsForTimeCheck(); });
  return due;
}

}  // namespace game::ads
