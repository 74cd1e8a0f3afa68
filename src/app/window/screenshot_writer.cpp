/*
 * Passes pictures from the calling thread to one worker that makes them opaque and writes them as
 * PNG. save queues a job and wakes the worker, work takes jobs from the front, and finish waits
 * for the rest; mutex_ guards the queue and the flags they share.
 */
#include "app/window/screenshot_writer.h"

#include <system_error>

#include "engine/core/log.h"

namespace app {

ScreenshotWriter::ScreenshotWriter() : worker_([this] { work(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

bool ScreenshotWriter::save(render::Image image, const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    engine::logError("screenshot: cannot make the folder {}: {}", file.parent_path().string(),
                     ec.message());
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(image), file});
  }
  wake_.notify_one();
  return true;
}

bool ScreenshotWriter::finish() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: work removes a job before writing it, and busy_ covers that gap.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

void ScreenshotWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Encoding runs unlocked, so save can queue more pictures meanwhile; job belongs to this
    // thread alone.
    lock.unlock();

    // Blended UI leaves partial alpha in the framebuffer; a screenshot is opaque.
    for (std::size_t i = 3; i < job.image.rgba.size(); i += 4) job.image.rgba[i] = 255;
    const bool written = render::writePng(job.file.string(), job.image);  // logs a failure
    if (written) engine::logInfo("screenshot saved to {}", job.file.string());

    lock.lock();
    busy_ = false;
    if (!written) failed_ = true;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace app
