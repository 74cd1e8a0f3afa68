/*
 * Chooses a recipe for a sound-table entry and renders it to samples. recipeFor takes the entry's
 * own choice or matches patterns in the clip name, seedFor derives the random seed, and render
 * runs the recipe's function on a buffer and then finishes it with edge fades and level. The three
 * steps share nothing but the constant recipe table, so the caller carries the recipe and seed
 * from one to the next. The same recipe, length and seed feed the generator identically on each
 * call.
 */
#include "app/audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "app/audio/synth_parts.h"
#include "engine/core/value.h"

namespace app {
namespace {

using synth::Take;
// Short names keep the table rows compact. A row gives name, kind, default length, loop, rate,
// peak and function, in the field order of SynthRecipe. The lambdas capture nothing, which lets
// them convert to the plain function pointer the struct holds.
constexpr int kFx = Synth::kEffectRate;
constexpr int kLp = Synth::kLoopRate;
constexpr SoundKind kE = SoundKind::Effect;

// clang-format off
constexpr std::array kRecipes = {
  SynthRecipe{"rifle_shot", kE, 1.2f, false, kFx, 0.95f, synth::rifleShot},
  SynthRecipe{"bolt", kE, 0.6f, false, kFx, 0.6f, synth::bolt},
  SynthRecipe{"reload", kE, 2.0f, false, kFx, 0.6f, synth::reload},
  SynthRecipe{"dry_click", kE, 0.25f, false, kFx, 0.5f, synth::dryClick},
  SynthRecipe{"weapon_switch", kE, 0.4f, false, kFx, 0.5f, synth::weaponSwitch},
  SynthRecipe{"impact", kE, 0.3f, false, kFx, 0.7f, synth::impact},
  SynthRecipe{"ui_click", kE, 0.08f, false, kFx, 0.4f, synth::uiClick},
  SynthRecipe{"hit_marker", kE, 0.12f, false, kFx, 0.55f, synth::hitMarker},
  SynthRecipe{"kill_confirm", kE, 0.6f, false, kFx, 0.5f, synth::killConfirm},
  SynthRecipe{"footsteps_grass", kE, 1.0f, true, kFx, 0.5f,
              [](Take& t) { synth::footsteps(t, synth::Ground::Grass); }},
  SynthRecipe{"footsteps_sand", kE, 1.0f, true, kFx, 0.5f,
              [](Take& t) { synth::footsteps(t, synth::Ground::Sand); }},
  SynthRecipe{"footsteps_snow", kE, 1.0f, true, kFx, 0.5f,
              [](Take& t) { synth::footsteps(t, synth::Ground::Snow); }},
  SynthRecipe{"climb", kE, 1.2f, true, kFx, 0.5f, synth::climb},
  SynthRecipe{"jump", kE, 0.35f, false, kFx, 0.5f, synth::jump},
  SynthRecipe{"land", kE, 0.3f, false, kFx, 0.6f, synth::land},
  SynthRecipe{"pain", kE, 0.5f, false, kFx, 0.7f, synth::pain},
  SynthRecipe{"crow", kE, 0.9f, false, kFx, 0.7f, [](Take& t) { synth::birdCall(t, synth::Bird::Crow); }},
  SynthRecipe{"duck", kE, 0.8f, false, kFx, 0.7f, [](Take& t) { synth::birdCall(t, synth::Bird::Duck); }},
  SynthRecipe{"eagle", kE, 1.4f, false, kFx, 0.7f, [](Take& t) { synth::birdCall(t, synth::Bird::Eagle); }},
  SynthRecipe{"pigeon", kE, 1.4f, false, kFx, 0.5f, [](Take& t) { synth::birdCall(t, synth::Bird::Pigeon); }},
  SynthRecipe{"seagull", kE, 1.3f, false, kFx, 0.7f, [](Take& t) { synth::birdCall(t, synth::Bird::Seagull); }},
  SynthRecipe{"owl", kE, 1.6f, false, kFx, 0.5f, [](Take& t) { synth::birdCall(t, synth::Bird::Owl); }},
  SynthRecipe{"sparrow", kE, 0.7f, false, kFx, 0.6f, [](Take& t) { synth::birdCall(t, synth::Bird::Sparrow); }},
  SynthRecipe{"deer", kE, 0.9f, false, kFx, 0.7f, [](Take& t) { synth::animalCall(t, synth::Animal::Deer); }},
  SynthRecipe{"boar", kE, 0.9f, false, kFx, 0.7f, [](Take& t) { synth::animalCall(t, synth::Animal::Boar); }},
  SynthRecipe{"fox", kE, 0.7f, false, kFx, 0.7f, [](Take& t) { synth::animalCall(t, synth::Animal::Fox); }},
  SynthRecipe{"bear", kE, 1.5f, false, kFx, 0.75f, [](Take& t) { synth::animalCall(t, synth::Animal::Bear); }},
  SynthRecipe{"wolf", kE, 2.5f, false, kFx, 0.55f, [](Take& t) { synth::animalCall(t, synth::Animal::Wolf); }},
  SynthRecipe{"growl", kE, 0.8f, false, kFx, 0.75f, [](Take& t) { synth::animalCall(t, synth::Animal::Creature); }},
  SynthRecipe{"wing_flap", kE, 0.6f, true, kFx, 0.5f, [](Take& t) { synth::wings(t, false); }},
  SynthRecipe{"wings_takeoff", kE, 1.0f, false, kFx, 0.6f, [](Take& t) { synth::wings(t, true); }},
  SynthRecipe{"ambience_forest", SoundKind::Ambience, 30, true, kLp, 0.45f,
              [](Take& t) { synth::ambience(t, synth::Place::Forest); }},
  SynthRecipe{"ambience_desert", SoundKind::Ambience, 30, true, kLp, 0.45f,
              [](Take& t) { synth::ambience(t, synth::Place::Desert); }},
  SynthRecipe{"ambience_snow", SoundKind::Ambience, 30, true, kLp, 0.45f,
              [](Take& t) { synth::ambience(t, synth::Place::Snow); }},
  SynthRecipe{"music_calm", SoundKind::Music, 32, true, kLp, 0.55f,
              [](Take& t) { synth::music(t, synth::Mood::Calm); }},
  SynthRecipe{"music_bright", SoundKind::Music, 32, true, kLp, 0.55f,
              [](Take& t) { synth::music(t, synth::Mood::Bright); }},
  SynthRecipe{"music_dark", SoundKind::Music, 32, true, kLp, 0.55f,
              [](Take& t) { synth::music(t, synth::Mood::Dark); }},
  SynthRecipe{"music_night", SoundKind::Music, 32, true, kLp, 0.55f,
              [](Take& t) { synth::music(t, synth::Mood::Night); }},
  SynthRecipe{"music_heroic", SoundKind::Music, 32, true, kLp, 0.55f,
              [](Take& t) { synth::music(t, synth::Mood::Heroic); }},
};
// clang-format on

bool has(std::string_view name, std::initializer_list<std::string_view> words) {
  // Matches anywhere inside the name, not on whole words, so a short word can hit inside a longer
  // one and the order of the tests in recipeByName decides. The words are lower case, so the name
  // must be too.
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return name.find(w) != std::string_view::npos; });
}

// Name patterns, most specific first: "growl" and "howl" hold "owl", so animals come
// before birds; "crowBG" is music, not a crow.
const char* recipeByName(std::string_view n) {
  // Both flags serve the ambience and the footsteps further down. Where a name holds both, desert
  // wins.
  const bool desert = has(n, {"desert", "sand"});
  const bool snow = has(n, {"snow"});
  // The suffix is tested in lower case because recipeFor has already converted the name: "crowBG"
  // arrives as "crowbg" and becomes music_dark.
  if (has(n, {"music", "song"}) || n.ends_with("bg")) {
    if (has(n, {"crow"})) return "music_dark";
    if (has(n, {"owl", "night"})) return "music_night";
    if (has(n, {"eagle", "boss", "hunt"})) return "music_heroic";
    if (has(n, {"duck", "seagul", "sparrow", "day"})) return "music_bright";
    return "music_calm";
  }
  if (has(n, {"ambien", "wind", "atmos"}))
    return desert ? "ambience_desert" : snow ? "ambience_snow" : "ambience_forest";
  // Must come before the plain wing test, since "wings_takeoff" also holds "wing".
  if (has(n, {"takeoff", "take_off"})) return "wings_takeoff";
  // Stands ahead of the birds, so "crow_wing_flap" gives the flap and not the call.
  if (has(n, {"wing", "flap"})) return "wing_flap";
  if (has(n, {"creature", "creeper", "growl", "monster", "zombie"})) return "growl";
  if (has(n, {"wolf", "howl"})) return "wolf";
  if (has(n, {"deer", "stag", "bleat"})) return "deer";
  if (has(n, {"boar", "hog"})) return "boar";
  if (has(n, {"fox"})) return "fox";
  if (has(n, {"bear"})) return "bear";
  // Each word here is both the pattern and the recipe name. The pointers refer to string literals,
  // so returning one is valid after the loop.
  for (const char* bird : {"crow", "duck", "eagle", "pigeon", "sparrow", "owl"})
    if (has(n, {bird})) return bird;
  // Kept out of the loop because the patterns differ from the recipe name; "seagul" also catches
  // the spelling with one l.
  if (has(n, {"seagul", "gull"})) return "seagull";
  // Comes before the shot test, so "gun_empty" and "dry_fire" click instead of firing. Reload and
  // bolt are ahead of it for the same reason: "gun_reload" also holds "gun".
  if (has(n, {"empty", "dry"})) return "dry_click";
  if (has(n, {"reload"})) return "reload";
  if (has(n, {"ready", "bolt"})) return "bolt";
  if (has(n, {"shot", "fire", "gun"})) return "rifle_shot";
  if (has(n, {"switch", "equip"})) return "weapon_switch";
  if (has(n, {"impact", "bullet_hit"})) return "impact";
  // Must stay ahead of the footsteps: "grunt" contains "run" and would otherwise turn into steps.
  if (has(n, {"hurt", "pain", "grunt"})) return "pain";
  if (has(n, {"footstep", "walk", "run", "crouch", "step"}))
    return desert ? "footsteps_sand" : snow ? "footsteps_snow" : "footsteps_grass";
  if (has(n, {"climb", "ladder"})) return "climb";
  if (has(n, {"jump"})) return "jump";
  if (has(n, {"land"})) return "land";
  if (has(n, {"click", "button", "ui_"})) return "ui_click";
  // No pattern leads to hit_marker or kill_confirm, so recipeFor returns those two only through
  // the "synth" key.
  return nullptr;
}

}  // namespace

std::span<const SynthRecipe> Synth::recipes() { return kRecipes; }

// The comparison is exact and case-sensitive. The result points into the constant table, so it
// stays valid for the whole run and must not be freed.
const SynthRecipe* Synth::find(std::string_view recipe) {
  for (const SynthRecipe& r : kRecipes)
    if (recipe == r.name) return &r;
  return nullptr;
}

const SynthRecipe* Synth::recipeFor(std::string_view clipName, const engine::Value& entry) {
  // A string key settles the matter: if it names no recipe the result is nullptr, with no fallback
  // to the clip name. A key of another type is ignored.
  if (const engine::Value* key = entry.find("synth"); key && key->isString())
    return find(key->asString());
  std::string lower(clipName);
  // tolower is undefined for negative values other than EOF, so each char goes through unsigned
  // char first.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const char* name = recipeByName(lower);
  return name ? find(name) : nullptr;
}

std::uint64_t Synth::seedFor(std::string_view clipName, const engine::Value& entry) {
  std::uint64_t seed = dsp::hashName(clipName);
  // The multiplication spreads small integers over all 64 bits, so seeds 1 and 2 change far more
  // than the lowest bits. Seed 0 leaves the name's hash as it is, and a negative one wraps, which
  // is well defined for unsigned values.
  if (const engine::Value* key = entry.find("seed"); key && key->isNumber())
    seed ^= static_cast<std::uint64_t>(key->asInt()) * 0x9E3779B97F4A7C15ull;
  return seed;
}

std::vector<float> Synth::render(const SynthRecipe& recipe, float length, std::uint64_t seed) {
  // Written as a negation so that NaN is turned away along with zero and negative lengths.
  if (!(length > 0)) return {};
  length = std::min(length, kMaxLength);
  std::vector<float> out(static_cast<std::size_t>(std::lround(length * static_cast<float>(recipe.rate))));
  // A tiny positive length can still round to nothing: 0.00001 s at 48000 is 0.48 of a sample.
  if (out.empty()) return out;
  Take take{out, recipe.rate, length, dsp::Rng(seed)};
  recipe.render(take);
  // Brings the buffer back to the promised count if the recipe left it at another size, cutting
  // the excess or padding with zeros.
  out.resize(static_cast<std::size_t>(std::lround(length * static_cast<float>(recipe.rate))));
  // A one-shot starts and ends at silence, so it cannot click however it is cut.
  if (!recipe.loop) dsp::fadeEdges(out, recipe.rate, 0.0008f, 0.006f);
  // Runs after the fades so the peak is measured on the final shape; a loud first sample that the
  // fade removes does not hold the level down.
  dsp::normalize(out, recipe.peak);
  return out;
}

}  // namespace app
