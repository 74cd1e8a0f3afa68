#pragma once
// The window's line to the hunting HUD: whether one is up, its reflected handlers
// (fire, zoom, reload) and its pause button. The HUD and the menu panels are found by
// their reflected type names, so the window needs none of the game's code.
//
// "Up" means hunting: the HUD is active and no other menu panel (a pause or result panel
// opened over it as a sub-menu) is, so the mouse looks around instead of pointing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Button;
class Component;
class Entity;
class Runtime;
struct FieldInfo;
struct TypeInfo;
}  // namespace engine

namespace app {

class HudLink {
 public:
  static constexpr const char* kHudType = "HUDMenuController";
  static constexpr const char* kMenuType = "IMenuController";

  // `pauseButtonPath`: slash path of the pause button; empty = the button whose click
  // bindings call the HUD's Pause method.
  explicit HudLink(std::string pauseButtonPath = {}, std::string hudType = kHudType,
                   std::string menuType = kMenuType);

  // Looks at the HUD and the menus again (once per frame, before input is handled).
  void refresh(engine::Runtime& runtime);
  // The hunting HUD when it is up, else nullptr.
  engine::Component* hud() const { return covered_ ? nullptr : hud_.get(); }
  bool up() const { return hud() != nullptr; }

  // The level director's scope flag (its class-level "isZooming"); false without one.
  bool zooming() const;

  // Calls a reflected handler of the HUD; false when no HUD is up or it has no such method.
  bool call(engine::Runtime& runtime, std::string_view method);

  // Presses the HUD's pause button as a click would, so the game opens its own pause
  // panel. Without a button it calls the HUD's Pause directly (logged). False when no
  // HUD is up.
  bool pressPause(engine::Runtime& runtime);

  // Escape on a panel over the HUD, as a desktop player expects: presses the shown
  // button that resumes from pause or declines the extra-time offer. False when no such
  // panel is up (the key then does what the game makes of it).
  bool pressBack(engine::Runtime& runtime);

  // The button a pause press goes to, or nullptr.
  engine::Button* findPauseButton(engine::Runtime& runtime) const;

 private:
  void lookUpTypes();
  void rescanMenus(engine::Runtime& runtime);
  void collectMenus(const engine::Entity& e);

  std::string pausePath_;
  std::string hudTypeName_, menuTypeName_;
  const engine::TypeInfo* hudType_ = nullptr;
  const engine::TypeInfo* menuType_ = nullptr;
  const engine::FieldInfo* zoomFlag_ = nullptr;
  bool typesLooked_ = false;
  engine::Ref<engine::Component> hud_;
  bool covered_ = false;
  std::vector<engine::Ref<engine::Component>> menus_;  // every panel, shown or not
  std::size_t scannedEntities_ = static_cast<std::size_t>(-1);
  std::int64_t scannedFrame_ = -1000;
};

}  // namespace app
