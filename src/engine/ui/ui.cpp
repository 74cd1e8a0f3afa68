/*
 * Registers the UI component types in one call, including the bases Graphic and Selectable that
 * the concrete types name in their descriptions.
 */
#include "engine/ui/ui.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void registerUiTypes() {
  registerType<Canvas>();
  registerType<UiRect>();
  registerType<Graphic>();
  registerType<Text>();
  registerType<Image>();
  registerType<RawImage>();
  registerType<Selectable>();
  registerType<Button>();
  registerType<Scrollbar>();
}

}  // namespace engine
