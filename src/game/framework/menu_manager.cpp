/*
 * Runs panel switches and scene loads as routines behind the loading panel. A switch updates
 * TopStack at once, and activateAfterDelay shows the target once the delay has passed. Both
 * LoadScene forms set loading_ before starting their routine, and the routine clears it when the
 * scene is loaded, so a request made in between is turned away. Panel types are compared by
 * TypeInfo address and remembered by object id, because the manager can outlive the panels it
 * refers to.
 */
#include "game/framework/menu_manager.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"

namespace game {
namespace {
constexpr double kIndexLoadHold = 1.7;  // real seconds the loading panel stays after a load
}  // namespace

const engine::TypeInfo* MenuManager::typeOfPanel(const engine::Ref<IMenuController>& panel,
                                                 KnownType& known) {
  // A live handle refreshes the remembered type on every call.
  if (IMenuController* p = panel.get()) {
    known = {panel.id(), &p->type()};
    return known.type;
  }
  // With no live panel behind the handle, the remembered type answers only if it was learned for
  // the same id; a null or different id clears the entry.
  if (panel.id() != engine::kNullId && known.panel == panel.id()) return known.type;
  known = {};
  return nullptr;
}

void MenuManager::SwitchNextMenu(engine::Ref<IMenuController> currentMenu,
                                 engine::Ref<IMenuController> nextMenu) {
  const engine::TypeInfo& nextType = nextMenu->type();
  bool legal = false;
  for (const auto& allowed : currentMenu->LegalMenus) {
    // Empty or destroyed entries of LegalMenus are skipped, so they permit nothing.
    if (IMenuController* a = allowed.get(); a && &a->type() == &nextType) {
      legal = true;
      break;
    }
  }
  if (!legal) return;

  engine::logInfo("Switch");
  // The top moves before the delay starts, so a back step from a panel of another type is refused
  // while the target is still waiting to appear.
  TopStack = nextMenu;
  // Learns the type while the handle is live, so TopStack can still be matched after a load
  // destroys the panel.
  typeOfPanel(TopStack, topStackType_);
  nextMenu->setPreviousMenu(currentMenu);
  currentMenu->IsFocus(false);
  // A submenu opens over the current panel, which therefore stays active and only loses focus.
  if (!IsSubMenu(nextMenu)) currentMenu->Deactivate();
  startRoutine(activateAfterDelay(nextMenu));
}

bool MenuManager::SwitchPreviousMenu(engine::Ref<IMenuController> currentMenu) {
  engine::Ref<IMenuController> previous = currentMenu->getPreviousMenu();
  if (!previous) return false;
  // Compares types, not identity: a different panel of the same type as TopStack also passes.
  if (typeOfPanel(TopStack, topStackType_) != &currentMenu->type()) return false;
  TopStack = previous;
  typeOfPanel(TopStack, topStackType_);
  currentMenu->Deactivate();
  currentMenu->IsFocus(false);
  startRoutine(activateAfterDelay(previous));
  return true;
}

void MenuManager::onCreate() {
  Singleton::onCreate();
  // The scene's panels are all in place now; learn their types before a load removes them.
  rememberPanelTypes();
}

void MenuManager::rememberPanelTypes() {
  // resize keeps existing entries, so types learned earlier survive a repeated call after their
  // panels are gone.
  subMenuTypes_.resize(SubMenus.size());
  for (std::size_t i = 0; i < SubMenus.size(); ++i) typeOfPanel(SubMenus[i], subMenuTypes_[i]);
  typeOfPanel(TopStack, topStackType_);
}

bool MenuManager::IsSubMenu(engine::Ref<IMenuController> next) {
  const engine::TypeInfo& nextType = next->type();
  // Refreshes first, to take in SubMenus entries set since creation.
  rememberPanelTypes();
  for (const KnownType& known : subMenuTypes_)
    if (known.type == &nextType) return true;
  return false;
}

// The handle is taken by value so that the routine's frame keeps its own copy across the wait.
engine::Routine MenuManager::activateAfterDelay(engine::Ref<IMenuController> nextMenu) {
  LoadingScreen->Activate();
  // Real time keeps running while game time is stopped, so a switch made from a pause still
  // completes.
  co_await engine::waitRealtime(SwitchMenuDelay);
  nextMenu->Activate();
  nextMenu->IsFocus(true);
  LoadingScreen->Deactivate();
}

// Scene loads go on without a loading panel rather than stop half-way.
void MenuManager::showLoading(bool shown) {
  if (IMenuController* panel = LoadingScreen.get()) {
    shown ? panel->Activate() : panel->Deactivate();
  } else if (!reportedNoLoadingScreen_) {
    // Set on the first failure so that later loads do not repeat the error.
    reportedNoLoadingScreen_ = true;
    engine::logError("{}: no LoadingScreen; scenes load without a loading panel", describeSelf());
  }
}

bool MenuManager::loadUnderWay(std::string_view asked) {
  if (!loading_) return false;
  // A second press (a double click on a level card, a play button pressed during a load)
  // must not start a second load behind the first.
  engine::logInfo("MenuManager: a scene load is under way; {} is ignored", asked);
  return true;
}

void MenuManager::LoadScene(std::string levelName) {
  if (loadUnderWay(levelName)) return;
  // Set here rather than in the routine, so a second request is refused however soon it follows.
  loading_ = true;
  startRoutine(loadByName(std::move(levelName)));
}

void MenuManager::LoadScene(int levelNo) {
  // The temporary string lives until the call returns, long enough for the string_view parameter.
  if (loadUnderWay(std::to_string(levelNo))) return;
  loading_ = true;
  startRoutine(loadByIndex(levelNo));
}

// Owns its copy of the name, since the caller's string may be gone before the load ends.
engine::Routine MenuManager::loadByName(std::string levelName) {
  showLoading(true);
  std::shared_ptr<engine::AsyncLoad> load = runtime().scenes().loadSceneAsync(levelName);
  // The lambda shares ownership of the load, keeping the polled flag alive for as long as the wait
  // holds it.
  auto loaded = [load] { return load->isDone; };
  co_await engine::waitUntil(loaded);
  loading_ = false;
  showLoading(false);
}

engine::Routine MenuManager::loadByIndex(int levelNo) {
  showLoading(true);
  std::shared_ptr<engine::AsyncLoad> load = runtime().scenes().loadSceneAsync(levelNo);
  auto loaded = [load] { return load->isDone; };
  co_await engine::waitUntil(loaded);
  loading_ = false;
  co_await engine::waitRealtime(kIndexLoadHold);
  showLoading(false);
}

void MenuManager::OnSceneLoading() {
  LoadingScreen->Activate();
}

void MenuManager::OnSceneLoaded() {
  LoadingScreen->Deactivate();
}

void MenuManager::OnInitialize() {
  TopStack->Activate();
}

// The cast below picks the string overload of LoadScene; the index form is not registered.
void MenuManager::describe(engine::Describe<MenuManager>& d) {
  d.base<Singleton<MenuManager>>()
      .field("MenuControllers", &MenuManager::MenuControllers)
      .field("SubMenus", &MenuManager::SubMenus)
      .field("LoadingScreen", &MenuManager::LoadingScreen)
      .field("SwitchMenuDelay", &MenuManager::SwitchMenuDelay)
      .field("TopStack", &MenuManager::TopStack)
      .method("LoadScene", static_cast<void (MenuManager::*)(std::string)>(&MenuManager::LoadScene))
      .method("OnSceneLoading", &MenuManager::OnSceneLoading)
      .method("OnSceneLoaded", &MenuManager::OnSceneLoaded)
      .method("OnInitialize", &MenuManager::OnInitialize);
}

}  // namespace game
