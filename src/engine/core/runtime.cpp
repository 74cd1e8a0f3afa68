/*
 * Starts and ends a world and drives it frame by frame. The constructor makes its runtime the
 * current one and the destructor hands that role back. A frame advances the clock first, then
 * walks the services and components in a fixed order, with start hooks ahead of updates and
 * destruction near the end. Hooks may add to the component lists or empty their slots, so the
 * frame walks them by index and compacts them only after its loops are over.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/runtime_internal.h"
#include "engine/core/type_info.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

using detail::guarded;
using detail::kTimeEpsilon;

// options_ is declared before random_, so the seed is read from the already filled member.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
  previous_ = gCurrent;
  gCurrent = this;
  clock_.fixedDeltaTime = options_.fixedDeltaTime;
  tagNames_.push_back("Untagged");
  tagIds_.emplace("Untagged", 0);
  tagBuckets_.emplace_back();
  resetClassState();
  scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
  // Tear down like a scene unload so components see onDisable/onDestroy.
  tearingDown_ = true;
  destroyTrees(std::vector<Entity*>(roots_));
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
  services_.clear();
  scenes_.reset();
  // Restored last, so that destructors run by the steps above can still reach this runtime through
  // current().
  gCurrent = previous_;
}

Runtime& Runtime::current() {
  if (!gCurrent) throw EngineError("no runtime is running");
  return *gCurrent;
}
Runtime* Runtime::currentOrNull() { return gCurrent; }

void Runtime::guard(const Component* where, const char* what, const std::function<void()>& fn) {
  guarded(where, what, fn);
}

// ---------------------------------------------------------------- frame

void Runtime::runStartPhase() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || !c->live_ || c->destroying_) continue;
    c->started_ = true;
    guarded(c, "onStart", [&] { c->onStart(); });
  }
  // Components that are not live yet stay listed. One disabled and enabled again before its start
  // is listed twice: the first entry starts it, the loop skips the second, and both are erased
  // here.
  std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

// Services are walked by index: a hook may create a service on its first use.
void Runtime::step(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  clock_.realtime += realDelta;
  clock_.unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, clock_.maximumDeltaTime));
  clock_.deltaTime = clock_.unscaledDeltaTime * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  scenes_->processRequests();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onFrameStart();
  runStartPhase();

  clock_.fixedAccumulator += clock_.deltaTime;
  int steps = 0;
  // With a step of 0.02, an accumulator of 0.05 gives two steps and carries 0.01 into the next
  // frame. The epsilon keeps rounding from delaying a step that is due.
  while (clock_.fixedAccumulator + kTimeEpsilon >= clock_.fixedDeltaTime &&
         clock_.fixedDeltaTime > 0) {
    clock_.fixedAccumulator -= clock_.fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      clock_.fixedAccumulator = 0;  // too far behind: drop time rather than spiral
      break;
    }
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onFixedStep(clock_.fixedDeltaTime);
  }

  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onBeforeUpdate();
  // The count is taken before the loop, so components attached by an onUpdate wait for the next
  // frame.
  const std::size_t n = updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c && c->live_ && c->started_ && !c->destroying_)
      guarded(c, "onUpdate", [c] { c->onUpdate(); });
  }
  runDelayedCalls();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onAfterUpdate();
  runRoutines(false);
  const std::size_t m = lateUpdaters_.size();
  for (std::size_t i = 0; i < m; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->live_ && c->started_ && !c->destroying_)
      guarded(c, "onLateUpdate", [c] { c->onLateUpdate(); });
  }
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onRender();
  if (renderHook_) renderHook_();
  runRoutines(true);
  runDestruction(false);
  compactComponents();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onFrameEnd();
}

void Runtime::notifyAppPause(bool paused) {
  // Walks a copy because a hook may attach components and so reallocate components_.
  for (Component* c : std::vector<Component*>(components_))
    if (c && c->live_) guarded(c, "onAppPause", [&] { c->onAppPause(paused); });
}

void Runtime::notifyAppFocus(bool focused) {
  for (Component* c : std::vector<Component*>(components_))
    if (c && c->live_) guarded(c, "onAppFocus", [&] { c->onAppFocus(focused); });
}

}  // namespace engine
