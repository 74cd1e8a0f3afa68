/*
 * Runs the consent platform against a simulated device that moves only when stepped, with a state
 * directory for each test. A test sets knobs for region and errors, starts a platform and requests
 * an update, then the form; stepping the device delivers the callbacks and lets the simulated user
 * answer. Starting a second platform over the same directory stands for an app restart, so what it
 * reports before an update comes from the stored file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "sdk/consent/consent_platform.h"
#include "sdk/consent/consent_store.h"
#include "sdk/simdevice/stepped_device.h"

namespace sdk::consent {
namespace {

namespace fs = std::filesystem;

class ConsentTest : public ::testing::Test {
 protected:
  // The directory carries the running test's name, so tests do not read each other's state. It is
  // also cleared here, not only in the destructor, in case an earlier run ended before cleaning
  // up.
  ConsentTest() {
    dir =
        fs::path(::testing::TempDir()) /
        ("consent_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    sim.device.user().dialogSeconds = 0.5;
  }
  ~ConsentTest() override { fs::remove_all(dir); }

  // Knobs are given at the start but can still be changed later through the platform's knobs().
  std::unique_ptr<ConsentPlatform> start(ConsentKnobs knobs = {}) {
    return std::make_unique<ConsentPlatform>(sim.device, dir.string(), knobs);
  }

  // Runs the exchange the ad kit runs: update, then the form if consent is still needed.
  std::optional<FormError> gather(ConsentPlatform& platform, RequestParameters params = {}) {
    // Stays empty on success, and also when the user declines: a refusal is an answer, not an
    // error. Callers must check the status to tell the two apart.
    std::optional<FormError> result;
    bool done = false;
    platform.update(params, [&](const std::optional<FormError>& e) {
      // An error or consent already in hand ends the exchange here, without asking for the form.
      if (e || platform.canRequestAds()) {
        result = e;
        done = true;
        return;
      }
      platform.loadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e2) {
        result = e2;
        done = true;
      });
    });
    // The frame limit turns a callback that never comes into a failed expectation instead of an
    // endless loop.
    for (int i = 0; i < 600 && !done; ++i) sim.frame();
    EXPECT_TRUE(done);
    return result;
  }

  // Creates the directory first, because the constructor removed it, and writes in binary so that
  // the bytes reach the file unchanged.
  void writeFile(const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir / ConsentStore::kFileName, std::ios::binary) << text;
  }

  sdk::testing::SteppedDevice sim;
  fs::path dir;
};

TEST_F(ConsentTest, RequiredRegionAndTheUsersAnswerDecideWhetherAdsMayBeRequested) {
  struct Case {
    const char* name;
    bool required;
    bool accepts;
    ConsentStatus status;
    bool formShown;
  };
  const Case cases[] = {
      {"accepts", true, true, ConsentStatus::Obtained, true},
      {"declines", true, false, ConsentStatus::Required, true},
      {"not required", false, false, ConsentStatus::NotRequired, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the consent stored by the "accepts" case would be read by the next one and its
    // form would not appear.
    fs::remove_all(dir);
    ConsentKnobs knobs;
    knobs.consentRequired = c.required;
    auto platform = start(knobs);
    sim.device.user().acceptsConsent = c.accepts;
    bool formSeen = false;
    // Asks for the form whatever the update said, so the "not required" case shows that the
    // platform itself skips it.
    platform->update(
        {}, [&](const auto&) { platform->loadAndShowConsentFormIfRequired([](const auto&) {}); });
    for (int i = 0; i < 200; ++i) {
      sim.frame();
      // Collected over all frames, since an answered form is gone again by the time the loop ends.
      formSeen |= sim.device.screen().consentForm.has_value();
    }
    EXPECT_EQ(platform->consentStatus(), c.status);
    EXPECT_EQ(platform->canRequestAds(), c.status != ConsentStatus::Required);
    EXPECT_EQ(formSeen, c.formShown);
  }
}

TEST_F(ConsentTest, ConsentSurvivesARestartAndIsNotAskedAgain) {
  {
    auto platform = start();
    EXPECT_EQ(platform->consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(gather(*platform));
    EXPECT_EQ(platform->consentStatus(), ConsentStatus::Obtained);
  }
  auto platform = start();
  EXPECT_TRUE(platform->canRequestAds());  // before any update
  EXPECT_EQ(platform->privacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
  // The user would now decline, yet the stored answer holds: gather ends in the update callback
  // because ads may already be requested, so no form is shown.
  sim.device.user().acceptsConsent = false;
  EXPECT_FALSE(gather(*platform));
  EXPECT_EQ(platform->consentStatus(), ConsentStatus::Obtained);

  platform->reset();
  EXPECT_EQ(platform->consentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(fs::exists(dir / ConsentStore::kFileName));
  // A fresh platform confirms that the reset reached the stored state and not just the running
  // object.
  EXPECT_EQ(start()->consentStatus(), ConsentStatus::Unknown);
}

TEST_F(ConsentTest, DamagedStateFileReadsAsUnknown) {
  const std::string good =
      ConsentStore::format({ConsentStatus::Obtained, PrivacyOptionsRequirementStatus::Required});
  std::string flipped = good;
  // "status=" is seven characters long, so this replaces the digit 3 with 1 and leaves the
  // checksum that belonged to the old text. It relies on Obtained being written as 3.
  flipped[flipped.find("status=3") + 7] = '1';
  const std::string cases[] = {
      "",
      "garbage\x01\x02",
      good.substr(0, good.size() / 2),      // cut short
      good.substr(0, good.find("check=")),  // checksum lost
      flipped,                              // a changed value
      good + "extra=1\n",                   // tail after the checksum
      std::string(10000, 'x'),              // far too large
  };
  // The intact text is read first, so that the Unknown results below come from the damage and not
  // from a format the store cannot read.
  writeFile(good);
  EXPECT_EQ(start()->consentStatus(), ConsentStatus::Obtained);
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    writeFile(text);
    auto platform = start();
    EXPECT_EQ(platform->consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(platform->canRequestAds());
  }
}

TEST_F(ConsentTest, ErrorsEndTheExchangeWithTheirMessage) {
  ConsentKnobs knobs;
  knobs.updateError = SimError{7, "No network."};
  auto platform = start(knobs);
  auto error = gather(*platform);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "No network.");
  EXPECT_EQ(platform->consentStatus(), ConsentStatus::Unknown);

  // The update now succeeds on the same platform and moves the status to Required; the form error
  // that follows leaves it there.
  platform->knobs().updateError.reset();
  platform->knobs().formError = SimError{8, "Form failed."};
  error = gather(*platform);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 8);
  EXPECT_EQ(platform->consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, FormBeforeAnUpdateIsAnError) {
  auto platform = start();
  std::optional<FormError> error;
  platform->loadAndShowConsentFormIfRequired([&](const auto& e) { error = e; });
  sim.frame();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, form_error_code::kNotUpdated);
}

TEST_F(ConsentTest, DebugGeographyOverridesTheRegionKnob) {
  ConsentKnobs knobs;
  knobs.consentRequired = true;
  auto platform = start(knobs);
  RequestParameters params;
  // The region knob demands consent, so NotRequired can only come from this setting.
  params.debugSettings.geography = DebugGeography::NotEea;
  EXPECT_FALSE(gather(*platform, params));
  EXPECT_EQ(platform->consentStatus(), ConsentStatus::NotRequired);
  EXPECT_FALSE(platform->lastRequestParameters().tagForUnderAgeOfConsent);
}

TEST_F(ConsentTest, PrivacyOptionsFormOnlyWhereRequiredAndAScriptCanAnswerIt) {
  ConsentKnobs knobs;
  knobs.consentRequired = false;
  auto platform = start(knobs);
  gather(*platform);
  std::optional<FormError> error;
  platform->showPrivacyOptionsForm([&](const auto& e) { error = e; });
  sim.frame();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, form_error_code::kNotRequired);

  // A changed region counts only after another update, which is why one is requested below before
  // the form.
  platform->knobs().consentRequired = true;
  sim.device.user().autoAnswerDialogs = false;
  bool dismissed = false;
  platform->update({}, [&](const auto&) {
    platform->loadAndShowConsentFormIfRequired([&](const auto& e) { dismissed = !e; });
  });
  // Far longer than the half second after which the simulated user would have answered by itself.
  sim.run(5);  // the form waits for a script
  EXPECT_FALSE(dismissed);
  ASSERT_TRUE(sim.device.answerConsent(true));
  sim.frame();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(platform->consentStatus(), ConsentStatus::Obtained);

  dismissed = false;
  // This form lets the user take back consent given earlier. The flag becomes true for a form
  // closed without error, whichever answer was given, so the refusal shows only in canRequestAds.
  platform->showPrivacyOptionsForm([&](const auto& e) { dismissed = !e; });
  sim.run(1);
  ASSERT_TRUE(sim.device.screen().consentForm);
  EXPECT_EQ(sim.device.screen().consentForm->title, "Privacy options");
  sim.device.answerConsent(false);
  sim.frame();
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(platform->canRequestAds());
}

}  // namespace
}  // namespace sdk::consent
