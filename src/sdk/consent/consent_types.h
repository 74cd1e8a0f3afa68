#pragma once
// Data of the simulated consent platform: states, request parameters, errors and knobs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/simdevice/sim_knobs.h"

namespace sdk::consent {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

// Where the platform pretends the device is; Disabled leaves it to the knobs.
enum class DebugGeography { Disabled = 0, Eea = 1, NotEea = 2 };

struct DebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct RequestParameters {
  bool tagForUnderAgeOfConsent = false;  // recorded; the simulation asks everyone alike
  DebugSettings debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
};

namespace form_error_code {
inline constexpr int kInternal = 1;
inline constexpr int kNotUpdated = 2;   // no successful update yet in this run
inline constexpr int kNotRequired = 3;  // privacy options asked for where none are needed
inline constexpr int kAlreadyShowing = 4;
}  // namespace form_error_code

// Receives the error, or nothing on success.
using FormCallback = std::function<void(const std::optional<FormError>& error)>;

struct ConsentKnobs {
  bool consentRequired = true;  // the user lives where consent must be asked
  double updateLatencySeconds = 0.3;
  std::optional<SimError> updateError;
  double formLoadSeconds = 0.2;       // from the form request to the form on screen
  std::optional<SimError> formError;  // loading the form fails with this
  bool workerThreadCallbacks = false;
};

}  // namespace sdk::consent
