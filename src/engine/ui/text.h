#pragma once
// A text label. text() returns a reference so that reflected references to a Text read
// as its text in script expectations.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text final : public Graphic {
 public:
  int fontSize = 14;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;
  // A dark rim around the letters (alpha 0: none), so a label over the 3D world reads
  // on sky, grass and snow alike.
  Color outline{0, 0, 0, 0};

  const std::string& text() const { return text_; }
  // Reuses the label's storage, so rewriting a label every frame does not allocate.
  void setText(std::string_view text) { text_.assign(text); }

  static void describe(Describe<Text>& d);

 private:
  std::string text_;
};

}  // namespace engine
