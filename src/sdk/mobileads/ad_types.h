#pragma once
// Plain data the first ad network's SDK passes to and from game code.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sdk::mobileads {

// The kit always sends an empty request; the type keeps call sites honest.
struct AdRequest {};

// Error codes reported in AdError::code.
namespace error_code {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;  // e.g. an empty ad unit id
inline constexpr int kNetwork = 2;
inline constexpr int kNoFill = 3;
inline constexpr int kAdReused = 4;        // the ad object was already shown
inline constexpr int kAlreadyShowing = 5;  // another full-screen ad holds the screen
}  // namespace error_code

// A load error or a failure to present full-screen content.
struct AdError {
  int code = 0;
  std::string message;
  std::string domain = "mobileads";
  // "Code: 3, Message: No fill., Domain: mobileads"
  std::string toString() const;
};

// Which network filled a request, for logging.
struct ResponseInfo {
  std::string responseId;
  std::string adapterClassName;
  std::string adUnitId;
  std::string toString() const;
};

// Revenue reported by a paid event. valueMicros is the value in millionths of the currency.
struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
  std::int64_t valueMicros = 0;
  std::string currencyCode;
  Precision precision = Precision::Estimated;
};

// What a rewarded format grants when the user has watched enough.
struct Reward {
  std::string type;
  double amount = 0;
};

// Banner anchors, numbered as the SDK numbers them.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5
};

// Banner size in density-independent pixels.
struct AdSize {
  static constexpr int kFullWidth = -1;  // the screen's width
  int width = 320;
  int height = 50;
  bool adaptive = false;  // anchored adaptive: the view picks the height from the screen

  static AdSize banner() { return {320, 50, false}; }
  static AdSize mediumRectangle() { return {300, 250, false}; }
  // Anchored adaptive size for the current orientation; pass kFullWidth for full width.
  static AdSize currentOrientationAnchoredAdaptive(int width) { return {width, 0, true}; }
};

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State state = State::Ready;
  std::string description;
  int latencyMillis = 0;
};

// What the SDK reports when initialisation completes: one status per mediation adapter.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
  // "{MobileAds: Ready (250 ms)}"
  std::string toString() const;
};

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };
enum class TagForUnderAgeOfConsent { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
  TagForChildDirectedTreatment tagForChildDirectedTreatment =
      TagForChildDirectedTreatment::Unspecified;
  TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

}  // namespace sdk::mobileads
