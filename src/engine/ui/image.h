#pragma once
// A sprite, optionally drawn in part (progress bars, dials): a Filled image shows the
// fraction fillAmount of itself, swept horizontally, vertically or radially.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Graphic {
 public:
  std::string sprite;  // texture name; empty draws a plain rectangle of the colour
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const;  // 0..1
  void setFillAmount(float amount);  // clamped to 0..1

  static void describe(Describe<Image>& d);

 private:
  float fillAmount_ = 1;
};

// A texture drawn as it is (no sprite slicing or filling).
class RawImage final : public Graphic {
 public:
  std::string texture;

  static void describe(Describe<RawImage>& d);
};

}  // namespace engine
