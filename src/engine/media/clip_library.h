#pragma once
// The animation and sound clip tables of assets/clips (animations.json, sounds.json),
// read once per runtime. Clip lengths drive gameplay timing (fire cycles, reloads), so
// they are authored data, not measured from media files.
//
// animations.json: {"clips": [{"name": "fire", "length": 0.35, "loop": false}, ...]}
// sounds.json:     {"clips": [{"name": "rifle_shot", "length": 1.1, ...}, ...]}
// A sound entry may carry further keys ("file", synthesis settings) for the mixer; they
// are kept as written in SoundClip::data. Other top-level keys ("about") are ignored.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/core/value.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds at speed 1
  bool loop = false;
};

struct SoundClip {
  std::string name;
  float length = 0;  // seconds at pitch 1
  Value data;        // the table entry as written, for the mixer
};

class ClipLibrary final : public Service {
 public:
  // Reads <assetDir>/clips/animations.json and sounds.json; problems are logged with the
  // file and entry, and the entries that are sound are kept.
  explicit ClipLibrary(Runtime& runtime);

  const AnimationClip* animation(std::string_view name) const;
  const SoundClip* sound(std::string_view name) const;
  // Adds or replaces a clip (tests, generated content). Pointers handed out stay valid.
  void addAnimation(AnimationClip clip);
  void addSound(SoundClip clip);
  std::size_t animationCount() const { return animations_.size(); }
  std::size_t soundCount() const { return sounds_.size(); }

 private:
  void readTable(const std::string& path, bool sounds);

  std::unordered_map<std::string, AnimationClip, StringHash, std::equal_to<>> animations_;
  std::unordered_map<std::string, SoundClip, StringHash, std::equal_to<>> sounds_;
};

}  // namespace engine
