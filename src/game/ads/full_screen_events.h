#pragma once
// The event lines every AdMob full-screen slot logs, with the few reactions a slot adds.
// Each line starts with the format's name: "<Format> paid {0} {1}.", "... recorded an
// impression.", "... was clicked.", "... full screen content opened.", "... closed." and
// the error "... failed to open full screen content with error : <text>".
#include <functional>
#include <string>

namespace sdk::mobileads {
class FullScreenAd;
}

namespace Zevrin {

struct FullScreenReactions {
  std::function<void()> impression{};
  std::function<void()> opened{};
  std::function<void()> closed{};
  std::function<void()> failed{};
};

// Subscribes to every event of `ad`; each reaction runs after its event's log line.
void attachFullScreenEvents(sdk::mobileads::FullScreenAd& ad, std::string format,
                            FullScreenReactions reactions = {});

// Runs `work` in the next frame update on the main thread (the SDK's executor).
void inNextUpdate(std::function<void()> work);

}  // namespace Zevrin
