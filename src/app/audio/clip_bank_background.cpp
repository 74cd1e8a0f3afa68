// The clip bank's background thread: the game's start does not wait for the synthesiser.
// Effects are made in table order straight away; the long beds (music, ambience) take
// most of the synthesis time and memory, and only a few of them are heard in one hunt, so
// each waits until prepare() first asks for it. A clip asked for goes to the front.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "app/audio/clip_bank.h"
#include "app/audio/synth.h"
#include "engine/core/log.h"

namespace app {

namespace {

// Synthesis is background work: on a machine with few cores the frame's threads (the game
// and the software rasteriser's) go first, so a clip being made never lengthens a frame.
void yieldToFrames() {
#ifdef __linux__
  // A thread's nice value is its own on Linux; a failure leaves it as it was.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
}

}  // namespace

struct ClipBank::Background {
  std::mutex mutex;
  std::condition_variable wake;  // work to do, or stop
  std::condition_variable idle;  // the queue ran dry
  std::deque<Job*> queue;        // to make, front first
  std::vector<Job*> deferred;    // made only once asked for
  std::vector<Job*> finished;    // made, for collect()
  std::atomic<bool> anyFinished{false};
  Job* running = nullptr;
  bool stop = false;
  std::filesystem::path soundDir;
  std::thread thread;

  void run() {
    yieldToFrames();
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !queue.empty(); });
      if (stop) return;
      Job* job = queue.front();
      queue.pop_front();
      running = job;
      lock.unlock();
      makeGuarded(*job, soundDir);
      lock.lock();
      running = nullptr;
      finished.push_back(job);
      anyFinished.store(true, std::memory_order_release);
      if (queue.empty()) idle.notify_all();
    }
  }
};

// Here, where the background's type is complete.
ClipBank::ClipBank(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

ClipBank::~ClipBank() {
  if (!background_) return;
  {
    std::lock_guard lock(background_->mutex);
    background_->stop = true;
    background_->queue.clear();
    background_->deferred.clear();
  }
  background_->wake.notify_all();
  background_->thread.join();  // after the clip it is making, if any
}

void ClipBank::startTable(engine::Runtime& runtime) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> names;
  std::vector<Job> jobs = tableJobs(runtime, names);
  const auto soundDir = assetDir_ / "sounds";
  std::size_t now = 0, fromFiles = 0, effects = 0, beds = 0;
  std::vector<Job*> queued, deferred;
  for (Job& job : jobs) {
    // Files (and their fallbacks) are read here, so every clip without samples is known
    // and reported at load, as loadTable does.
    if (!job.recipe || job.hasFile) {
      makeGuarded(job, soundDir);
      ++now;
      fromFiles += job.fromFile;
      store(job);
      continue;
    }
    auto& owned = backgroundJobs_.emplace_back(std::make_unique<Job>(std::move(job)));
    pending_.emplace(owned->out.name, owned.get());
    const bool bed = owned->recipe->kind != SoundKind::Effect;
    (bed ? deferred : queued).push_back(owned.get());
    ++(bed ? beds : effects);
  }
  if (!queued.empty() || !deferred.empty()) {
    if (!background_) {
      background_ = std::make_unique<Background>();
      background_->soundDir = soundDir;
      background_->thread = std::thread([b = background_.get()] { b->run(); });
    }
    {
      std::lock_guard lock(background_->mutex);
      background_->queue.insert(background_->queue.end(), queued.begin(), queued.end());
      background_->deferred.insert(background_->deferred.end(), deferred.begin(), deferred.end());
      background_->finished.reserve(backgroundJobs_.size());
    }
    finishedScratch_.reserve(backgroundJobs_.size());
    background_->wake.notify_all();
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  engine::logInfo("audio: {} sound clips ready ({} made now, {} from files), {} effects being synthesised in the "
                  "background, {} music and ambience beds synthesised when first played; in {} ms",
                  size(), now, fromFiles, effects, beds, ms);
  reportSilent(names);
}

void ClipBank::hurry(Job& job) {
  if (!background_) return;
  Background& b = *background_;
  {
    std::lock_guard lock(b.mutex);
    if (b.running == &job) return;
    if (auto it = std::find(b.deferred.begin(), b.deferred.end(), &job); it != b.deferred.end()) {
      b.deferred.erase(it);
    } else if (auto q = std::find(b.queue.begin(), b.queue.end(), &job); q != b.queue.end()) {
      if (q == b.queue.begin()) return;
      b.queue.erase(q);
    } else {
      return;  // made; collect() stores it
    }
    b.queue.push_front(&job);
  }
  b.wake.notify_all();
}

void ClipBank::collect() {
  if (!background_ || !background_->anyFinished.exchange(false, std::memory_order_acquire)) return;
  {
    std::lock_guard lock(background_->mutex);
    finishedScratch_.swap(background_->finished);
  }
  for (Job* job : finishedScratch_) {
    pending_.erase(job->out.name);
    store(*job);
    std::erase_if(backgroundJobs_, [&](const std::unique_ptr<Job>& owned) { return owned.get() == job; });
  }
  finishedScratch_.clear();
}

void ClipBank::finishBackground() {
  if (!background_) return;
  Background& b = *background_;
  {
    std::unique_lock lock(b.mutex);
    b.queue.insert(b.queue.end(), b.deferred.begin(), b.deferred.end());
    b.deferred.clear();
    b.wake.notify_all();
    b.idle.wait(lock, [&] { return b.queue.empty() && !b.running; });
  }
  collect();
}

}  // namespace app
