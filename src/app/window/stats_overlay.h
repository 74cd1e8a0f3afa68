#pragma once
// The frame-time readout in the bottom-left corner (--stats, or "statsOverlay" in the
// settings): the median and the worst frame of the last two seconds and the frame rate.
// The text is made again twice a second into the same string, so drawing it allocates
// nothing in a steady run.
#include <array>
#include <string>

namespace render {
class Font;
class UiPainter;
}  // namespace render

namespace app {

class StatsOverlay {
 public:
  // One drawn frame took `seconds` (from the previous one's start).
  void record(double seconds);
  // Draws the readout; call inside the painter's begin/end.
  void draw(render::UiPainter& painter, render::Font& font, int width, int height);
  const std::string& text() const { return text_; }

 private:
  void summarise();

  static constexpr std::size_t kFrames = 240;
  std::array<float, kFrames> times_{};  // milliseconds, a ring
  std::array<float, kFrames> sorted_{};
  std::size_t next_ = 0, count_ = 0;
  double sinceText_ = 0;
  std::string text_ = "frame time: measuring";
};

}  // namespace app
