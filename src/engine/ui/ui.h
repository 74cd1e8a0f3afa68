#pragma once
// Makes the UI component types (Canvas, UiRect, Text, Image, RawImage, Button, Scrollbar)
// known to scenes and scripts.
namespace engine {
void registerUiTypes();
}
