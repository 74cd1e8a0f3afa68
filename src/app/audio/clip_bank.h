#pragma once
// The samples of every sound clip, made once (on the main thread, or on the bank's
// background thread and taken in on the main thread) and then only read (the audio
// thread reads them through the mixer's snapshots). Samples are never freed or moved
// while the bank lives, so a pointer handed out stays valid.
//
// Sound-table keys the bank reads, besides "name" and "length":
//   "synth":   the synthesiser recipe (synth.h); without it the clip name picks one.
//   "seed":    an integer that varies a recipe (two pain sounds from one recipe).
//   "file":    a WAV file under assets/sounds/ (relative; no ".."); the synthesiser is
//              the fallback when it cannot be read.
//   "music":   true: follows the music volume and plays at the listener. Without the
//              key, music recipes count as music.
//   "spatial": false: plays at the listener, without pan or distance (ambience beds
//              default to false, effects to true).
// The samples always last exactly the table's length, so the mixer and the engine agree
// on when a clip ends.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {
struct SoundClip;
}

namespace app {

struct SynthRecipe;

struct ClipSamples {
  std::string name;
  std::vector<std::int16_t> samples;  // mono
  int rate = 48000;                   // samples per second
  float length = 0;                   // seconds, as the table gives it
  bool music = false;
  bool spatial = true;
};

class ClipBank {
 public:
  explicit ClipBank(std::filesystem::path assetDir = engine::defaultAssetDir());
  ~ClipBank();  // waits for the clip the background thread is making, if any
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  // Prepares every clip of the runtime's sound table, synthesising in parallel, and
  // logs one warning listing the clips left without samples. Returns when all are made.
  void loadTable(engine::Runtime& runtime);
  // The same without waiting: clips from files, and clips that can have no samples, are
  // settled now (the latter reported as loadTable does); synthesised effects are made on
  // a background thread in table order, and music and ambience beds only once prepare()
  // first asks for them. Until collect() has taken a clip in, find() does not know it.
  void startTable(engine::Runtime& runtime);
  // Takes in the clips the background thread has made; cheap when it has made none.
  void collect();
  // Makes every clip still left to the background thread, beds too, and takes them in.
  void finishBackground();
  // True while the background thread still has the clip called `name` to make.
  bool pending(std::string_view name) const { return pending_.count(name) != 0; }

  // The clip's samples, made on first use; nullptr (reported once) when it has none. For
  // a clip the background thread still has to make: nullptr, and it is made next.
  const ClipSamples* prepare(const engine::SoundClip& clip);
  const ClipSamples* find(std::string_view name) const;
  // Adds or replaces a clip's samples (tests, generated content); earlier ones stay valid.
  const ClipSamples* add(ClipSamples samples);

  // Names of clips that have no samples, in the order they were met.
  const std::vector<std::string>& missing() const { return missing_; }
  std::size_t size() const { return byName_.size(); }
  std::size_t bytes() const;

 private:
  // Everything needed to make one clip, copied out of the sound table so that it can be
  // made on another thread after the runtime that listed it has gone.
  struct Job {
    ClipSamples out;  // name, length, music and spatial settled; samples to come
    const SynthRecipe* recipe = nullptr;
    std::uint64_t seed = 0;
    std::string file;  // the entry's "file", when it is a string
    bool hasFile = false;
    bool ok = false;
    bool fromFile = false;
  };
  struct Background;
  static Job describe(const engine::SoundClip& clip);
  static void make(Job& job, const std::filesystem::path& soundDir);
  static void makeGuarded(Job& job, const std::filesystem::path& soundDir) noexcept;
  const ClipSamples* store(Job& job);
  // The table's clip names in order (into `names`) and a job for each clip not yet made.
  std::vector<Job> tableJobs(engine::Runtime& runtime, std::vector<std::string>& names);
  void reportSilent(const std::vector<std::string>& names) const;
  void hurry(Job& job);

  std::filesystem::path assetDir_;
  std::unique_ptr<Background> background_;
  std::vector<std::unique_ptr<Job>> backgroundJobs_;  // handed to the background thread
  std::unordered_map<std::string, Job*, engine::StringHash, std::equal_to<>> pending_;
  std::vector<Job*> finishedScratch_;
  std::vector<std::unique_ptr<ClipSamples>> owned_;
  // nullptr: the clip was tried and has no samples.
  std::unordered_map<std::string, const ClipSamples*, engine::StringHash, std::equal_to<>> byName_;
  std::vector<std::string> missing_;
};

// Reads a WAV file as mono 16-bit samples at `rate`; empty with `error` set on failure.
std::vector<std::int16_t> readWav(const std::filesystem::path& file, int rate, std::string& error);

// `relative` inside `base`, or empty when it is absolute, climbs out with "..", or
// leads outside through a link.
std::filesystem::path pathInside(const std::filesystem::path& base, std::string_view relative);

}  // namespace app
