/*
 * Finds the game's HUD and the panels around it by type name, and presses their buttons on the
 * player's behalf. refresh() has to run first: it looks up the types once, then keeps the active
 * HUD and whether another panel covers it, and the other methods work from that state. The
 * components are held by references that turn null when their target is gone, so each is tested
 * before use. Without a registered HUD type no HUD is found, and the presses return false.
 */
#include "app/window/hud_link.h"

#include <algorithm>
#include <iterator>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"

namespace app {
namespace {

constexpr std::string_view kPauseMethod = "Pause";
constexpr const char* kDirectorType = "GameMaster";
constexpr const char* kZoomFlag = "isZooming";
constexpr std::int64_t kRescanFrames = 30;
// Handlers of the panels over the HUD that Escape stands for: resume from pause,
// decline the extra time.
constexpr std::string_view kBackMethods[] = {"Resume", "SkipButton"};

bool callsPauseOn(const engine::Button& button, const engine::Component& hud) {
  for (const engine::EventBinding& b : button.onClick.bindings) {
    // A binding may name the HUD component or the entity that carries it; either counts.
    const bool target = b.target == hud.id() || b.target == hud.entity().id();
    if (target && b.method == kPauseMethod) return true;
  }
  return false;
}

}  // namespace

HudLink::HudLink(std::string pauseButtonPath, std::string hudType, std::string menuType)
    : pausePath_(std::move(pauseButtonPath)),
      hudTypeName_(std::move(hudType)),
      menuTypeName_(std::move(menuType)) {}

void HudLink::lookUpTypes() {
  // Types are registered at start-up, so one look-up by name serves the whole run. Either
  // may be missing: engine-only tools and tests do not link the game.
  if (typesLooked_) return;
  typesLooked_ = true;
  hudType_ = engine::Registry::instance().find(hudTypeName_);
  menuType_ = engine::Registry::instance().find(menuTypeName_);
  if (const engine::TypeInfo* director = engine::Registry::instance().find(kDirectorType))
    zoomFlag_ = director->findField(kZoomFlag);
}

bool HudLink::zooming() const {
  if (!zoomFlag_) return false;
  const engine::Value v = zoomFlag_->get(nullptr);
  return v.isBool() && v.asBool();
}

void HudLink::collectMenus(const engine::Entity& e) {
  // menuType_ is dereferenced unchecked: refresh() starts the walk only after finding it.
  for (const auto& c : e.components())
    if (c->type().isA(*menuType_)) menus_.emplace_back(c.get());
  for (const engine::Transform* child : e.transform().children()) collectMenus(child->entity());
}

void HudLink::rescanMenus(engine::Runtime& runtime) {
  // Hidden panels are inactive, which the runtime's queries skip: walk the whole tree,
  // but only when the world changed (or now and then, for components added in place).
  bool stale = false;
  for (const engine::Ref<engine::Component>& m : menus_) stale = stale || !m;
  const std::int64_t frame = runtime.clock().frameCount;
  // Comparing entity counts is a cheap sign of change, but one spawned as another dies leaves the
  // count equal; the age limit catches that. After a scan at frame 100, a refresh at frame 130
  // scans again whatever the count.
  if (!stale && runtime.entityCount() == scannedEntities_ && frame - scannedFrame_ < kRescanFrames)
    return;
  scannedEntities_ = runtime.entityCount();
  scannedFrame_ = frame;
  menus_.clear();
  for (const engine::Entity* root : runtime.rootEntities()) collectMenus(*root);
}

void HudLink::refresh(engine::Runtime& runtime) {
  lookUpTypes();
  // Cleared before the early returns so that an old answer does not outlive the HUD.
  covered_ = false;
  if (!hudType_) return;
  // The cached HUD is kept while it is active; otherwise a new one is looked for, and an inactive
  // find leaves hud_ empty.
  if (engine::Component* c = hud_.get(); !c || !c->isActiveAndEnabled()) {
    hud_.reset();
    c = runtime.findFirst(*hudType_);
    if (c && c->isActiveAndEnabled()) hud_ = c;
  }
  if (!menuType_) return;
  rescanMenus(runtime);
  const engine::Component* h = hud_.get();
  if (!h) return;
  for (const engine::Ref<engine::Component>& m : menus_) {
    const engine::Component* panel = m.get();
    // The HUD may itself be of the menu type, so it must not count as covering itself.
    covered_ = covered_ || (panel && panel != h && panel->isActiveAndEnabled());
  }
}

bool HudLink::call(engine::Runtime& runtime, std::string_view method) {
  engine::Component* h = hud();
  if (!h || !h->type().findMethod(method)) return false;
  return runtime.callMethod(*h, method);
}

engine::Button* HudLink::findPauseButton(engine::Runtime& runtime) const {
  const engine::Component* h = hud();
  if (!h) return nullptr;
  const engine::UiService& ui = runtime.service<engine::UiService>();
  if (!pausePath_.empty()) {
    engine::Entity* e = runtime.findByPath(pausePath_);
    engine::Button* b = e ? e->getComponent<engine::Button>() : nullptr;
    // The configured path is taken at its word, without looking at what the button calls. If that
    // button is missing, hidden or not interactable, the search below goes by the binding to Pause
    // instead.
    if (b && b->isInteractable() && ui.isShown(*e)) return b;
  }
  for (engine::Button* b : runtime.findAll<engine::Button>())
    if (b->isInteractable() && callsPauseOn(*b, *h) && ui.isShown(b->entity())) return b;
  return nullptr;
}

bool HudLink::pressBack(engine::Runtime& runtime) {
  // Only in a hunting scene: one whose panels include the HUD, shown or (switched away
  // from for the pause) not.
  bool hunting = false;
  // menus_ is filled only after both types were found, so hudType_ is valid whenever this loop has
  // anything to visit.
  for (const engine::Ref<engine::Component>& m : menus_)
    hunting = hunting || (m && m->type().isA(*hudType_));
  if (!hunting || up()) return false;
  const engine::UiService& ui = runtime.service<engine::UiService>();
  for (const engine::Ref<engine::Component>& m : menus_) {
    const engine::Component* panel = m.get();
    if (!panel || panel->type().isA(*hudType_) || !panel->isActiveAndEnabled()) continue;
    for (engine::Button* b : runtime.findAll<engine::Button>()) {
      if (!b->isInteractable() || !ui.isShown(b->entity())) continue;
      for (const engine::EventBinding& binding : b->onClick.bindings) {
        const bool onPanel = binding.target == panel->id() || binding.target == panel->entity().id();
        const bool back = std::find(std::begin(kBackMethods), std::end(kBackMethods), binding.method) !=
                          std::end(kBackMethods);
        if (!onPanel || !back) continue;
        // Return right after the click: its handler may close panels or change the scene, and the
        // loops must not go on over what it changed.
        runtime.guard(b, "onPointerClick", [b] { b->onPointerClick(); });
        return true;
      }
    }
  }
  return false;
}

bool HudLink::pressPause(engine::Runtime& runtime) {
  engine::Component* h = hud();
  if (!h) return false;
  // A click runs everything bound to the button, where the fallback below calls Pause alone.
  if (engine::Button* b = findPauseButton(runtime)) {
    runtime.guard(b, "onPointerClick", [b] { b->onPointerClick(); });
    return true;
  }
  engine::logWarning("window: no pause button on the HUD '{}'; pausing it directly",
                     h->entity().name());
  if (h->type().findMethod(kPauseMethod)) runtime.callMethod(*h, kPauseMethod);
  return true;
}

}  // namespace app
