/*
 * Decides whether a link is opened, recorded or refused, passes pause and focus changes on to the
 * runtime, and maps platforms to their text names. A link goes through isWebUrl first, then either
 * straight into the record when headless or to spawnOpener, in which case it is recorded only once
 * the opener has started.
 */
#include "engine/device/device.h"

#include "engine/core/field_traits.h"
#include "engine/core/log.h"
#include "engine/device/web_url.h"

namespace engine {

// `out` keeps its old value when no name matches; matching is case-sensitive.
bool parsePlatform(std::string_view text, Platform& out) {
  for (Platform p : {Platform::Android, Platform::Ios, Platform::Desktop}) {
    if (text == platformName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

const char* platformName(Platform platform) {
  switch (platform) {
    case Platform::Android: return "android";
    case Platform::Ios: return "ios";
    case Platform::Desktop: return "desktop";
  }
  return "android";
}

namespace {
// A refused link may hold anything; the log gets a short, printable rendering of it.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  // Works byte by byte, so a two-byte UTF-8 letter shows as two question marks.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return out;
}
}  // namespace

bool Device::openUrl(std::string_view url) {
  std::string why;
  if (!isWebUrl(url, &why)) {
    logError("open URL refused: '{}': {}", printable(url), why);
    return false;
  }
  if (headless_) {
    openedUrls_.emplace_back(url);
    logInfo("open URL (headless, not opened): {}", url);
    return true;
  }
  if (!spawnOpener(opener_, std::string(url), &why)) {
    logError("open URL failed: {} could not start: {}", opener_, why);
    return false;
  }
  openedUrls_.emplace_back(url);
  logInfo("open URL: {}", url);
  return true;
}

void Device::setPaused(bool paused) {
  if (paused == paused_) return;
  // Stored before the notification, so code it reaches already reads the new state from paused().
  paused_ = paused;
  runtime_.notifyAppPause(paused);
}

void Device::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  runtime_.notifyAppFocus(focused);
}

void registerDeviceTypes() {
  registerEnumNames(typeid(Platform), {"android", "ios", "desktop"});
  registerEnumNames(typeid(BusyStyle), {"Large", "Small", "InvertedLarge", "InvertedSmall"});
}

}  // namespace engine
