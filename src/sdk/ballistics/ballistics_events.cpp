#include "sdk/ballistics/ballistics_events.h"

#include <algorithm>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "sdk/ballistics/ballistics_manager.h"
#include "sdk/ballistics/bullet_properties.h"

namespace sdk {
namespace {

struct Subscriber {
  AnyHitSubscription id;
  AnyHitHandler handler;
};

struct AnyHitState {
  std::vector<Subscriber> subscribers;
  AnyHitSubscription nextId = 1;
  int dispatching = 0;  // nesting depth of raiseAnyHit
};

AnyHitState& state() {
  static AnyHitState s;
  return s;
}

// A fresh program start has no subscribers left over from the previous one.
const bool kResetRegistered = engine::registerClassReset([] { state() = AnyHitState{}; });

}  // namespace

AnyHitSubscription BulletEvents::subscribeAnyHit(AnyHitHandler handler) {
  (void)kResetRegistered;
  AnyHitState& s = state();
  const AnyHitSubscription id = s.nextId++;
  s.subscribers.push_back({id, std::move(handler)});
  return id;
}

void BulletEvents::unsubscribeAnyHit(AnyHitSubscription id) {
  AnyHitState& s = state();
  for (Subscriber& sub : s.subscribers)
    if (sub.id == id) sub.id = 0;  // removed for good once no dispatch is running
  if (s.dispatching == 0)
    std::erase_if(s.subscribers, [](const Subscriber& sub) { return sub.id == 0; });
}

void BulletEvents::raiseAnyHit(const BulletHit& hit) {
  AnyHitState& s = state();
  // Subscribers added during the dispatch wait for the next hit; removed ones are
  // skipped at once.
  const std::size_t count = s.subscribers.size();
  ++s.dispatching;
  for (std::size_t i = 0; i < count; ++i) {
    if (s.subscribers[i].id == 0) continue;
    const AnyHitSubscription id = s.subscribers[i].id;
    AnyHitHandler handler = s.subscribers[i].handler;  // the list may grow inside the call
    try {
      handler(hit);
    } catch (const std::exception& e) {
      engine::logError("bullet any-hit subscriber {} failed: {}", id, e.what());
    }
  }
  if (--s.dispatching == 0)
    std::erase_if(s.subscribers, [](const Subscriber& sub) { return sub.id == 0; });
}

std::size_t BulletEvents::subscriberCount() {
  std::size_t n = 0;
  for (const Subscriber& sub : state().subscribers) n += sub.id != 0;
  return n;
}
void BulletTimeTarget::describe(engine::Describe<BulletTimeTarget>& d) {
  d.field("active", &BulletTimeTarget::active);
}

void registerBallisticsTypes() {
  engine::registerType<BulletTimeTarget>();
  engine::registerType<BulletProperties>();
  engine::registerType<BallisticsManager>();
}

}  // namespace sdk
