#pragma once
// Gathers the user's ad consent through the consent platform before the AdMob SDK
// starts. Holds no state: the platform keeps the consent between runs.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace Zevrin {

// Receives the error text, or nothing on success.
using ConsentCompletion = std::function<void(const std::optional<std::string>& error)>;

class GoogleMobileAdsConsentControllerSS : public engine::Component {
 public:
  // Consent is obtained or not required.
  bool CanRequestAds() const;
  // Updates the consent information and shows the consent form when one is required.
  void GatherConsent(ConsentCompletion onComplete);
  // Shows the form again where the platform requires one (privacy-settings button).
  void ShowPrivacyOptionsForm(ConsentCompletion onComplete);
  void ResetConsentInformation();

  static void describe(engine::Describe<GoogleMobileAdsConsentControllerSS>& d);

 private:
  // Every completion passes through here as well; it shows nothing.
  void UpdateErrorPopup(const std::string& message);
  void UpdatePrivacyButton();
  void showPrivacyOptionsFromButton();
  // onComplete followed by UpdateErrorPopup.
  ConsentCompletion withPopup(ConsentCompletion onComplete);
};

}  // namespace Zevrin
