#pragma once
// The simulated phone the stand-in SDKs run on: one clock, the main-thread executor, the
// screen the ads appear on and the person who answers them. The engine calls pump() once
// per frame on the main thread; nothing in any simulated SDK moves between two pumps.
//
// Within one pump: worker threads from the last frame are joined, the clock is sampled,
// actions queued before this pump run, due SDK timers fire, and then the user looks at the
// screen (closes ads, earns rewards, answers dialogs). Callbacks raised while pumping on
// the main-thread path run at once; everything else goes through the executor.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/simdevice/main_thread_executor.h"
#include "sdk/simdevice/screen_view.h"
#include "sdk/simdevice/sim_clock.h"
#include "sdk/simdevice/user_policy.h"

namespace sdk {

struct ScreenMetrics {
  int widthDp = 915;  // a landscape phone
  int heightDp = 412;
};

struct SimDeviceConfig {
  UserPolicy user;
  ScreenMetrics screen;
};

// What an SDK puts in the full-screen slot, and how the device reports back to it.
struct FullScreenSpec {
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string network;
  std::string adUnitId;
  double watchSeconds = 0;  // > 0: onWatched fires once the user has watched this long
  bool testAd = false;
};

struct FullScreenHooks {
  std::function<void()> onWatched;
  std::function<void()> onClick;
  std::function<void()> onClose;  // the slot is already free when this runs
};

enum class DialogSlot { ConsentForm, ReviewPrompt };

class SimDevice {
 public:
  explicit SimDevice(SimClock::TimeSource realSeconds, SimDeviceConfig config = {});
  ~SimDevice();
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  // Advances the simulation by one frame; main thread, once per frame.
  void pump();

  double now() const { return clock_.now(); }             // real seconds at the last pump
  std::uint64_t frame() const { return clock_.frame(); }  // pumps so far
  MainThreadExecutor& executor() { return executor_; }
  UserPolicy& user() { return user_; }
  const ScreenMetrics& metrics() const { return metrics_; }
  const ScreenView& screen() const { return screen_; }

  // Script answers, main thread. Each returns false when there was nothing to answer.
  bool closeFullScreenAd();
  bool clickFullScreenAd();
  bool clickBanner(std::uint64_t bannerId);
  bool answerConsent(bool accept);
  bool answerReview();

  // Test hook: blocks until every worker thread has handed its callback to the executor.
  void waitForWorkers();

  // ---- For the simulated SDKs (main thread) ----
  using TimerId = std::uint64_t;
  // Runs `action` in the first pump after this frame in which `delaySeconds` have passed.
  TimerId schedule(double delaySeconds, std::function<void()> action);
  void cancel(TimerId id);
  // Hands a callback to game code: from a worker thread through the executor, or on the
  // main thread — at once while pumping, else at the next pump.
  void deliver(bool onWorker, std::function<void()> callback);
  // A fresh id for banners and ad objects.
  std::uint64_t newId() { return ++lastId_; }

  // Adds the banner to the screen, or updates it when its id is already there.
  void putBanner(const VisibleBanner& banner, std::function<void()> onClick);
  void removeBanner(std::uint64_t id);

  bool fullScreenBusy() const { return fullScreen_.has_value(); }
  // False when another full-screen ad already holds the screen.
  bool openFullScreen(FullScreenSpec screenSpec, FullScreenHooks hooks);

  // False when that dialog is already open.
  bool openDialog(DialogSlot slot, std::string title, std::function<void(bool accept)> onAnswer);

 private:
  struct Timer {
    TimerId id = 0;
    double due = 0;
    std::uint64_t minFrame = 0;
    bool done = false;
    std::function<void()> action;
  };
  struct FullScreen {
    double openedAt = 0;
    double watchSeconds = 0;
    bool watched = false;
    FullScreenHooks hooks;
  };
  struct Dialog {
    double openedAt = 0;
    std::function<void(bool)> onAnswer;
  };

  void fireTimers();
  void lookAtScreen();
  void lookAtDialogs();
  double closeTime(const FullScreen& fs) const;
  bool answerDialog(DialogSlot slot, bool accept);
  std::optional<OpenDialog>& dialogView(DialogSlot slot);

  SimClock clock_;
  UserPolicy user_;
  ScreenMetrics metrics_;
  MainThreadExecutor executor_;
  ScreenView screen_;
  std::vector<std::function<void()>> bannerClicks_;  // parallel to screen_.banners
  std::optional<FullScreen> fullScreen_;
  std::array<std::optional<Dialog>, 2> dialogs_;
  std::vector<Timer> timers_;
  std::vector<Timer> firing_;
  std::thread lastWorker_;  // the newest worker; each one joins its predecessor
  TimerId lastTimer_ = 0;
  std::uint64_t fullScreenSerial_ = 0;
  std::uint64_t lastId_ = 0;
  bool pumping_ = false;
};

}  // namespace sdk
