/*
 * Describes the fields of the drawn elements under the names scenes use, each concrete type adding
 * its own to those of Graphic, and keeps an image's fill fraction within 0..1.
 */
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void Graphic::describe(Describe<Graphic>& d) {
  d.field("colour", &Graphic::colour).field("raycastTarget", &Graphic::raycastTarget);
}

void Text::describe(Describe<Text>& d) {
  // The names follow the order of the enumerators in TextAlignment, so a change to one list must
  // be made in the other.
  registerEnumNames(typeid(TextAlignment),
                    {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  d.base<Graphic>()
      .field("text", &Text::text_)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("outline", &Text::outline);
}

// Scenes write the field directly, so reads clamp as well as writes.
float Image::fillAmount() const { return clamp01(fillAmount_); }
void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

void Image::describe(Describe<Image>& d) {
  registerEnumNames(typeid(ImageType), {"Simple", "Filled"});
  registerEnumNames(typeid(FillMethod), {"Horizontal", "Vertical", "Radial"});
  // fillAmount is bound to the raw member, past setFillAmount: a scene's 1.5 stays stored and
  // reads as 1.
  d.base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount_);
}

void RawImage::describe(Describe<RawImage>& d) {
  d.base<Graphic>().field("texture", &RawImage::texture);
}

}  // namespace engine
