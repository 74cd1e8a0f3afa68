#pragma once
// What the simulated SDKs currently have on the device's screen, for the renderer to draw
// and for scripts to read before they answer. Sizes are density-independent pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct ScreenAnchor {
  enum class Vertical { Top, Bottom };
  enum class Horizontal { Left, Center, Right };
  Vertical vertical = Vertical::Top;
  Horizontal horizontal = Horizontal::Center;
};

enum class FullScreenKind {
  Interstitial,
  Rewarded,
  RewardedInterstitial,
  AppOpen,
  LandingPage,  // the page a clicked banner opens
  Video,        // the second network's placements
};

const char* toString(FullScreenKind kind);

struct VisibleBanner {
  std::uint64_t id = 0;  // pass to SimDevice::clickBanner
  std::string network;   // "mobileads" or "videoads"
  std::string adUnitId;
  int widthDp = 0;
  int heightDp = 0;
  ScreenAnchor anchor;
  bool hasAd = false;   // false while the view is still empty (loading or failed)
  bool testAd = false;  // draw the network's "Test Ad" label
};

struct ShownFullScreenAd {
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string network;
  std::string adUnitId;
  bool testAd = false;
  double elapsedSeconds = 0;
  double remainingSeconds = -1;       // until the automatic user closes it; < 0: waits for a script
  double watchRemainingSeconds = -1;  // until the reward / completion; < 0: none pending
};

struct OpenDialog {
  std::string title;
  double elapsedSeconds = 0;
  double remainingSeconds = -1;  // until the automatic user answers; < 0: waits for a script
};

struct ScreenView {
  std::optional<ShownFullScreenAd> fullScreen;
  std::vector<VisibleBanner> banners;  // in the order they were shown
  std::optional<OpenDialog> consentForm;
  std::optional<OpenDialog> reviewPrompt;
};

}  // namespace sdk
