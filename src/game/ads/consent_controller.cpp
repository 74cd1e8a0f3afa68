/*
 * Drives the consent platform's update and form steps and gives the caller the outcome as an
 * optional error text, where no value means no error. Completions are wrapped by withPopup, which
 * runs the caller's function first and the controller's own update after it. Consent itself is
 * kept by the platform service, which these methods ask each time.
 */
#include "game/ads/consent_controller.h"

#include "engine/core/log.h"
#include "game/ads/ads_sdk.h"
#include "sdk/consent/consent_platform.h"

namespace Zevrin {
namespace {

// An error with an empty message still gives a value, so it stays distinct from no error.
std::optional<std::string> messageOf(const std::optional<sdk::consent::FormError>& error) {
  if (!error) return std::nullopt;
  return error->message;
}

}  // namespace

void GoogleMobileAdsConsentControllerSS::describe(
    engine::Describe<GoogleMobileAdsConsentControllerSS>& d) {
  using C = GoogleMobileAdsConsentControllerSS;
  // Bound to the wrapper without arguments, because the method of that name takes a completion.
  d.method("ShowPrivacyOptionsForm", &C::showPrivacyOptionsFromButton)
      .method("ResetConsentInformation", &C::ResetConsentInformation);
}

bool GoogleMobileAdsConsentControllerSS::CanRequestAds() const {
  return adsSdk().consent().canRequestAds();
}

ConsentCompletion GoogleMobileAdsConsentControllerSS::withPopup(ConsentCompletion onComplete) {
  // The controller may be gone when the platform answers; the caller's completion still runs and
  // only the popup step is skipped.
  engine::Ref<GoogleMobileAdsConsentControllerSS> self(this);
  return [self, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
    // The button path passes an empty function, and calling one would throw.
    if (onComplete) onComplete(error);
    if (auto* c = self.get()) c->UpdateErrorPopup(error.value_or(""));
  };
}

void GoogleMobileAdsConsentControllerSS::GatherConsent(ConsentCompletion onComplete) {
  engine::logInfo("Gathering consent.");
  sdk::consent::RequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  ConsentCompletion done = withPopup(std::move(onComplete));
  adsSdk().consent().update(parameters,
                            [done](const std::optional<sdk::consent::FormError>& error) {
                              // Each path calls done once: on a failed update, when ads may
                              // already be requested, or after the form step. The returns keep the
                              // later steps from running too.
                              if (error) return done(error->message);
                              if (adsSdk().consent().canRequestAds()) return done(std::nullopt);
                              adsSdk().consent().loadAndShowConsentFormIfRequired(
                                  [done](const std::optional<sdk::consent::FormError>& formError) {
                                    done(messageOf(formError));
                                  });
                            });
}

void GoogleMobileAdsConsentControllerSS::ShowPrivacyOptionsForm(ConsentCompletion onComplete) {
  engine::logInfo("Showing privacy options form.");
  ConsentCompletion done = withPopup(std::move(onComplete));
  // Goes straight to the form without the update() that GatherConsent makes first, so it relies on
  // the state the platform already has.
  adsSdk().consent().loadAndShowConsentFormIfRequired(
      [done](const std::optional<sdk::consent::FormError>& error) { done(messageOf(error)); });
}

void GoogleMobileAdsConsentControllerSS::showPrivacyOptionsFromButton() {
  ShowPrivacyOptionsForm({});
}

void GoogleMobileAdsConsentControllerSS::ResetConsentInformation() {
  adsSdk().consent().reset();
}

void GoogleMobileAdsConsentControllerSS::UpdateErrorPopup(const std::string&) {
  UpdatePrivacyButton();
}

void GoogleMobileAdsConsentControllerSS::UpdatePrivacyButton() {}

}  // namespace Zevrin
