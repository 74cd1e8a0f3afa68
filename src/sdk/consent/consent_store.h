#pragma once
// Keeps the consent platform's answer between runs in one small key=value file. The file
// carries a checksum; anything missing, unreadable or inconsistent reads as unknown, so a
// damaged file only means the user is asked again.
#include <string>

#include "sdk/consent/consent_types.h"

namespace sdk::consent {

struct StoredConsent {
  ConsentStatus status = ConsentStatus::Unknown;
  PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
};

class ConsentStore {
 public:
  static constexpr const char* kFileName = "consent_state.txt";

  // `dataDir` empty: nothing is read or written.
  explicit ConsentStore(std::string dataDir);

  StoredConsent read() const;
  // Replaces the file in one step (write aside, then rename); failures are logged.
  void write(const StoredConsent& consent) const;
  void erase() const;
  const std::string& path() const { return path_; }

  // The file's text for `consent`, and its parse; exposed for tests of damaged files.
  static std::string format(const StoredConsent& consent);
  static bool parse(const std::string& text, StoredConsent& out);

 private:
  std::string dataDir_;
  std::string path_;
};

}  // namespace sdk::consent
