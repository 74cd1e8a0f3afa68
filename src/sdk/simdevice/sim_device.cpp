/*
 * Drives timers, callbacks, banners, one full-screen slot and two dialog slots from a single
 * per-frame pump. What is on screen is kept twice: private records hold hooks and opening times,
 * while screen_ holds the plain copy that others read, and the methods that open, close or answer
 * change both together. Scripts and the automatic user go through the same close and answer
 * methods, so hooks see the same sequence either way. Hooks may call back into the device, so its
 * records are put in order before they run.
 */
#include "sdk/simdevice/sim_device.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "sdk/simdevice/guarded_call.h"

namespace sdk {

const char* toString(FullScreenKind kind) {
  switch (kind) {
    case FullScreenKind::Interstitial:
      return "interstitial";
    case FullScreenKind::Rewarded:
      return "rewarded";
    case FullScreenKind::RewardedInterstitial:
      return "rewarded interstitial";
    case FullScreenKind::AppOpen:
      return "app open";
    case FullScreenKind::LandingPage:
      return "landing page";
    case FullScreenKind::Video:
      return "video";
  }
  return "unknown";
}

SimDevice::SimDevice(SimClock::TimeSource realSeconds, SimDeviceConfig config)
    : clock_(std::move(realSeconds)), user_(config.user), metrics_(config.screen) {}

SimDevice::~SimDevice() {
  // Joining comes first, because a worker still running could post after the queue was emptied,
  // and destroying a joinable std::thread ends the program.
  waitForWorkers();
  // Work still queued may own ad objects whose release takes their banner off the screen
  // and cancels their timers: drop it now, while the screen and the timer lists exist
  // (the executor is declared before them and would otherwise outlive them). Releasing
  // may queue more, so repeat; the bound only guards against work that requeues itself.
  constexpr int kDiscardRounds = 16;
  for (int round = 0; round < kDiscardRounds; ++round) {
    if (executor_.discard() == 0) break;
  }
}

void SimDevice::pump() {
  // A nested pump would advance the clock and drain and fire timers in the middle of the outer
  // pass.
  if (pumping_) {
    engine::logWarning("sdk sim: pump called from inside a pump; ignored");
    return;
  }
  // Workers of the last frame have surely posted by now; joining makes that certain, so a
  // worker callback always lands exactly one frame after it was raised.
  waitForWorkers();
  // Time moves before any work runs, so everything in this pump sees the same now() and frame().
  clock_.advance();
  pumping_ = true;
  executor_.drain();
  fireTimers();
  lookAtScreen();
  pumping_ = false;
}

void SimDevice::waitForWorkers() {
  // Joining the newest worker is enough, since it has joined its predecessor before posting, and
  // so on down the chain.
  if (lastWorker_.joinable()) lastWorker_.join();
}

// A negative delay counts as 0, and even 0 waits for the next pump: scheduled in frame 7, the
// timer gets minFrame 8. This keeps a timer that reschedules itself from looping within one frame.
SimDevice::TimerId SimDevice::schedule(double delaySeconds, std::function<void()> action) {
  Timer timer;
  timer.id = ++lastTimer_;
  timer.due = now() + std::max(0.0, delaySeconds);
  timer.minFrame = frame() + 1;
  timer.action = std::move(action);
  timers_.push_back(std::move(timer));
  return lastTimer_;
}

// Timers are only marked, not erased, because this may be called from a timer action while
// fireTimers walks firing_. An id that is unknown or has already run changes nothing.
void SimDevice::cancel(TimerId id) {
  for (auto* list : {&timers_, &firing_}) {
    for (auto& t : *list) {
      if (t.id == id) t.done = true;
    }
  }
}

// Due timers move to firing_ before any runs, so actions can schedule into timers_ without
// disturbing the loop; what they add waits for a later frame.
void SimDevice::fireTimers() {
  const double t = now();
  const std::uint64_t f = frame();
  for (auto& timer : timers_) {
    if (!timer.done && timer.minFrame <= f && timer.due <= t) {
      // The move comes before the mark: the entry in firing_ must keep done == false, while the
      // emptied one left behind is erased below.
      firing_.push_back(std::move(timer));
      timer.done = true;
    }
  }
  std::erase_if(timers_, [](const Timer& timer) { return timer.done; });
  // Earlier deadlines first; equal deadlines in request order.
  std::sort(firing_.begin(), firing_.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
  for (std::size_t i = 0; i < firing_.size(); ++i) {
    if (firing_[i].done) continue;  // cancelled by an earlier timer of this batch
    firing_[i].done = true;
    // Taken into a local so that whatever the action owns is released right after it runs, not at
    // the end of the batch.
    auto action = std::move(firing_[i].action);
    guardedCall("sdk timer", action);
  }
  firing_.clear();
}

// The worker choice is checked first, so such a callback waits for the executor even when raised
// during a pump.
void SimDevice::deliver(bool onWorker, std::function<void()> callback) {
  if (!callback) return;
  if (onWorker) {
    // Each worker first waits for the one before it, so callbacks keep the order in which
    // they were raised even though every one really arrives from another thread.
    std::thread previous = std::move(lastWorker_);
    lastWorker_ =
        std::thread([this, previous = std::move(previous), cb = std::move(callback)]() mutable {
          if (previous.joinable()) previous.join();
          executor_.post(std::move(cb));
        });
  } else if (pumping_) {
    // This runs before deliver returns, so the caller must have finished updating its own state.
    guardedCall("sdk callback", callback);
  } else {
    executor_.post(std::move(callback));
  }
}

// An update keeps the banner's place in the order and replaces its click hook too, even with an
// empty one. Both vectors must change at the same index, since clickBanner pairs them by position.
void SimDevice::putBanner(const VisibleBanner& banner, std::function<void()> onClick) {
  for (std::size_t i = 0; i < screen_.banners.size(); ++i) {
    if (screen_.banners[i].id == banner.id) {
      screen_.banners[i] = banner;
      bannerClicks_[i] = std::move(onClick);
      return;
    }
  }
  screen_.banners.push_back(banner);
  bannerClicks_.push_back(std::move(onClick));
}

void SimDevice::removeBanner(std::uint64_t id) {
  for (std::size_t i = 0; i < screen_.banners.size(); ++i) {
    if (screen_.banners[i].id == id) {
      screen_.banners.erase(screen_.banners.begin() + static_cast<std::ptrdiff_t>(i));
      bannerClicks_.erase(bannerClicks_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// True means the banner exists, whether or not it has a click hook.
bool SimDevice::clickBanner(std::uint64_t bannerId) {
  for (std::size_t i = 0; i < screen_.banners.size(); ++i) {
    if (screen_.banners[i].id == bannerId) {
      auto click = bannerClicks_[i];  // the hook may change the banner list
      if (click) guardedCall("banner click", click);
      return true;
    }
  }
  return false;
}

bool SimDevice::openFullScreen(FullScreenSpec screenSpec, FullScreenHooks hooks) {
  if (fullScreen_) return false;
  fullScreen_ = FullScreen{now(), screenSpec.watchSeconds, false, std::move(hooks)};
  // The serial tells this ad from a later one in the same slot; lookAtScreen relies on it.
  ++fullScreenSerial_;
  ShownFullScreenAd view;
  view.kind = screenSpec.kind;
  view.network = std::move(screenSpec.network);
  view.adUnitId = std::move(screenSpec.adUnitId);
  view.testAd = screenSpec.testAd;
  view.remainingSeconds = -1;
  const double close = closeTime(*fullScreen_);
  if (close < std::numeric_limits<double>::infinity()) view.remainingSeconds = close;
  view.watchRemainingSeconds = screenSpec.watchSeconds > 0 ? screenSpec.watchSeconds : -1;
  screen_.fullScreen = std::move(view);
  return true;
}

// The result counts seconds from opening, not clock time, and infinity means that only a script
// closes the ad. With a 12-second close time and 10 seconds to watch, a user who leaves early
// closes at min(12, 10 * 0.5) = 5.
double SimDevice::closeTime(const FullScreen& fs) const {
  double close = std::numeric_limits<double>::infinity();
  if (user_.autoCloseFullScreen) close = std::max(0.0, user_.fullScreenSeconds);
  if (user_.leavesBeforeReward && fs.watchSeconds > 0 && !fs.watched) {
    close = std::min(close, fs.watchSeconds * 0.5);
  }
  return close;
}

bool SimDevice::closeFullScreenAd() {
  if (!fullScreen_) return false;
  // The hook is moved out and both records are cleared before it runs, so it can open the next ad
  // from inside the call.
  auto onClose = std::move(fullScreen_->hooks.onClose);
  fullScreen_.reset();
  screen_.fullScreen.reset();
  if (onClose) guardedCall("full-screen close", onClose);
  return true;
}

bool SimDevice::clickFullScreenAd() {
  if (!fullScreen_) return false;
  // Copied because the hook may close the ad, which would destroy the function while it runs. A
  // click alone leaves the ad open.
  auto click = fullScreen_->hooks.onClick;
  if (click) guardedCall("full-screen click", click);
  return true;
}

bool SimDevice::openDialog(DialogSlot slot, std::string title, std::function<void(bool)> onAnswer) {
  // The enum's value is the array index, so a new slot needs a larger array and a branch in
  // dialogView.
  auto& dialog = dialogs_[static_cast<std::size_t>(slot)];
  if (dialog) return false;
  dialog = Dialog{now(), std::move(onAnswer)};
  OpenDialog view;
  view.title = std::move(title);
  view.remainingSeconds = user_.autoAnswerDialogs ? std::max(0.0, user_.dialogSeconds) : -1;
  dialogView(slot) = std::move(view);
  return true;
}

std::optional<OpenDialog>& SimDevice::dialogView(DialogSlot slot) {
  return slot == DialogSlot::ConsentForm ? screen_.consentForm : screen_.reviewPrompt;
}

bool SimDevice::answerDialog(DialogSlot slot, bool accept) {
  auto& dialog = dialogs_[static_cast<std::size_t>(slot)];
  if (!dialog) return false;
  auto onAnswer = std::move(dialog->onAnswer);
  // The slot is freed before the hook runs, so the hook may open the same dialog again.
  dialog.reset();
  dialogView(slot).reset();
  if (onAnswer) guardedCall("dialog answer", onAnswer, accept);
  return true;
}

bool SimDevice::answerConsent(bool accept) {
  return answerDialog(DialogSlot::ConsentForm, accept);
}

bool SimDevice::answerReview() {
  return answerDialog(DialogSlot::ReviewPrompt, true);
}

void SimDevice::lookAtScreen() {
  if (fullScreen_) {
    FullScreen& fs = *fullScreen_;
    const double elapsed = now() - fs.openedAt;
    const double close = closeTime(fs);
    // One long frame can pass both limits. With closing at 5 and watching at 10, an elapsed 11
    // closes without a reward; with closing at 12, it gives the reward and leaves the ad open.
    const bool closeNow = elapsed >= close;
    // A user who leaves before the watch time is up never sees the reward.
    if (fs.watchSeconds > 0 && !fs.watched && elapsed >= fs.watchSeconds &&
        !(closeNow && close < fs.watchSeconds)) {
      // Set before the hook so that the reward is raised at most once per ad.
      fs.watched = true;
      auto watched = fs.hooks.onWatched;
      const std::uint64_t serial = fullScreenSerial_;
      if (watched) guardedCall("full-screen watched", watched);
      // Game code answering the reward may already have closed or replaced the ad.
      if (!fullScreen_ || serial != fullScreenSerial_) return lookAtDialogs();
    }
    if (closeNow) {
      closeFullScreenAd();
    } else if (screen_.fullScreen) {
      ShownFullScreenAd& view = *screen_.fullScreen;
      view.elapsedSeconds = elapsed;
      // Computed again because watched may have changed, and the hook may have edited the user
      // policy.
      const double closeAgain = closeTime(fs);
      view.remainingSeconds = closeAgain < std::numeric_limits<double>::infinity()
                                  ? std::max(0.0, closeAgain - elapsed)
                                  : -1;
      view.watchRemainingSeconds =
          fs.watchSeconds > 0 && !fs.watched ? std::max(0.0, fs.watchSeconds - elapsed) : -1;
    }
  }
  lookAtDialogs();
}

void SimDevice::lookAtDialogs() {
  for (DialogSlot slot : {DialogSlot::ConsentForm, DialogSlot::ReviewPrompt}) {
    auto& dialog = dialogs_[static_cast<std::size_t>(slot)];
    if (!dialog) continue;
    const double elapsed = now() - dialog->openedAt;
    if (user_.autoAnswerDialogs && elapsed >= user_.dialogSeconds) {
      // The answer empties the slot and its hook may refill it, so nothing may use the old timings
      // afterwards; a reopened dialog is looked at in the next pump.
      answerDialog(slot, slot == DialogSlot::ConsentForm ? user_.acceptsConsent : true);
      continue;
    }
    if (auto& view = dialogView(slot)) {
      view->elapsedSeconds = elapsed;
      view->remainingSeconds =
          user_.autoAnswerDialogs ? std::max(0.0, user_.dialogSeconds - elapsed) : -1;
    }
  }
}

}  // namespace sdk
