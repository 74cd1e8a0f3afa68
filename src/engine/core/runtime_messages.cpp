// Messages by method name (to an entity, upwards, to a subtree), reflected method calls,
// and delayed and repeating calls of a component's methods.
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/runtime_internal.h"
#include "engine/core/type_info.h"

namespace engine {

using detail::forSubtree;
using detail::guarded;
using detail::kTimeEpsilon;

// True means the method ran to its end: `ok` is set after the call, so an exception, which guarded
// logs and swallows, gives false just as a missing method does.
bool Runtime::callMethod(Component& target, std::string_view method, const Value& arg) {
  const MethodInfo* m = target.type().findMethod(method);
  if (!m) {
    logError("{} has no method '{}'", target.describeSelf(), method);
    return false;
  }
  bool ok = false;
  guarded(&target, m->name.c_str(), [&] {
    m->call(target, arg);
    ok = true;
  });
  return ok;
}

namespace {
// An inactive or dying entity gets nothing and counts as having no receiver. Otherwise the result
// says whether some component has the method, even if its call threw.
bool deliver(Entity& e, std::string_view method, const Value& arg) {
  if (!e.activeInHierarchy() || e.isDestroying()) return false;
  // A handler may add components to this entity, so the loop walks a copy of the pointers instead
  // of the entity's own list.
  std::vector<Component*> list;
  for (auto& c : e.components()) list.push_back(c.get());
  bool any = false;
  for (Component* c : list) {
    const MethodInfo* m = c->type().findMethod(method);
    if (!m) continue;
    any = true;
    guarded(c, m->name.c_str(), [&] { m->call(*c, arg); });
  }
  return any;
}

bool reportMissing(bool any, Entity& e, std::string_view method, Receiver receiver) {
  if (!any && receiver == Receiver::Required)
    logError("message '{}' sent to '{}' has no receiver", method, e.name());
  return any;
}
}  // namespace

bool Runtime::sendMessage(Entity& e, std::string_view method, const Value& arg, Receiver r) {
  return reportMissing(deliver(e, method, arg), e, method, r);
}

bool Runtime::sendMessageUpwards(Entity& e, std::string_view method, const Value& arg,
                                 Receiver r) {
  bool any = false;
  // The parent is read after the delivery, so a handler that reparents x changes the path. deliver
  // stands left of the || so that an earlier receiver does not cut the walk short.
  for (Entity* x = &e; x; x = x->transform().parent() ? &x->transform().parent()->entity() : nullptr)
    any = deliver(*x, method, arg) || any;
  return reportMissing(any, e, method, r);
}

bool Runtime::broadcastMessage(Entity& e, std::string_view method, const Value& arg,
                               Receiver r) {
  // The tree is listed before the first delivery, so handlers can reparent or add children without
  // disturbing the walk; entities added meanwhile get no message.
  std::vector<Entity*> tree;
  forSubtree(e, [&](Entity& x) { tree.push_back(&x); });
  bool any = false;
  for (Entity* x : tree) any = deliver(*x, method, arg) || any;
  return reportMissing(any, e, method, r);
}

// The name is checked here, so a wrong one is reported when scheduled, not when due. A negative
// delay counts as 0, and an interval of 0 or less means a single call.
void Runtime::addDelayedCall(Component& owner, std::string_view method, float delay,
                             float interval) {
  if (!owner.type().findMethod(method)) {
    logError("{} has no method '{}' to call later", owner.describeSelf(), method);
    return;
  }
  delayed_.push_back({owner.id(), std::string(method), clock_.time + std::max(0.0f, delay),
                      interval});
}

void Runtime::cancelDelayedCalls(const Component& owner, std::string_view method) {
  std::erase_if(delayed_, [&](const DelayedCall& d) {
    return d.owner == owner.id() && (method.empty() || d.method == method);
  });
}

bool Runtime::hasDelayedCall(const Component& owner, std::string_view method) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    return d.owner == owner.id() && (method.empty() || d.method == method);
  });
}

void Runtime::runDelayedCalls() {
  if (delayed_.empty()) return;
  // Take the due ones out first: a call may invoke or cancel others. The list is a member
  // so a frame with delayed calls allocates nothing once it has grown.
  std::vector<DelayedCall>& due = dueCalls_;
  due.clear();
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= clock_.time + kTimeEpsilon) {
      due.push_back(*it);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (DelayedCall& d : due) {
    // The owner is held by id, so once it is gone the lookup fails and its call is dropped, a
    // repeating one included.
    auto* c = dynamic_cast<Component*>(findObject(d.owner));
    if (!c || c->destroying_) continue;
    // Queued again before the call, so the method can cancel its own repetition. The next time
    // counts from the due time, not the clock: due 2.0, run at 2.03, interval 0.5 gives 2.5.
    if (d.interval > 0) {
      d.due += d.interval;
      delayed_.push_back(d);
    }
    callMethod(*c, d.method);
  }
}

}  // namespace engine
