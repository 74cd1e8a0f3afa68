#pragma once
// The mixing itself, free of SDL so it can be driven directly. The main thread hands over
// a snapshot of what should sound (submit); the audio thread mixes from the latest one
// (mix). The two meet only in a short locked swap of preallocated lists, so neither
// allocates and the audio thread never sees an engine object.
//
// A voice is followed by its serial: a voice seen again continues from where the audio
// thread has got to (it never jumps back to the snapshot's older time), a new serial
// starts afresh, and a voice that leaves the snapshot fades out over kFadeSeconds.
// Gains glide at the same rate, so volume, pan and mute changes never click.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace app {

struct ClipSamples;

// One voice of a snapshot, worked out on the main thread.
struct MixVoice {
  std::uint64_t serial = 0;
  const ClipSamples* clip = nullptr;  // must outlive every mix that can see it
  double position = 0;                // clip samples from its start, at the snapshot
  float step = 1;                     // clip samples per output frame (pitch × rates)
  float gainLeft = 0, gainRight = 0;  // 0 for a muted voice, which still advances
  bool loop = false;
};

class MixerCore {
 public:
  static constexpr std::size_t kMaxVoices = 256;  // a snapshot holds at most this many
  static constexpr float kFadeSeconds = 0.005f;
  static constexpr float kResyncSeconds = 0.25f;  // drift beyond this follows the snapshot

  explicit MixerCore(int outputRate = 48000);

  // Main thread: the voices to mix from now on (beyond kMaxVoices they are dropped).
  void submit(std::span<const MixVoice> voices);
  // Audio thread: `frames` interleaved stereo frames into `out`.
  void mix(std::int16_t* out, std::size_t frames) noexcept;
  // Voices that found no free slot, since the start (any thread).
  std::size_t dropped() const { return dropped_.load(std::memory_order_relaxed); }
  int rate() const { return rate_; }

 private:
  struct Playing {
    std::uint64_t serial = 0;
    const ClipSamples* clip = nullptr;
    double position = 0;
    float step = 1;
    float left = 0, right = 0;              // gains now
    float targetLeft = 0, targetRight = 0;  // gains aimed at
    bool used = false, loop = false, ended = false, stopping = false, seen = false;
  };
  static constexpr std::size_t kChunk = 512;

  void takeSnapshot() noexcept;
  void start(const MixVoice& v) noexcept;
  void mixVoice(Playing& p, float* accum, std::size_t frames) noexcept;
  void advanceSilently(Playing& p, std::size_t frames) noexcept;

  int rate_;
  float slew_;  // largest gain change per frame
  std::mutex handover_;
  std::vector<MixVoice> back_, middle_, front_;
  bool fresh_ = false;
  std::array<Playing, 2 * kMaxVoices> playing_{};  // room for a full mix plus its fade-outs
  std::array<float, 2 * kChunk> accum_{};
  std::atomic<std::size_t> dropped_{0};
};

}  // namespace app
