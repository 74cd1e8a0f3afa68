/*
 * Turns an error, a response and the start-up result into one-line text; each call builds a new
 * string and changes no state.
 */
#include "sdk/mobileads/ad_types.h"

#include <fmt/format.h>

namespace sdk::mobileads {

std::string AdError::toString() const {
  return fmt::format("Code: {}, Message: {}, Domain: {}", code, message, domain);
}

std::string ResponseInfo::toString() const {
  return fmt::format("Response ID: {}, Adapter: {}, Ad unit: {}", responseId, adapterClassName,
                     adUnitId);
}

std::string InitializationStatus::toString() const {
  std::string out = "{";
  for (const auto& [name, status] : adapters) {
    // A length above 1 means an entry already follows the brace, so no comma leads the list;
    // without adapters the result is "{}".
    if (out.size() > 1) out += ", ";
    out += fmt::format("{}: {} ({} ms)", name,
                       status.state == AdapterStatus::State::Ready ? "Ready" : "NotReady",
                       status.latencyMillis);
  }
  return out + "}";
}

}  // namespace sdk::mobileads
