#pragma once
// The simulated second ad network's SDK: initialisation with a game id, full-screen
// placements loaded and shown through listeners, and one banner. Every listener call
// arrives on the main thread: during the device pump, or through its executor from a
// worker thread under the worker knob. Main thread only.
#include <memory>
#include <string>

#include "sdk/videoads/video_ads_types.h"
#include "sdk/videoads/video_banner.h"

namespace sdk {
class SimDevice;
}

namespace sdk::videoads {

namespace detail {
struct VideoState;
}

class VideoAds {
 public:
  // The device must outlive this SDK.
  explicit VideoAds(SimDevice& device, VideoAdsKnobs knobs = {});
  ~VideoAds();
  VideoAds(const VideoAds&) = delete;
  VideoAds& operator=(const VideoAds&) = delete;

  bool isInitialized() const;
  // Reports to `listener` after the initialisation latency. A call while another is
  // pending reports with it; a call once initialised reports success the next frame.
  void initialize(const std::string& gameId, bool testMode, InitializationListener listener);
  const std::string& gameId() const;
  bool testMode() const;

  // Loads a full-screen placement; loading it again while loaded simply reloads it.
  void load(const std::string& placementId, LoadListener listener);
  // Shows a loaded placement, which is then no longer loaded. Completion reports COMPLETED
  // when the user watched the video through, SKIPPED when they closed it earlier.
  void show(const std::string& placementId, ShowListener listener);

  Banner& banner() { return banner_; }

  // Test knobs; changes apply to requests made afterwards.
  VideoAdsKnobs& knobs();

 private:
  std::shared_ptr<detail::VideoState> state_;
  Banner banner_;
};

}  // namespace sdk::videoads
