#pragma once
// How the simulated person in front of the device answers what the SDKs put on screen.
// Headless runs need an answer to every full-screen ad and dialog; a script can instead
// turn the automatic answers off and answer through SimDevice itself.

namespace sdk {

struct UserPolicy {
  // Full-screen ads: close each one this many seconds after it opened.
  bool autoCloseFullScreen = true;
  double fullScreenSeconds = 3.0;
  // Closes every ad that pays or completes on watching at half its watch time, so
  // rewarded ads earn nothing and videos end skipped.
  bool leavesBeforeReward = false;

  // Dialogs (consent form, review prompt): answer each one after this many seconds.
  bool autoAnswerDialogs = true;
  double dialogSeconds = 1.0;
  // The automatic answer to a consent form.
  bool acceptsConsent = true;
};

}  // namespace sdk
