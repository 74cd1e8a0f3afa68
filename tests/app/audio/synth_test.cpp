#include "app/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/value.h"

using app::Synth;
using app::SynthRecipe;

namespace {

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

float largestStep(const std::vector<float>& s) {
  float m = 0;
  for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

}  // namespace

// Every recipe, at its own length and stretched to another: the sample count matches the
// length exactly (the engine times clips by the table), the samples are numbers, audible
// and within full scale; one-shots start and end at silence and loops join without a
// step, so neither clicks.
TEST(Synth, EveryRecipeRendersAnAudibleCleanClipOfExactlyItsLength) {
  for (const SynthRecipe& recipe : Synth::recipes()) {
    for (const float length : {recipe.defaultLength, recipe.defaultLength * 0.6f}) {
      SCOPED_TRACE(testing::Message() << recipe.name << " at " << length << " s");
      const auto s = Synth::render(recipe, length, 42);
      ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(length * static_cast<float>(recipe.rate))));
      ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
      const float peak = std::fabs(*std::max_element(s.begin(), s.end(), [](float a, float b) {
        return std::fabs(a) < std::fabs(b);
      }));
      EXPECT_NEAR(peak, recipe.peak, 1e-4f);
      EXPECT_GT(rms(s), 0.01);
      if (recipe.loop) {
        EXPECT_LE(std::fabs(s.back() - s.front()), largestStep(s));
      } else {
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
      }
    }
  }
}

TEST(Synth, RenderingIsDeterministicAndTheSeedVariesIt) {
  const SynthRecipe& pain = *Synth::find("pain");
  EXPECT_EQ(Synth::render(pain, 0.5f, 7), Synth::render(pain, 0.5f, 7));
  EXPECT_NE(Synth::render(pain, 0.5f, 7), Synth::render(pain, 0.5f, 8));

  const engine::Value plain = engine::Value::Object{};
  engine::Value seeded = engine::Value::Object{};
  seeded["seed"] = 2;
  EXPECT_EQ(Synth::seedFor("player_hurt1", plain), Synth::seedFor("player_hurt1", plain));
  EXPECT_NE(Synth::seedFor("player_hurt1", plain), Synth::seedFor("player_hurt2", plain));
  EXPECT_NE(Synth::seedFor("music_duck", plain), Synth::seedFor("music_duck", seeded));
}

TEST(Synth, NoLengthGivesNoSamples) {
  for (const float length : {0.0f, -1.0f, std::nanf("")})
    EXPECT_TRUE(Synth::render(*Synth::find("rifle_shot"), length, 1).empty()) << length;
}

TEST(Synth, RecipeComesFromTheSynthKeyElseFromTheName) {
  struct Case {
    const char* clip;
    const char* synthKey;  // nullptr: no key
    const char* recipe;    // nullptr: none
  };
  const Case cases[] = {
      {"rifle_shot", nullptr, "rifle_shot"},
      {"gun_ready", nullptr, "bolt"},
      {"gun_reload", nullptr, "reload"},
      {"rifle_empty", nullptr, "dry_click"},
      {"crowBG", nullptr, "music_dark"},  // a crow's music, not a crow
      {"owlBG", nullptr, "music_night"},
      {"music_menu", nullptr, "music_calm"},
      {"creeper_hurt1", nullptr, "growl"},  // a creature's pain, not the player's
      {"distant_howl", nullptr, "wolf"},    // "howl" holds "owl"
      {"pigeon_call", nullptr, "pigeon"},
      {"deer_death", nullptr, "deer"},
      {"footsteps_snow_run", nullptr, "footsteps_snow"},
      {"footsteps_crouch", nullptr, "footsteps_grass"},
      {"desert_wind", nullptr, "ambience_desert"},
      {"player_hurt2", nullptr, "pain"},
      {"mystery", nullptr, nullptr},
      {"anything", "owl", "owl"},
      {"rifle_shot", "nope", nullptr},  // a misspelt recipe is not replaced by a guess
  };
  for (const Case& c : cases) {
    engine::Value entry = engine::Value::Object{};
    if (c.synthKey) entry["synth"] = c.synthKey;
    const SynthRecipe* r = Synth::recipeFor(c.clip, entry);
    if (c.recipe) {
      ASSERT_NE(r, nullptr) << c.clip;
      EXPECT_STREQ(r->name, c.recipe) << c.clip;
    } else {
      EXPECT_EQ(r, nullptr) << c.clip;
    }
  }
}
