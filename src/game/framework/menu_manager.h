#pragma once
// The one place that switches panels and loads scenes. Every switch shows the loading
// panel for SwitchMenuDelay seconds of real time (so it completes while the game is
// paused), then activates the target; scene loads keep the loading panel up until the
// new scene is in place. The manager's entity survives scene loads, and the loading
// panel must belong to its entity tree so the routines can hide it afterwards.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/framework/menu_controller.h"
#include "game/framework/singleton.h"

namespace game {

class MenuManager : public Singleton<MenuManager> {
 public:
  // The scene's panels, for scene authors; nothing reads it.
  std::vector<engine::Ref<IMenuController>> MenuControllers;
  // Panel types that open on top of the current panel instead of replacing it.
  std::vector<engine::Ref<IMenuController>> SubMenus;
  engine::Ref<IMenuController> LoadingScreen;
  float SwitchMenuDelay = 0;  // real seconds
  // The panel on top; only a panel of its type may go back.
  engine::Ref<IMenuController> TopStack;

  // Switches when nextMenu's type is among currentMenu's LegalMenus; otherwise nothing
  // happens and nothing is logged.
  void SwitchNextMenu(engine::Ref<IMenuController> currentMenu,
                      engine::Ref<IMenuController> nextMenu);
  // Goes back to currentMenu's previous panel; false when it has none or is not on top.
  bool SwitchPreviousMenu(engine::Ref<IMenuController> currentMenu);
  // Asynchronous loads behind the loading panel; the build-index form keeps the panel up
  // 1.7 real seconds longer.
  void LoadScene(std::string levelName);
  void LoadScene(int levelNo);

  // Hooks for scene-bound events.
  void OnSceneLoading();
  void OnSceneLoaded();
  void OnInitialize();

  // Whether next's type is one of the SubMenus types.
  bool IsSubMenu(engine::Ref<IMenuController> next);

  void onCreate() override;

  static void describe(engine::Describe<MenuManager>& d);

 private:
  // A panel's type, remembered while its handle is live: the surviving manager still
  // matches types after a scene load has destroyed the panels it was configured with.
  struct KnownType {
    engine::ObjectId panel = engine::kNullId;
    const engine::TypeInfo* type = nullptr;
  };
  static const engine::TypeInfo* typeOfPanel(const engine::Ref<IMenuController>& panel,
                                             KnownType& known);
  void rememberPanelTypes();

  engine::Routine activateAfterDelay(engine::Ref<IMenuController> nextMenu);
  engine::Routine loadByName(std::string levelName);
  engine::Routine loadByIndex(int levelNo);

  // True, logged, while an earlier load has not finished.
  bool loadUnderWay(std::string_view asked);

  std::vector<KnownType> subMenuTypes_;
  bool loading_ = false;  // a load routine is waiting for its scene
  void showLoading(bool shown);
  bool reportedNoLoadingScreen_ = false;
  KnownType topStackType_;
};

}  // namespace game
