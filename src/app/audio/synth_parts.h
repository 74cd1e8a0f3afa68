#pragma once
// Inside the synthesiser: what a recipe renders into, and the recipe families. Each
// family lives in its own file (weapons, movement, voices, nature, music).
#include <span>
#include <vector>

#include "app/audio/dsp.h"

namespace app::synth {

// One rendering: `out` is already sized to the clip's length and zeroed.
struct Take {
  std::vector<float>& out;
  int rate;
  float length;  // seconds
  dsp::Rng rng;

  std::span<float> span() { return out; }
  float seconds(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// Weapons and interface (synth_weapons.cpp).
void rifleShot(Take& t);
void bolt(Take& t);
void reload(Take& t);
void dryClick(Take& t);
void weaponSwitch(Take& t);
void impact(Take& t);
void uiClick(Take& t);
void hitMarker(Take& t);    // a struck target
void killConfirm(Take& t);  // a kill
// A metallic click at `at` seconds: a noise snap ringing at a few metal partials.
void metalClick(Take& t, float at, float strength, float brightness);

// Movement (synth_movement.cpp).
enum class Ground { Grass, Sand, Snow };
void footsteps(Take& t, Ground ground);
void climb(Take& t);
void jump(Take& t);
void land(Take& t);

// Voices of people, animals and birds (synth_voices.cpp).
enum class Animal { Deer, Boar, Fox, Bear, Wolf, Creature };
enum class Bird { Crow, Duck, Eagle, Pigeon, Seagull, Owl, Sparrow };
void pain(Take& t);
void animalCall(Take& t, Animal animal);
void birdCall(Take& t, Bird bird);
// A tonal chirp from `fromHz` to `toHz` at `at` seconds (small birds, ambience).
void chirp(std::span<float> out, int rate, float at, float duration, float fromHz, float toHz,
           float gain, bool wrap);

// Wings and ambience loops (synth_nature.cpp).
enum class Place { Forest, Desert, Snow };
void wings(Take& t, bool takeoff);
void ambience(Take& t, Place place);

// Music loops (synth_music.cpp).
enum class Mood { Calm, Bright, Dark, Night, Heroic };
void music(Take& t, Mood mood);

}  // namespace app::synth
