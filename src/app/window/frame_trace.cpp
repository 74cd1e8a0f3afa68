/*
 * Keeps the latest rows in a fixed ring, overwriting the oldest once it is full; rows() puts them
 * back in time order, and both the CSV and the list of longest frames are built from that copy.
 */
#include "app/window/frame_trace.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "engine/core/log.h"

namespace app {

FrameTrace::FrameTrace(std::size_t capacity) : rows_(std::max<std::size_t>(capacity, 1)) {}

void FrameTrace::record(const FrameTraceRow& row) {
  rows_[next_] = row;
  next_ = (next_ + 1) % rows_.size();
  count_ = std::min(count_ + 1, rows_.size());
}

std::vector<FrameTraceRow> FrameTrace::rows() const {
  std::vector<FrameTraceRow> out;
  out.reserve(count_);
  // Once full, next_ is the slot to be overwritten next and so holds the oldest row. With 4 slots
  // and 6 records next_ is 2, and the rows come from slots 2, 3, 0, 1.
  const std::size_t first = count_ < rows_.size() ? 0 : next_;
  for (std::size_t i = 0; i < count_; ++i) out.push_back(rows_[(first + i) % rows_.size()]);
  return out;
}

bool FrameTrace::writeCsv(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::trunc);
  if (out) {
    out << "frame,ms,sim_ms,draw_ms,present_ms,fixed_steps,shadow_maps,uploads,draw_calls,"
           "triangles,shadow_triangles\n";
    for (const FrameTraceRow& r : rows()) {
      out << fmt::format("{},{:.3f},{:.3f},{:.3f},{:.3f},{},{},{},{},{},{}\n", r.frame, r.ms,
                         r.simMs, r.drawMs, r.presentMs, r.fixedSteps, r.shadowMaps, r.uploads,
                         r.drawCalls, r.triangles, r.shadowTriangles);
    }
  }
  if (!out) {
    engine::logError("frame trace: cannot write {}", file.string());
    return false;
  }
  return true;
}

std::string FrameTrace::longest(std::size_t count) const {
  std::vector<FrameTraceRow> sorted = rows();
  count = std::min(count, sorted.size());
  // Just the first count places are put in order, longest first; count is clamped above because
  // the middle iterator must not pass the end. Frames of equal length may come in either order.
  std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count),
                    sorted.end(),
                    [](const FrameTraceRow& a, const FrameTraceRow& b) { return a.ms > b.ms; });
  std::string text = "longest frames:";
  for (std::size_t i = 0; i < count; ++i) {
    const FrameTraceRow& r = sorted[i];
    text += fmt::format(
        "{} #{} {:.1f} ms (sim {:.1f}, draw {:.1f}, present {:.1f}, steps {}, shadow {}, "
        "uploads {})",
        i ? "," : "", r.frame, r.ms, r.simMs, r.drawMs, r.presentMs, r.fixedSteps, r.shadowMaps,
        r.uploads);
  }
  return text;
}

}  // namespace app
