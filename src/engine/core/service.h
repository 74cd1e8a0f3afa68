#pragma once
// A per-runtime engine service (physics, navigation, audio, ...). The runtime calls its
// hooks at fixed points of every frame; services are created on first use.
namespace engine {

class Runtime;

class Service {
 public:
  virtual ~Service() = default;
  // Before new components are created and started (after scene-load requests).
  virtual void onFrameStart() {}
  virtual void onFixedStep(float /*dt*/) {}
  // Right before component updates (outside SDK callbacks are handed over here).
  virtual void onBeforeUpdate() {}
  // After component updates and delayed calls, before routines (agents move here).
  virtual void onAfterUpdate() {}
  virtual void onRender() {}
  // After deferred destruction; the frame is complete.
  virtual void onFrameEnd() {}
  // A scene's entities are in place and created (navigation builds here).
  virtual void onSceneLoaded() {}
  // The old scene's entities are about to be destroyed.
  virtual void onSceneUnloading() {}
};

}  // namespace engine
