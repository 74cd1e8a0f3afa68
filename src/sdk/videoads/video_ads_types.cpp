/*
 * Maps the ad network's enumerators to their printed names. The switches have no default, so a
 * compiler that checks them can point out an enumerator without a case. The results are string
 * literals, which stay valid for the whole run and must not be freed.
 */
#include "sdk/videoads/video_ads_types.h"

namespace sdk::videoads {

const char* toString(InitializationError error) {
  switch (error) {
    case InitializationError::Unknown:
      return "UNKNOWN";
    case InitializationError::InternalError:
      return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case InitializationError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
  }
  // Reached by a value outside the enumerators, such as 9 cast from an integer.
  return "UNKNOWN";
}

const char* toString(LoadError error) {
  switch (error) {
    case LoadError::Unknown:
      return "UNKNOWN";
    case LoadError::InitializeFailed:
      return "INITIALIZE_FAILED";
    case LoadError::InternalError:
      return "INTERNAL_ERROR";
    case LoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case LoadError::NoFill:
      return "NO_FILL";
    case LoadError::Timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

const char* toString(ShowError error) {
  switch (error) {
    case ShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case ShowError::NotReady:
      return "NOT_READY";
    case ShowError::VideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case ShowError::NoConnection:
      return "NO_CONNECTION";
    case ShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case ShowError::InternalError:
      return "INTERNAL_ERROR";
    case ShowError::Timeout:
      return "TIMEOUT";
  }
  // ShowError has no Unknown enumerator, so this text appears only for a value outside the
  // enumeration.
  return "UNKNOWN";
}

const char* toString(ShowCompletionState state) {
  switch (state) {
    case ShowCompletionState::Skipped:
      return "SKIPPED";
    case ShowCompletionState::Completed:
      return "COMPLETED";
    // VideoAds::show itself reports only Skipped or Completed.
    case ShowCompletionState::Unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

}  // namespace sdk::videoads
