#pragma once
// A per-frame trace of a windowed run, for --stats: how long each frame took and what it
// did that can make one frame long (a shadow map drawn, uploads, physics steps taken), so a
// spike in the percentiles can be put down to its cause. Rows go into a buffer reserved up
// front (a ring once full) and are written out once, when the run ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct FrameTraceRow {
  std::int64_t frame = 0;
  float ms = 0;         // start of this frame to the start of the next
  float simMs = 0;      // the game's step, less the drawing
  float drawMs = 0;     // building and submitting the picture
  float presentMs = 0;  // the swap (and, off-screen, waiting for the picture)
  int fixedSteps = 0;   // physics steps the game's step took
  int shadowMaps = 0;   // shadow maps drawn (cached casters and the moving ones)
  int uploads = 0;      // meshes, textures, shaders and glyph atlases made this frame
  int drawCalls = 0;
  int triangles = 0;        // drawn in every pass, the shadow layers' included
  int shadowTriangles = 0;  // of those, drawn into the shadow layers
};

class FrameTrace {
 public:
  explicit FrameTrace(std::size_t capacity = 1 << 17);
  void record(const FrameTraceRow& row);
  std::size_t size() const { return count_; }
  // The kept rows, oldest first.
  std::vector<FrameTraceRow> rows() const;
  // A CSV with a header line; false (logged) when the file cannot be written.
  bool writeCsv(const std::filesystem::path& file) const;
  // "longest frames: #812 31.2 ms (sim 2.1, draw 27.0, present 1.9, steps 1, shadow 1,
  // uploads 0), ..." for the `count` longest frames.
  std::string longest(std::size_t count) const;

 private:
  std::vector<FrameTraceRow> rows_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace app
