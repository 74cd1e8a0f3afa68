#pragma once
// The banner placement of the simulated second ad network: one banner at a time, placed at
// the position set before its load. Hiding keeps it loaded unless asked to destroy it.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/videoads/video_ads_types.h"

namespace sdk::videoads {

namespace detail {
struct VideoState;
}

class Banner {
 public:
  explicit Banner(std::shared_ptr<detail::VideoState> sdk);
  ~Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  // Where the next loaded banner sits; initially bottom-center.
  void setPosition(BannerPosition position);
  void load(const std::string& placementId, BannerLoadOptions options);
  // Shows the loaded banner of that placement; without one nothing appears.
  void show(const std::string& placementId, BannerOptions options);
  void hide(bool destroy = false);

  bool isLoaded() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sdk::videoads
