#pragma once
// Encodes and writes screenshots on a worker thread, so the frame that takes one costs only
// the read-back of its pixels. Pictures are written in the order they were taken; the
// destructor writes whatever is still queued.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "render/image.h"

namespace app {

class ScreenshotWriter {
 public:
  ScreenshotWriter();
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Queues `image` for `file`. Makes the folder at once, so the usual failure (a folder
  // that cannot be made) is known to the caller; false (logged) then.
  bool save(render::Image image, const std::filesystem::path& file);
  // Waits until every queued picture is written. False when any written since the last
  // call failed (each failure is logged with its file).
  bool finish();

 private:
  struct Job {
    render::Image image;
    std::filesystem::path file;
  };
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;  // a job arrived, or stop
  std::condition_variable idle_;  // the queue ran empty
  std::deque<Job> queue_;
  bool busy_ = false;  // the worker holds a job outside the queue
  bool stop_ = false;
  bool failed_ = false;
  std::thread worker_;  // last: starts after the state it uses exists
};

}  // namespace app
