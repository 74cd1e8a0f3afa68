/*
 * Simulates a consent service whose requests are answered by work scheduled on the device.
 * Successful updates and form answers change the stored consent through State::setStatus, and
 * results reach the caller through State::finish. The platform owns the State and scheduled work
 * holds only a weak pointer, so destroying the platform drops answers that have not yet reached
 * finish. update must succeed once in a run before loadAndShowConsentFormIfRequired will consider
 * a form; the privacy form goes by the stored requirement alone.
 */
#include "sdk/consent/consent_platform.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/consent/consent_store.h"
#include "sdk/simdevice/sim_device.h"

namespace sdk::consent {

struct ConsentPlatform::State {
  State(SimDevice& d, std::string dataDir, ConsentKnobs k)
      : device(d), store(std::move(dataDir)), knobs(std::move(k)), stored(store.read()) {}

  SimDevice& device;
  ConsentStore store;
  ConsentKnobs knobs;
  // Has to stay below store, because members initialise in declaration order and this one is read
  // from it.
  StoredConsent stored;
  RequestParameters parameters;
  bool updated = false;  // a successful update happened in this run

  // Reads the thread knob when the answer is ready, so changing it also affects requests already
  // under way. An empty callback is skipped.
  void finish(FormCallback done, std::optional<FormError> error) {
    device.deliver(knobs.workerThreadCallbacks, [done = std::move(done), error = std::move(error)] {
      if (done) done(error);
    });
  }
  // Answers on a later frame, even when the answer is already known.
  void finishLater(std::weak_ptr<State> weak, FormCallback done, std::optional<FormError> error,
                   double seconds = 0) {
    device.schedule(seconds, [weak, done = std::move(done), error = std::move(error)] {
      if (auto s = weak.lock()) s->finish(done, error);
    });
  }
  // Replaces both values, so a caller changing one passes the current other, as the form's answer
  // does with privacy.
  void setStatus(ConsentStatus status, PrivacyOptionsRequirementStatus privacy) {
    stored = {status, privacy};
    store.write(stored);
  }
  void showForm(std::weak_ptr<State> weak, const char* title, FormCallback dismissed);
};

void ConsentPlatform::State::showForm(std::weak_ptr<State> weak, const char* title,
                                      FormCallback dismissed) {
  // The error is fixed at the request. title stays a bare pointer until the form loads, so callers
  // pass string literals.
  const std::optional<SimError> formError = knobs.formError;
  device.schedule(
      knobs.formLoadSeconds, [weak, title, formError, dismissed = std::move(dismissed)] {
        auto s = weak.lock();
        if (!s) return;
        if (formError) return s->finish(dismissed, FormError{formError->code, formError->message});
        // dismissed is copied into the handler rather than moved, because it is needed again below
        // if the dialog does not open.
        const bool opened =
            s->device.openDialog(DialogSlot::ConsentForm, title, [weak, dismissed](bool accept) {
              auto s = weak.lock();
              if (!s) return;
              // Declining in the privacy form also withdraws earlier consent: Obtained becomes
              // Required, and canRequestAds turns false.
              s->setStatus(accept ? ConsentStatus::Obtained : ConsentStatus::Required,
                           s->stored.privacy);
              s->finish(dismissed, std::nullopt);
            });
        if (!opened) {
          s->finish(dismissed, FormError{form_error_code::kAlreadyShowing,
                                         "A consent form is already showing."});
        }
      });
}

ConsentPlatform::ConsentPlatform(SimDevice& device, std::string dataDir, ConsentKnobs knobs)
    : state_(std::make_shared<State>(device, std::move(dataDir), std::move(knobs))) {}

ConsentPlatform::~ConsentPlatform() = default;

ConsentStatus ConsentPlatform::consentStatus() const {
  return state_->stored.status;
}

bool ConsentPlatform::canRequestAds() const {
  const ConsentStatus s = state_->stored.status;
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

PrivacyOptionsRequirementStatus ConsentPlatform::privacyOptionsRequirementStatus() const {
  return state_->stored.privacy;
}

const RequestParameters& ConsentPlatform::lastRequestParameters() const {
  return state_->parameters;
}

ConsentKnobs& ConsentPlatform::knobs() {
  return state_->knobs;
}

void ConsentPlatform::update(const RequestParameters& parameters, FormCallback done) {
  State& st = *state_;
  st.parameters = parameters;
  bool required = st.knobs.consentRequired;
  // The debug geography overrides the knob in both directions; Disabled leaves it alone.
  if (parameters.debugSettings.geography == DebugGeography::Eea) required = true;
  if (parameters.debugSettings.geography == DebugGeography::NotEea) required = false;
  const std::optional<SimError> error = st.knobs.updateError;
  std::weak_ptr<State> weak = state_;
  st.device.schedule(
      st.knobs.updateLatencySeconds, [weak, required, error, done = std::move(done)] {
        auto s = weak.lock();
        if (!s) return;
        // A failed update leaves the stored consent and the updated flag as they were.
        if (error) return s->finish(done, FormError{error->code, error->message});
        s->updated = true;
        if (required) {
          // Consent given in an earlier run stays given.
          const bool given = s->stored.status == ConsentStatus::Obtained;
          s->setStatus(given ? ConsentStatus::Obtained : ConsentStatus::Required,
                       PrivacyOptionsRequirementStatus::Required);
        } else {
          // This overwrites Obtained, so a later update that requires consent leads to a new
          // question.
          s->setStatus(ConsentStatus::NotRequired, PrivacyOptionsRequirementStatus::NotRequired);
        }
        s->finish(done, std::nullopt);
      });
}

void ConsentPlatform::reset() {
  state_->stored = {};
  // Makes loadAndShowConsentFormIfRequired report kNotUpdated until update succeeds again;
  // otherwise the Unknown status would pass as no form needed.
  state_->updated = false;
  state_->store.erase();
}

void ConsentPlatform::loadAndShowConsentFormIfRequired(FormCallback dismissed) {
  State& st = *state_;
  if (!st.updated) {
    return st.finishLater(
        state_, std::move(dismissed),
        FormError{form_error_code::kNotUpdated, "Consent information has not been updated."});
  }
  if (st.stored.status != ConsentStatus::Required) {
    return st.finishLater(state_, std::move(dismissed), std::nullopt);
  }
  st.showForm(state_, "Consent", std::move(dismissed));
}

void ConsentPlatform::showPrivacyOptionsForm(FormCallback dismissed) {
  State& st = *state_;
  if (st.stored.privacy != PrivacyOptionsRequirementStatus::Required) {
    return st.finishLater(
        state_, std::move(dismissed),
        FormError{form_error_code::kNotRequired, "Privacy options are not required."});
  }
  st.showForm(state_, "Privacy options", std::move(dismissed));
}

}  // namespace sdk::consent
