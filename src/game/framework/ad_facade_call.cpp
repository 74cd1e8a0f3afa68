#include "game/framework/ad_facade_call.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace game {
namespace {

engine::Component* liveFacade(std::string_view operation) {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  // At exit the facade may go before the panels whose onDisable hides their banners; with
  // the game ending there is nothing left to hide or show.
  if (rt && rt->tearingDown()) return nullptr;
  const engine::TypeInfo* type = engine::Registry::instance().find("AdManager");
  engine::Component* facade = rt && type ? rt->findFirst(*type) : nullptr;
  if (!facade) engine::logError("AdManager missing: {}", operation);
  return facade;
}

}  // namespace

AdFacade* adFacade(std::string_view operation) {
  engine::Component* facade = liveFacade(operation);
  if (!facade) return nullptr;
  auto* ops = dynamic_cast<AdFacade*>(facade);
  if (!ops)
    engine::logError("AdManager missing: {} ({} is not the ad facade)", operation,
                     facade->describeSelf());
  return ops;
}

void callAdManager(std::string_view operation) {
  if (engine::Component* facade = liveFacade(operation))
    engine::Runtime::current().callMethod(*facade, operation);
}

}  // namespace game
