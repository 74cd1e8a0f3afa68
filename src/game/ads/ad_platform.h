#pragma once
// The two platforms the ad ids are kept for. Any other running platform (the desktop)
// gets no ids: the slots keep what they were authored with.
namespace Zevrin {

enum class IdPlatform { Android, Ios, None };

// From the device's platform setting.
IdPlatform idPlatform();

// The Android or the iOS one of a pair of settings, or nullptr on other platforms.
template <typename T>
T* forPlatform(T& android, T& ios) {
  switch (idPlatform()) {
    case IdPlatform::Android:
      return &android;
    case IdPlatform::Ios:
      return &ios;
    case IdPlatform::None:
      break;
  }
  return nullptr;
}

}  // namespace Zevrin
