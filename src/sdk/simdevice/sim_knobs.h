#pragma once
// Test knobs shared by the simulated ad networks: how one ad format behaves. Plain data
// so that the defaults can be read from the game's configuration files.
#include <optional>
#include <string>

namespace sdk {

// An error an SDK reports: its code and its text.
struct SimError {
  int code = 0;
  std::string message;
};

struct FormatKnobs {
  bool fill = true;                    // false: every load reports no fill
  double loadLatencySeconds = 0.5;     // real seconds from a load request to its result
  std::optional<SimError> loadError;   // set: every load fails with this error
  std::optional<SimError> showError;   // set: every show fails with this error
  bool emptyLoadResult = false;        // a load completes with neither ad nor error
  double watchSeconds = 2.0;           // watching that earns the reward / completes a video
  bool duplicateReward = false;        // the reward (or video completion) is raised twice
  bool workerThreadCallbacks = false;  // callbacks come from a worker thread via the executor
};

}  // namespace sdk
