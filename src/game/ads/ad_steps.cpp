// Script steps that drive the simulated SDKs and answer what they put on screen.
#include <memory>

#include "engine/automation/script.h"
#include "game/ads/ad_registration.h"
#include "game/ads/ads_policy.h"
#include "game/ads/ads_sdk.h"
#include "sdk/simdevice/sim_device.h"

namespace game {
namespace {

using engine::Value;
using engine::automation::Result;
using engine::automation::ScriptError;

// Splits the work in two: the constructor checks the arguments and throws on bad ones, and update
// acts on the SDK. A malformed step therefore changes nothing in the simulation.
class AdsStep final : public engine::automation::Step {
 public:
  explicit AdsStep(const Value& args) {
    if (!args.isObject()) throw ScriptError("ads needs an object");
    Value::Object policy;
    for (const auto& [key, value] : args.asObject()) {
      // These two keys are answers to the ad on screen, not SDK settings, so they are taken out
      // here and the remaining keys go to AdsPolicy::parse. A value of false is accepted and means
      // the same as leaving the key out.
      if (key == "close" || key == "click") {
        if (!value.isBool()) throw ScriptError("ads." + key + " must be true or false");
        (key == "close" ? close_ : click_) = value.asBool();
      } else {
        policy[key] = value;
      }
    }
    std::string error;
    auto parsed = Zevrin::AdsPolicy::parse(Value(policy), error);
    if (!parsed) throw ScriptError(error);
    policy_ = std::move(*parsed);
  }

  Result update(engine::automation::Context&) override {
    Zevrin::AdsSdk& sdk = Zevrin::adsSdk();
    // The order matters. The policy goes in first, so it is in force when the ad is answered, and
    // the click comes before the close, because closing first would remove the ad that the click
    // needs. A failed click or close still leaves the policy applied.
    policy_.apply(sdk);
    if (click_ && !sdk.device().clickFullScreenAd())
      return Result::failed("ads: no full-screen ad to click");
    if (close_ && !sdk.device().closeFullScreenAd())
      return Result::failed("ads: no full-screen ad to close");
    return Result::done();
  }

 private:
  Zevrin::AdsPolicy policy_;
  bool close_ = false;
  bool click_ = false;
};

}  // namespace

void registerAdSteps() {
  engine::automation::registerStep(
      "ads", [](const Value& args) { return std::make_unique<AdsStep>(args); });
  engine::automation::registerStep("consent", [](const Value& args) {
    // Words other than these two are refused before the step is made, so the comparison below can
    // treat anything that is not accept as decline.
    if (args.asString() != "accept" && args.asString() != "decline")
      throw ScriptError("consent is \"accept\" or \"decline\"");
    const bool accept = args.asString() == "accept";
    struct Answer final : engine::automation::Step {
      bool accept = true;
      Result update(engine::automation::Context&) override {
        sdk::SimDevice& device = Zevrin::adsSdk().device();
        device.user().acceptsConsent = accept;
        device.answerConsent(accept);  // a form opening later gets the same answer
        return Result::done();
      }
    };
    auto step = std::make_unique<Answer>();
    step->accept = accept;
    return step;
  });
  // Returns empty text when the expectation holds and the reason when it does not. Both keys are
  // optional and an absent one is not checked. With one banner up, {"banners": 2} gives "expected
  // 2 banners on screen, found 1".
  engine::automation::registerExpectation("ads", [](const Value& args, auto&) -> std::string {
    const sdk::ScreenView& screen = Zevrin::adsSdk().device().screen();
    if (const Value* kind = args.find("fullScreen")) {
      // An empty screen reads as "none", so a script can also require that no full-screen ad is
      // up.
      const std::string shown = screen.fullScreen ? sdk::toString(screen.fullScreen->kind) : "none";
      if (shown != kind->asString())
        return "expected full-screen ad " + kind->asString() + ", found " + shown;
    }
    if (const Value* banners = args.find("banners")) {
      const auto count = static_cast<std::int64_t>(screen.banners.size());
      if (count != banners->asInt())
        return "expected " + std::to_string(banners->asInt()) + " banners on screen, found " +
               std::to_string(count);
    }
    return {};
  });
}

}  // namespace game
