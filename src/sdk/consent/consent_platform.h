#pragma once
// The simulated consent platform: consent information that survives restarts, its update,
// and the consent and privacy-options forms, which the device's user answers. Declining
// leaves consent required, so ads may not be requested. Main thread only; every callback
// arrives on a later frame on the main thread.
#include <memory>
#include <string>

#include "sdk/consent/consent_types.h"

namespace sdk {
class SimDevice;
}

namespace sdk::consent {

class ConsentPlatform {
 public:
  // Reads the consent kept in `dataDir` ("" keeps it in memory only). The device must
  // outlive the platform.
  ConsentPlatform(SimDevice& device, std::string dataDir, ConsentKnobs knobs = {});
  ~ConsentPlatform();
  ConsentPlatform(const ConsentPlatform&) = delete;
  ConsentPlatform& operator=(const ConsentPlatform&) = delete;

  ConsentStatus consentStatus() const;
  // True when consent is obtained or not required.
  bool canRequestAds() const;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const;

  // Finds out, after the update latency, whether consent is required where the user is.
  void update(const RequestParameters& parameters, FormCallback done);
  // Forgets the stored consent, here and on disk.
  void reset();

  // Shows the consent form when consent is required and not yet given; `dismissed` runs
  // once the user has answered, or at once (next frame) when no form is needed.
  void loadAndShowConsentFormIfRequired(FormCallback dismissed);
  // Shows the form again where privacy options are required; an error elsewhere.
  void showPrivacyOptionsForm(FormCallback dismissed);

  // The parameters of the last update, for tests.
  const RequestParameters& lastRequestParameters() const;
  ConsentKnobs& knobs();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sdk::consent
