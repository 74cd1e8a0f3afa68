/*
 * Loads the two clip tables into maps keyed by name and answers lookups from them. The constructor
 * reads both files through readTable(), which checks each entry and hands good ones to
 * addAnimation() or addSound(). A missing or malformed file leaves its map empty, while a bad
 * entry costs only itself.
 */
#include "engine/media/clip_library.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

ClipLibrary::ClipLibrary(Runtime& runtime) {
  const auto dir = runtime.options().assetDir / "clips";
  readTable((dir / "animations.json").string(), false);
  readTable((dir / "sounds.json").string(), true);
}

void ClipLibrary::readTable(const std::string& path, bool sounds) {
  std::ifstream in(path);
  if (!in) {
    logWarning("clip table {} is missing; no clips from it", path);
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto table = Value::parse(text.str(), &error);
  if (!table) {
    logError("clip table {}: {}", path, error);
    return;
  }
  const Value* clips = table->find("clips");
  if (!clips || !clips->isArray()) {
    logError("clip table {}: expected {{\"clips\": [...]}}", path);
    return;
  }
  for (std::size_t i = 0; i < clips->size(); ++i) {
    const Value& entry = clips->asArray()[i];
    const Value* name = entry.find("name");
    const Value* length = entry.find("length");
    const Value* loop = entry.find("loop");
    // The first failed check sets the reason, and a null reason means the entry is usable. Sounds
    // skip the loop check because their entry is kept whole as data.
    const char* why = nullptr;
    if (!name || !name->isString() || name->asString().empty()) {
      why = "needs a \"name\"";
    } else if (!length || !length->isNumber() || !(length->asDouble() >= 0)) {
      why = "needs a \"length\" in seconds (a number >= 0)";
    } else if (!sounds && loop && !loop->isBool()) {
      why = "\"loop\" must be true or false";
    }
    if (why) {
      logError("clip table {}: entry {} {}", path, i, why);
      continue;
    }
    // Checked before adding, since the add replaces silently: "fire" at 0.35 and then at 0.5
    // leaves one clip of 0.5 s.
    const bool known = sounds ? sounds_.count(name->asString()) : animations_.count(name->asString());
    if (known) logWarning("clip table {}: clip '{}' is listed twice; the later entry wins", path, name->asString());
    const auto len = static_cast<float>(length->asDouble());
    if (sounds) {
      addSound({name->asString(), len, entry});
    } else {
      addAnimation({name->asString(), len, loop && loop->asBool()});
    }
  }
}

// Looks up by string_view without building a string; nullptr when the name is unknown.
const AnimationClip* ClipLibrary::animation(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

const SoundClip* ClipLibrary::sound(std::string_view name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

// insert_or_assign keeps an existing node, so pointers to the clip stay valid.
void ClipLibrary::addAnimation(AnimationClip clip) {
  // Copied, not moved, because the clip itself still needs its name when it goes into the map.
  std::string key = clip.name;
  animations_.insert_or_assign(std::move(key), std::move(clip));
}

void ClipLibrary::addSound(SoundClip clip) {
  std::string key = clip.name;
  sounds_.insert_or_assign(std::move(key), std::move(clip));
}

}  // namespace engine
