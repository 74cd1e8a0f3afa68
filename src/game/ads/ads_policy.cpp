/*
 * Turns a JSON policy into a list of edits on the simulated SDKs' settings and runs them later on
 * a given AdsSdk. Reading and applying are separate: parse checks each value while building the
 * edits, and a PolicyError discards the partial list, so a bad policy changes nothing. A Knob
 * pairs a key with a reader that returns an Edit, readKnobs joins the Edits of one object, and
 * parse wraps them in a function that finds the target records. Settings the policy does not
 * mention keep their current values.
 */
#include "game/ads/ads_policy.h"

#include <map>

#include "game/ads/ads_sdk.h"
#include "sdk/consent/consent_platform.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/review/review_service.h"
#include "sdk/simdevice/sim_device.h"
#include "sdk/videoads/video_ads.h"

namespace Zevrin {
namespace {

using engine::Value;

// Holds a value that is already checked and writes it to a record supplied later, so one edit can
// serve several records.
template <typename T>
using Edit = std::function<void(T&)>;

// Thrown while reading; parse() turns it into its error text.
struct PolicyError {
  // Includes the path of the key, as in "interstitial.latency must be a number of seconds >= 0".
  std::string what;
};

bool readBool(const Value& v, const std::string& key) {
  if (!v.isBool()) throw PolicyError{key + " must be true or false"};
  return v.asBool();
}

double readSeconds(const Value& v, const std::string& key) {
  // Zero is accepted and -0.5 is refused. The type test comes first so that asDouble() is read
  // only from a number.
  if (!v.isNumber() || v.asDouble() < 0)
    throw PolicyError{key + " must be a number of seconds >= 0"};
  return v.asDouble();
}

std::optional<sdk::SimError> readError(const Value& v, const std::string& key) {
  // Null is a setting in its own right: it yields an empty optional, which clears an error that an
  // earlier policy had set.
  if (v.isNull()) return std::nullopt;
  // A bare text is short for code 0, so "no fill" becomes {0, "no fill"}.
  if (v.isString()) return sdk::SimError{0, v.asString()};
  const Value* code = v.find("code");
  const Value* message = v.find("message");
  // The code is required and the message optional: {"code": 3} gives code 3 with an empty text,
  // while {"message": "x"} alone ends in the throw below.
  if (v.isObject() && code && code->isNumber() && (!message || message->isString()))
    return sdk::SimError{static_cast<int>(code->asInt()), message ? message->asString() : ""};
  throw PolicyError{key + " must be null, a message, or {\"code\": n, \"message\": text}"};
}

// One named knob of a knob record T.
template <typename T>
struct Knob {
  // The tables pass string literals, so the bare pointer stays valid for the whole run.
  const char* name;
  // Checks the value now and returns the write to do later; the key serves only the error text.
  std::function<Edit<T>(const Value&, const std::string& key)> read;
};

template <typename T>
Knob<T> flag(const char* name, bool T::*member) {
  return {name, [member](const Value& v, const std::string& key) -> Edit<T> {
            // Read outside the inner lambda, so a wrong type throws during parse() and not halfway
            // through apply().
            const bool b = readBool(v, key);
            return [member, b](T& t) { t.*member = b; };
          }};
}

template <typename T>
Knob<T> seconds(const char* name, double T::*member) {
  return {name, [member](const Value& v, const std::string& key) -> Edit<T> {
            const double s = readSeconds(v, key);
            return [member, s](T& t) { t.*member = s; };
          }};
}

template <typename T>
Knob<T> error(const char* name, std::optional<sdk::SimError> T::*member) {
  return {name, [member](const Value& v, const std::string& key) -> Edit<T> {
            auto e = readError(v, key);
            return [member, e](T& t) { t.*member = e; };
          }};
}

// Reads the knobs of one object; every key must be one of `knobs`.
template <typename T>
Edit<T> readKnobs(const Value& v, const std::string& where, const std::vector<Knob<T>>& knobs) {
  // An empty object passes and gives an edit that does nothing.
  if (!v.isObject()) throw PolicyError{where + " must be an object of knobs"};
  std::vector<Edit<T>> edits;
  for (const auto& [name, value] : v.asObject()) {
    const Knob<T>* knob = nullptr;
    for (const auto& k : knobs)
      if (name == k.name) knob = &k;
    // A misspelt key fails the whole policy: {"interstitial": {"fil": false}} gives "unknown knob
    // interstitial.fil".
    if (!knob) throw PolicyError{"unknown knob " + where + "." + name};
    edits.push_back(knob->read(value, where + "." + name));
  }
  // Captures the list by copy because it is local. The edits hold only member pointers and values,
  // so the knobs themselves may be temporaries, as they are in readSection.
  return [edits](T& t) {
    for (const auto& e : edits) e(t);
  };
}

// One table serves the formats of both networks, since they share the FormatKnobs record. It is
// built on the first call and returned by reference.
const std::vector<Knob<sdk::FormatKnobs>>& formatKnobs() {
  using F = sdk::FormatKnobs;
  static const std::vector<Knob<F>> knobs = {
      flag("fill", &F::fill),
      seconds("latency", &F::loadLatencySeconds),
      error("loadError", &F::loadError),
      error("showError", &F::showError),
      flag("emptyLoad", &F::emptyLoadResult),
      seconds("watchSeconds", &F::watchSeconds),
      flag("duplicateReward", &F::duplicateReward),
      flag("workerThread", &F::workerThreadCallbacks),
  };
  return knobs;
}

using FormatList = std::vector<sdk::FormatKnobs*> (*)(AdsSdk&);

// Maps a format key to the records it changes. The table is static while the records belong to one
// AdsSdk, so it stores functions that look them up instead of pointers to them.
const std::map<std::string, FormatList, std::less<>>& formats() {
  static const std::map<std::string, FormatList, std::less<>> table = {
      {"banner", [](AdsSdk& s) { return std::vector{&s.mobileAds().knobs().banner}; }},
      {"interstitial", [](AdsSdk& s) { return std::vector{&s.mobileAds().knobs().interstitial}; }},
      {"rewarded", [](AdsSdk& s) { return std::vector{&s.mobileAds().knobs().rewarded}; }},
      {"rewardedInterstitial",
       [](AdsSdk& s) { return std::vector{&s.mobileAds().knobs().rewardedInterstitial}; }},
      {"appOpen", [](AdsSdk& s) { return std::vector{&s.mobileAds().knobs().appOpen}; }},
      {"native", [](AdsSdk& s) { return std::vector{&s.mobileAds().knobs().native}; }},
      {"video", [](AdsSdk& s) { return std::vector{&s.videoAds().knobs().placementDefaults}; }},
      {"videoBanner", [](AdsSdk& s) { return std::vector{&s.videoAds().knobs().banner}; }},
      {"all",
       [](AdsSdk& s) {
         // The records are listed by hand, so a format added to the table joins "all" only when
         // its record is added here too.
         auto& m = s.mobileAds().knobs();
         auto& v = s.videoAds().knobs();
         return std::vector{
             &m.banner,  &m.interstitial, &m.rewarded,          &m.rewardedInterstitial,
             &m.appOpen, &m.native,       &v.placementDefaults, &v.banner};
       }},
  };
  return table;
}

// These keys stand at the top level of the policy, not inside a section of their own.
const std::vector<Knob<sdk::UserPolicy>>& userKnobs() {
  using U = sdk::UserPolicy;
  static const std::vector<Knob<U>> knobs = {
      flag("autoClose", &U::autoCloseFullScreen),
      seconds("fullScreenSeconds", &U::fullScreenSeconds),
      flag("closeEarly", &U::leavesBeforeReward),
      flag("autoAnswer", &U::autoAnswerDialogs),
      seconds("dialogSeconds", &U::dialogSeconds),
      flag("acceptsConsent", &U::acceptsConsent),
  };
  return knobs;
}

// The sections whose knobs live in one record each.
std::optional<std::function<void(AdsSdk&)>> readSection(const std::string& name, const Value& v) {
  using M = sdk::mobileads::MobileAdsKnobs;
  using V = sdk::videoads::VideoAdsKnobs;
  using C = sdk::consent::ConsentKnobs;
  using R = sdk::review::ReviewKnobs;
  if (name == "mobileadsInit") {
    // The record type is spelled out because it cannot be deduced from a braced list of knobs.
    auto e = readKnobs<M>(
        v, name,
        {seconds("latency", &M::initLatencySeconds), flag("workerThread", &M::initWorkerThread)});
    return [e](AdsSdk& s) { e(s.mobileAds().knobs()); };
  }
  if (name == "videoadsInit") {
    auto e =
        readKnobs<V>(v, name,
                     {seconds("latency", &V::initLatencySeconds), error("error", &V::initError),
                      flag("workerThread", &V::initWorkerThread)});
    return [e](AdsSdk& s) { e(s.videoAds().knobs()); };
  }
  if (name == "consentPlatform") {
    auto e = readKnobs<C>(
        v, name,
        {flag("required", &C::consentRequired), seconds("updateLatency", &C::updateLatencySeconds),
         error("updateError", &C::updateError), seconds("formLatency", &C::formLoadSeconds),
         error("formError", &C::formError), flag("workerThread", &C::workerThreadCallbacks)});
    return [e](AdsSdk& s) { e(s.consent().knobs()); };
  }
  if (name == "review") {
    auto e = readKnobs<R>(
        v, name,
        {seconds("requestLatency", &R::requestLatencySeconds),
         error("requestError", &R::requestError), error("launchError", &R::launchError),
         flag("showsPrompt", &R::showsPrompt), flag("workerThread", &R::workerThreadCallbacks)});
    return [e](AdsSdk& s) { e(s.review().knobs()); };
  }
  // Means only that the name is not a section; parse() then treats the key as a user knob. A bad
  // value inside a known section throws instead.
  return std::nullopt;
}

}  // namespace

std::optional<AdsPolicy> AdsPolicy::parse(const Value& policy, std::string& errorText) {
  if (!policy.isObject()) {
    errorText = "the ad policy must be an object";
    return std::nullopt;
  }
  AdsPolicy out;
  try {
    Value::Object user;
    for (const auto& [name, value] : policy.asObject()) {
      if (auto it = formats().find(name); it != formats().end()) {
        auto edit = readKnobs<sdk::FormatKnobs>(value, name, formatKnobs());
        // Keeps the lookup function, not its result, so the records are found in whichever AdsSdk
        // the policy is applied to.
        out.changes_.push_back([list = it->second, edit](AdsSdk& s) {
          for (sdk::FormatKnobs* k : list(s)) edit(*k);
        });
      } else if (auto section = readSection(name, value)) {
        out.changes_.push_back(std::move(*section));
      } else {
        // A key that no table knows also lands here, so "bannr" is reported as "unknown knob
        // ads.bannr".
        user[name] = value;  // the remaining keys describe the user
      }
    }
    if (!user.empty()) {
      auto edit = readKnobs<sdk::UserPolicy>(Value(user), "ads", userKnobs());
      out.changes_.push_back([edit](AdsSdk& s) { edit(s.device().user()); });
    }
  } catch (const PolicyError& e) {
    // Changes gathered before the error are lost with the local policy object, so the caller gets
    // all of them or none.
    errorText = e.what;
    return std::nullopt;
  }
  return out;
}

void AdsPolicy::apply(AdsSdk& sdk) const {
  // Changes run in the order parse() met the keys. Where two touch the same setting, as "all" and
  // "banner" can, the later one wins. The list is not used up, so a policy can be applied again.
  for (const auto& change : changes_) change(sdk);
}

}  // namespace Zevrin
