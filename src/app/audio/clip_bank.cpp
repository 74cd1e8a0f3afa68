/*
 * Makes mono 16-bit samples for sound clips, from a WAV file or the synthesiser, and keeps them by
 * name. Each clip passes through a Job: describe() copies what is needed from the table entry,
 * make() fills in the samples, and store() files the result. The first two do not touch the bank's
 * members, so making can run on several threads, while store() changes the maps without a lock and
 * belongs to the thread that owns the bank. loadTable() does this for a whole table and prepare()
 * for one clip on demand. A clip that could not be made is kept as a null entry, so it is not
 * tried again.
 */
#include "app/audio/clip_bank.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/value.h"
#include "engine/media/clip_library.h"

namespace app {

namespace {

// Rounds to the nearest sample and caps the length, so an overlong table entry cannot ask for
// unbounded memory: 0.5 s at 48000 gives 24000.
std::size_t samplesFor(float length, int rate) {
  return static_cast<std::size_t>(std::lround(std::min(length, Synth::kMaxLength) * static_cast<float>(rate)));
}

// Cuts or pads file samples to the table's length: the table times the game.
void fitLength(std::vector<std::int16_t>& samples, const ClipSamples& clip) {
  const std::size_t want = samplesFor(clip.length, clip.rate);
  const auto have = samples.size();
  // A hundredth of a second, 480 samples at 48000. A smaller difference is fitted without a
  // warning.
  const auto slack = static_cast<std::size_t>(clip.rate / 100);
  if (have > want + slack || want > have + slack)
    engine::logWarning("sound clip '{}': its file lasts {:.3f} s but the table says {:.3f} s; it is {} to the table's length",
                       clip.name, static_cast<double>(have) / clip.rate, clip.length,
                       have > want ? "cut" : "padded");
  if (have > want) {
    // Fade the cut end so it does not click.
    const std::size_t fade = std::min(want, static_cast<std::size_t>(clip.rate / 200));
    // Runs backwards from the last kept sample, which is scaled to 0. At 48000 the fade is 240
    // samples, so the one at i = 120 keeps half its level.
    for (std::size_t i = 0; i < fade; ++i)
      samples[want - 1 - i] = static_cast<std::int16_t>(samples[want - 1 - i] * static_cast<float>(i) / static_cast<float>(fade));
  }
  samples.resize(want, 0);
}

std::vector<std::int16_t> toPcm(const std::vector<float>& in, const std::string& name) {
  std::vector<std::int16_t> out(in.size());
  std::size_t bad = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    float v = in[i];
    // Tested before the clamp, which would let a NaN through to the integer conversion. Infinities
    // become silence too, not full scale.
    if (!std::isfinite(v)) {
      v = 0;
      ++bad;
    }
    // Scaling by 32767 keeps both signs in range: -1 gives -32767 and 0.5 gives 16384.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
  }
  if (bad) engine::logWarning("sound clip '{}': the synthesiser gave {} samples that are not numbers; they are silent", name, bad);
  return out;
}

// The names of the sound table, in its order (the library keeps them unordered).
std::vector<std::string> tableNames(const std::filesystem::path& file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  if (!in) return names;  // the clip library has reported it
  std::stringstream text;
  text << in.rdbuf();
  const auto table = engine::Value::parse(text.str());
  if (!table) return names;
  if (const engine::Value* clips = table->find("clips"))
    for (const engine::Value& entry : clips->asArray())
      if (const engine::Value* name = entry.find("name"); name && name->isString()) names.push_back(name->asString());
  return names;
}

}  // namespace

ClipBank::Job ClipBank::describe(const engine::SoundClip& clip) {
  const engine::Value& entry = clip.data;
  Job job;
  ClipSamples& out = job.out;
  out.name = clip.name;
  out.length = clip.length;
  job.recipe = Synth::recipeFor(clip.name, entry);
  job.seed = Synth::seedFor(clip.name, entry);
  const SynthRecipe* recipe = job.recipe;
  const engine::Value* music = entry.find("music");
  // An explicit key wins over the recipe's kind, here and for "spatial". The spatial default uses
  // the music value settled here, so an effect marked as music also loses pan and distance unless
  // its entry says otherwise.
  out.music = music ? music->asBool() : recipe && recipe->kind == SoundKind::Music;
  const engine::Value* spatial = entry.find("spatial");
  out.spatial = spatial ? spatial->asBool() : !(out.music || (recipe && recipe->kind == SoundKind::Ambience));
  if (const engine::Value* file = entry.find("file"); file && file->isString()) {
    job.file = file->asString();
    job.hasFile = true;
  }
  return job;
}

// Tries the file first, then the recipe. A job with neither stays not ok, unless its length is not
// above zero.
void ClipBank::make(Job& job, const std::filesystem::path& soundDir) {
  ClipSamples& out = job.out;
  const SynthRecipe* recipe = job.recipe;
  if (job.hasFile) {
    const auto path = pathInside(soundDir, job.file);
    std::string error;
    if (path.empty()) {
      engine::logWarning("sound clip '{}': \"file\" '{}' must be a relative path inside {}; it is ignored",
                         out.name, job.file, soundDir.string());
    } else if (auto pcm = readWav(path, Synth::kEffectRate, error); error.empty()) {
      // Set before fitLength(), which works out the wanted sample count from the clip's rate.
      out.rate = Synth::kEffectRate;
      fitLength(pcm, out);
      out.samples = std::move(pcm);
      job.ok = job.fromFile = true;
      return;
    } else {
      engine::logWarning("sound clip '{}': cannot read {}: {}{}", out.name, path.string(), error,
                         recipe ? "; it is synthesised instead" : "");
    }
  }
  if (recipe) {
    out.rate = recipe->rate;
    out.samples = toPcm(Synth::render(*recipe, out.length, job.seed), out.name);
    job.ok = true;
  } else if (!(out.length > 0)) {
    job.ok = true;  // nothing to hear in a clip of no length
  }
}

// A failure to make one clip (out of memory, a file system error) leaves that clip silent
// and is reported; it must not end a synthesis thread, or the game.
void ClipBank::makeGuarded(Job& job, const std::filesystem::path& soundDir) noexcept {
  try {
    make(job, soundDir);
  } catch (const std::exception& e) {
    job.ok = false;
    engine::logError("sound clip '{}': its samples could not be made: {}", job.out.name, e.what());
  }
}

const ClipSamples* ClipBank::store(Job& job) {
  const ClipSamples* stored = nullptr;
  if (job.ok) {
    // Moves the name out along with the samples, so a caller that needs job.out.name must use it
    // before store(), as collect() does.
    stored = add(std::move(job.out));
  } else {
    // The null entry makes later prepare() calls return at once instead of trying the clip every
    // frame.
    byName_.insert_or_assign(job.out.name, nullptr);
    if (std::find(missing_.begin(), missing_.end(), job.out.name) == missing_.end())
      missing_.push_back(job.out.name);
  }
  return stored;
}

std::vector<ClipBank::Job> ClipBank::tableJobs(engine::Runtime& runtime, std::vector<std::string>& names) {
  assetDir_ = runtime.options().assetDir;
  names = tableNames(assetDir_ / "clips" / "sounds.json");
  auto& library = runtime.service<engine::ClipLibrary>();
  std::vector<Job> jobs;
  for (const std::string& name : names) {
    const engine::SoundClip* clip = library.sound(name);
    if (!clip) continue;  // a bad entry; the library said why
    auto it = byName_.find(name);
    // Skips clips known to be silent and clips already made at this length. A changed length means
    // new samples, since they must last as long as the table says.
    if (it != byName_.end() && (!it->second || it->second->length == clip->length)) continue;
    if (pending_.count(name)) continue;  // the background thread has it
    // A name listed twice gets one job.
    if (std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.out.name == name; }))
      jobs.push_back(describe(*clip));
  }
  return jobs;
}

// Clips still waiting for the background thread are not in byName_ yet, so they are not listed as
// silent.
void ClipBank::reportSilent(const std::vector<std::string>& names) const {
  std::vector<std::string> silent;
  for (const std::string& name : names)
    if (auto it = byName_.find(name); it != byName_.end() && !it->second) silent.push_back(name);
  if (!silent.empty())
    engine::logWarning("audio: {} sound clip(s) have no samples (no \"synth\" recipe or \"file\") and stay silent: {}",
                       silent.size(), fmt::join(silent, ", "));
}

void ClipBank::loadTable(engine::Runtime& runtime) {
  const auto started = std::chrono::steady_clock::now();
  // Empties pending_ first; otherwise tableJobs() would skip those clips and this call could
  // return before they were made.
  finishBackground();
  std::vector<std::string> names;
  std::vector<Job> jobs = tableJobs(runtime, names);

  // Rendering is pure and per clip, so the clips are shared out among a few threads.
  const auto soundDir = assetDir_ / "sounds";
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // The shared counter gives each index to one thread, so no two threads touch the same job and
    // jobs needs no lock.
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) makeGuarded(jobs[i], soundDir);
  };
  // No more threads than jobs, and at least one core assumed because hardware_concurrency() may
  // return 0. The calling thread is one of the workers, so 3 jobs on 8 cores start 2 more.
  const std::size_t threads = std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (std::size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  // After the joins this thread alone holds the jobs, so they can be stored in table order without
  // locking.
  for (auto& t : pool) t.join();

  std::size_t fromFiles = 0;
  for (Job& job : jobs) {
    fromFiles += job.fromFile;
    store(job);
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  engine::logInfo("audio: {} sound clips ready ({} made now, {} from files, {:.1f} MB) in {} ms", size(),
                  jobs.size(), fromFiles, static_cast<double>(bytes()) / 1e6, ms);
  reportSilent(names);
}

// May make the clip on the calling thread, which then waits for it. That happens for a name not
// met before, or one whose length differs from the stored or pending version.
const ClipSamples* ClipBank::prepare(const engine::SoundClip& clip) {
  if (auto it = byName_.find(clip.name); it != byName_.end()) {
    if (!it->second) return nullptr;
    if (it->second->length == clip.length) return it->second;
  }
  if (auto it = pending_.find(clip.name); it != pending_.end() && it->second->out.length == clip.length) {
    // Moves the waiting job to the front; the caller gets null until collect() has stored the
    // clip.
    hurry(*it->second);
    return nullptr;
  }
  Job job = describe(clip);
  makeGuarded(job, assetDir_ / "sounds");
  const ClipSamples* stored = store(job);
  if (!stored) engine::logWarning("audio: sound clip '{}' has no samples (no \"synth\" recipe or \"file\") and stays silent", clip.name);
  return stored;
}

const ClipSamples* ClipBank::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Each clip has its own allocation, so its address holds while owned_ grows. A replaced clip stays
// in owned_, because the audio thread may still be reading it.
const ClipSamples* ClipBank::add(ClipSamples samples) {
  owned_.push_back(std::make_unique<ClipSamples>(std::move(samples)));
  const ClipSamples* stored = owned_.back().get();
  byName_.insert_or_assign(stored->name, stored);
  std::erase(missing_, stored->name);
  return stored;
}

// Includes replaced clips, which still take up memory.
std::size_t ClipBank::bytes() const {
  std::size_t total = 0;
  for (const auto& c : owned_) total += c->samples.size() * sizeof(std::int16_t);
  return total;
}

std::filesystem::path pathInside(const std::filesystem::path& base, std::string_view relative) {
  const std::filesystem::path rel(relative);
  // The root name test also refuses a Windows path such as "C:x.wav", which names a drive without
  // being absolute.
  if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  std::error_code ec;
  // The weak form accepts a path whose end does not exist, so a missing file gets past here and is
  // reported by readWav().
  const auto root = std::filesystem::weakly_canonical(base, ec);
  if (ec) return {};
  const auto full = std::filesystem::weakly_canonical(base / rel, ec);
  if (ec) return {};
  // A link inside the folder may still lead out of it.
  const auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  // Compares whole components, so "sounds2" does not pass for "sounds". All of root must match the
  // start of the full path.
  if (r != root.end()) return {};
  return full;
}

// Leaves `error` untouched on success, so the caller must pass it in empty; make() judges the
// result by it.
std::vector<std::int16_t> readWav(const std::filesystem::path& file, int rate, std::string& error) {
  SDL_AudioSpec wavFormat{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &data, &bytes)) {
    error = SDL_GetError();
    return {};
  }
  // SDL picks its converters on first use without a lock: two threads converting their
  // first files at once can be told there is no conversion. One at a time, then.
  static std::mutex convertLock;
  std::lock_guard lock(convertLock);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 1, rate) < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(data);
    return {};
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len times
  // len_mult.
  std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::copy(data, data + bytes, work.begin());
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return {};
  }
  // len_cvt is only filled in by a conversion; a file already in the wanted format keeps its own
  // length.
  const auto converted = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
  std::vector<std::int16_t> out(converted / sizeof(std::int16_t));
  std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
  return out;
}

}  // namespace app
