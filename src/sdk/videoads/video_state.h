#pragma once
// Internal to the simulated second ad network: state shared by the SDK and its banner.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sdk/simdevice/sim_device.h"
#include "sdk/videoads/video_ads_types.h"

namespace sdk::videoads::detail {

enum class InitState { NotInitialized, Initializing, Initialized };

struct VideoState {
  VideoState(SimDevice& d, VideoAdsKnobs k) : device(d), knobs(std::move(k)) {}

  SimDevice& device;
  VideoAdsKnobs knobs;
  InitState init = InitState::NotInitialized;
  std::string gameId;
  bool testMode = false;
  std::vector<InitializationListener> waiting;  // every caller of a pending initialisation
  std::set<std::string> loaded;                 // full-screen placements ready to show

  const FormatKnobs& placementKnobs(const std::string& placementId) const {
    auto it = knobs.placements.find(placementId);
    return it == knobs.placements.end() ? knobs.placementDefaults : it->second;
  }
  void deliver(const FormatKnobs& k, std::function<void()> callback) {
    device.deliver(k.workerThreadCallbacks, std::move(callback));
  }
};

// Reads a knob's error code as one of the SDK's enumerations; unknown codes read as `fallback`.
template <typename E>
E errorAs(int code, E last, E fallback) {
  return code >= 0 && code <= static_cast<int>(last) ? static_cast<E>(code) : fallback;
}

}  // namespace sdk::videoads::detail
