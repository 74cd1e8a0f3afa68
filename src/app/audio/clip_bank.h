#pragma once
// The samples of every sound clip, made once on the main thread and then only read (the
// audio thread reads them through the mixer's snapshots). Samples are never freed or
// moved while the bank lives, so a pointer handed out stays valid.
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
  explicit ClipBank(std::filesystem::path assetDir = WS_ASSET_DIR);

  // Prepares every clip of the runtime's sound table, synthesising in parallel, and
  // logs one warning listing the clips left without samples.
  void loadTable(engine::Runtime& runtime);
  // The clip's samples, made on first use; nullptr (reported once) when it has none.
  const ClipSamples* prepare(const engine::SoundClip& clip);
  const ClipSamples* find(std::string_view name) const;
  // Adds or replaces a clip's samples (tests, generated content); earlier ones stay valid.
  const ClipSamples* add(ClipSamples samples);

  // Names of clips that have no samples, in the order they were met.
  const std::vector<std::string>& missing() const { return missing_; }
  std::size_t size() const { return byName_.size(); }
  std::size_t bytes() const;

 private:
  struct Job;
  static void make(Job& job, const std::filesystem::path& soundDir);
  static void makeGuarded(Job& job, const std::filesystem::path& soundDir) noexcept;
  const ClipSamples* store(Job& job);

  std::filesystem::path assetDir_;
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
