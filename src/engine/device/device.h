#pragma once
// The device around the game: screen sleep, opening links, quitting, the busy indicator,
// application pause and focus, and which platform the game believes it runs on.
//
// Links: only http and https (web_url.h), started as the opener's single argument without
// a shell. Headless (the default, for tests and the headless runner) records the link
// instead of opening it; the window turns headless off.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

enum class Platform { Android, Ios, Desktop };
// Parses "android", "ios", "desktop"; false for anything else.
bool parsePlatform(std::string_view text, Platform& out);
const char* platformName(Platform platform);

enum class BusyStyle { Large, Small, InvertedLarge, InvertedSmall };

class Device final : public Service {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit Device(Runtime& runtime) : runtime_(runtime) {}

  // Seconds of no input before the screen dims, or kNeverSleep / kSystemSetting.
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

  // Opens a web link in the system browser (recorded when headless). False, logged, when
  // the link is refused or the opener cannot start.
  bool openUrl(std::string_view url);
  bool headless() const { return headless_; }
  void setHeadless(bool headless) { headless_ = headless; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // The program that opens links; "xdg-open" by default (looked up on PATH).
  void setUrlOpener(std::string program) { opener_ = std::move(program); }

  // Ends the game after the current frame.
  void quit() { runtime_.quit(); }

  // The platform's spinner while a scene loads; a finished load hides it.
  void setBusyStyle(BusyStyle style) { busyStyle_ = style; }
  BusyStyle busyStyle() const { return busyStyle_; }
  void startBusyIndicator() { busy_ = true; }
  void stopBusyIndicator() { busy_ = false; }
  bool busyIndicatorShown() const { return busy_; }
  void onSceneLoaded() override { busy_ = false; }

  // From the window: the game went to the background / came back, or lost / got focus.
  // Components hear only real changes (onAppPause / onAppFocus).
  void setPaused(bool paused);
  void setFocused(bool focused);
  bool paused() const { return paused_; }
  bool focused() const { return focused_; }

  Platform platform() const { return platform_; }
  void setPlatform(Platform platform) { platform_ = platform; }

 private:
  Runtime& runtime_;
  int sleepTimeout_ = kSystemSetting;
  bool headless_ = true;
  std::string opener_ = "xdg-open";
  std::vector<std::string> openedUrls_;
  BusyStyle busyStyle_ = BusyStyle::Large;
  bool busy_ = false;
  bool paused_ = false;
  bool focused_ = true;
  Platform platform_ = Platform::Android;
};

// The current runtime's device.
inline Device& device() { return Runtime::current().service<Device>(); }

// The device module's registration: platform and busy-style names for scenes and scripts.
void registerDeviceTypes();

}  // namespace engine
