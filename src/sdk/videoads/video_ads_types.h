#pragma once
// Enumerations, listeners and knobs of the simulated second ad network. Listeners are
// plain callback sets so that a caller can guard them against its own destruction.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/simdevice/sim_knobs.h"

namespace sdk::videoads {

enum class InitializationError {
  Unknown = 0,
  InternalError = 1,
  InvalidArgument = 2,
  AdBlockerDetected = 3
};
enum class LoadError {
  Unknown = 0,
  InitializeFailed = 1,
  InternalError = 2,
  InvalidArgument = 3,
  NoFill = 4,
  Timeout = 5
};
enum class ShowError {
  NotInitialized = 0,
  NotReady = 1,
  VideoPlayerError = 2,
  InvalidArgument = 3,
  NoConnection = 4,
  AlreadyShowing = 5,
  InternalError = 6,
  Timeout = 7,
};
enum class ShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

// The enumerators' names as the SDK prints them, e.g. "NO_FILL".
const char* toString(InitializationError error);
const char* toString(LoadError error);
const char* toString(ShowError error);
const char* toString(ShowCompletionState state);

// Banner positions, numbered as the SDK numbers them.
enum class BannerPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  BottomLeft = 3,
  BottomCenter = 4,
  BottomRight = 5
};

struct InitializationListener {
  std::function<void()> onInitializationComplete;
  std::function<void(InitializationError, const std::string& message)> onInitializationFailed;
};

struct LoadListener {
  std::function<void(const std::string& placementId)> onAdLoaded;
  std::function<void(const std::string& placementId, LoadError, const std::string& message)>
      onFailedToLoad;
};

struct ShowListener {
  std::function<void(const std::string& placementId, ShowError, const std::string& message)>
      onShowFailure;
  std::function<void(const std::string& placementId)> onShowStart;
  std::function<void(const std::string& placementId)> onShowClick;
  std::function<void(const std::string& placementId, ShowCompletionState)> onShowComplete;
};

struct BannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
  std::function<void()> clickCallback;
  std::function<void()> hideCallback;
  std::function<void()> showCallback;
};

struct VideoAdsKnobs {
  double initLatencySeconds = 0.25;
  std::optional<SimError> initError;  // code: an InitializationError value
  bool initWorkerThread = false;
  // Full-screen placements not listed in `placements` (a listed placement uses its own
  // entry whole). Error codes are LoadError and ShowError values; watchSeconds is the
  // video length that counts as completed.
  FormatKnobs placementDefaults;
  std::map<std::string, FormatKnobs> placements;
  FormatKnobs banner;
};

}  // namespace sdk::videoads
