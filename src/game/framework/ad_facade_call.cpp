#include "game/framework/ad_facade_call.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace game {

void callAdManager(std::string_view operation) {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  const engine::TypeInfo* type = engine::Registry::instance().find("AdManager");
  engine::Component* facade = rt && type ? rt->findFirst(*type) : nullptr;
  if (!facade) {
    engine::logError("AdManager missing: {}", operation);
    return;
  }
  rt->callMethod(*facade, operation);
}

}  // namespace game
