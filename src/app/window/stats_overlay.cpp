/*
 * Keeps recent frame times in a ring and turns them into a line of text now and then. record takes
 * one frame at a time and has summarise rebuild the text once half a second has built up; draw
 * only paints the text it finds.
 */
#include "app/window/stats_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "render/font.h"
#include "render/ui_painter.h"

namespace app {
namespace {

constexpr double kTextSeconds = 0.5;
constexpr std::size_t kWindowFrames = 120;

}  // namespace

void StatsOverlay::record(double seconds) {
  times_[next_] = static_cast<float>(seconds * 1000.0);
  next_ = (next_ + 1) % kFrames;
  count_ = std::min(count_ + 1, kFrames);
  sinceText_ += seconds;
  if (sinceText_ >= kTextSeconds) {
    sinceText_ = 0;
    summarise();
  }
}

void StatsOverlay::summarise() {
  const std::size_t n = std::min(count_, kWindowFrames);
  if (n == 0) return;
  // The newest entry is at next_ - 1, and adding kFrames keeps the index from going below zero:
  // with next_ 0 and i 0 it is 239.
  for (std::size_t i = 0; i < n; ++i) sorted_[i] = times_[(next_ + kFrames - 1 - i) % kFrames];
  std::sort(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(n));
  // With 120 frames this is index 60, the upper of the two middle ones.
  const float median = sorted_[n / 2];
  const float worst = sorted_[n - 1];
  text_.clear();
  fmt::format_to(std::back_inserter(text_), "{:.0f} fps  frame {:.1f} ms  worst {:.1f} ms",
                 median > 0 ? 1000.0f / median : 0.0f, median, worst);
}

void StatsOverlay::draw(render::UiPainter& painter, render::Font& font, int, int height) {
  // The bottom-left corner: the HUD keeps its readouts along the top and the right.
  const float unit = static_cast<float>(height) / 720.0f;
  const render::Rect box{8 * unit, static_cast<float>(height) - 34 * unit, 330 * unit, 26 * unit};
  painter.rect(box, {0.0f, 0.0f, 0.0f, 0.55f});
  render::TextStyle style;
  style.size = 16 * unit;
  style.color = {1.0f, 1.0f, 1.0f, 1.0f};
  style.verticalAlign = render::TextVerticalAlign::Middle;
  const render::Rect inner{box.x + 8 * unit, box.y, box.width - 16 * unit, box.height};
  painter.text(font, text_, inner, style);
}

}  // namespace app
