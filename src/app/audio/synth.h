#pragma once
// The game's own synthesiser: every sound of the sound table is rendered from
// a recipe — weapons, footsteps, voices, birds and animals, wings, ambience loops and
// music loops. Rendering is deterministic: a clip's seed comes from its name (or its
// "seed" key), so a clip sounds the same on every run.
//
// A sound-table entry picks its recipe with "synth": "<recipe>"; without that key the
// recipe is chosen from the clip's name ("rifle_shot" → rifle shot, "crowBG" → music,
// "footsteps_snow_run" → snow footsteps, ...).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Value;
}

namespace app {
namespace synth {
struct Take;
}

enum class SoundKind { Effect, Ambience, Music };

struct SynthRecipe {
  const char* name;
  SoundKind kind;
  float defaultLength;  // seconds: the length its sound-table entries are written with
  bool loop;            // renders a seamless loop of any length
  int rate;             // samples per second it renders at
  float peak;           // level it is normalised to, 0..1
  void (*render)(synth::Take&);
};

class Synth {
 public:
  static constexpr int kEffectRate = 48000;
  // Ambience and music carry little above 10 kHz; half the rate halves their memory.
  static constexpr int kLoopRate = 24000;
  static constexpr float kMaxLength = 600;  // seconds; longer entries are cut to this

  static std::span<const SynthRecipe> recipes();
  static const SynthRecipe* find(std::string_view recipe);
  // The recipe for a sound-table entry: its "synth" key, else by name; nullptr if none.
  static const SynthRecipe* recipeFor(std::string_view clipName, const engine::Value& entry);
  // The entry's "seed" key (an integer) mixed with the clip name.
  static std::uint64_t seedFor(std::string_view clipName, const engine::Value& entry);
  // Exactly round(length × recipe.rate) mono samples, finite, peak at recipe.peak.
  static std::vector<float> render(const SynthRecipe& recipe, float length, std::uint64_t seed);
};

}  // namespace app
