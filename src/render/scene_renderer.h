#pragma once
// Draws a runtime's scene: every enabled MeshRenderer on an active entity, with its
// entity's world transform, from the main camera (tagged "MainCamera"); then, after a
// depth clear, the MeshRenderers that sit under another camera in the hierarchy (the
// weapon camera) from that camera, with its own field of view. Cameras other than the
// main one draw in increasing depth. The sun is the scene's first directional Light;
// the rest of the atmosphere comes from setEnvironment(). While bullet time plays, the
// world is drawn from the bullet-time camera instead, without the weapon passes.
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "render/bullet_time.h"
#include "render/mesh_library.h"
#include "render/prop_batches.h"
#include "render/renderer.h"
#include "render/texture_cache.h"

namespace engine {
class Runtime;
class Camera;
class Atmosphere;
class Light;
class MeshRenderer;
class ParticleEmitter;
struct SceneData;
}  // namespace engine

namespace render {

struct SceneStats {
  int meshRenderers = 0;    // drawn this frame, all cameras (merged props included)
  int mergedProps = 0;      // still props drawn by tile batches
  int culledProps = 0;      // props past their cull distance, not drawn
  int weaponCameras = 0;    // extra camera passes
  bool mainCamera = false;  // false: no main camera, the frame is only cleared
  bool bulletTime = false;  // drawn from the bullet-time camera
};

// Fills `cue` with this frame's report of a bullet headed for an active bullet-time
// marker; false when there is none. The app supplies it from the ballistics package.
using BulletTimeSource = std::function<bool(engine::Runtime& runtime, BulletTimeCue& cue)>;

class SceneRenderer {
 public:
  // `textureDirectory` holds the PNG files MeshRenderer.texture names.
  SceneRenderer(Renderer& renderer, MeshLibrary& library, std::filesystem::path textureDirectory);
  ~SceneRenderer();

  // Ambient light, fog and sky; the sun's direction, colour and intensity are replaced by
  // the scene's directional light when it has one.
  void setEnvironment(const Environment& environment) { environment_ = environment; }
  const Environment& environment() const { return environment_; }

  // Bullet time: where its reports come from (none: never), and its settings (a render
  // option; `enabled` false turns it off).
  void setBulletTimeSource(BulletTimeSource source) { bulletTimeSource_ = std::move(source); }
  void setBulletTimeOptions(const BulletTimeOptions& options) { bulletTime_.setOptions(options); }
  const BulletTimeCamera& bulletTime() const { return bulletTime_; }

  // Whether the cameras under the main one (the weapon) are drawn; off while the player
  // looks through the scope.
  void setWeaponPasses(bool on) { weaponPasses_ = on; }
  // Whether still props are merged into tile batches (PropBatches). Off by default: with
  // every copy of a mesh already one instanced draw, the software rasteriser measured the
  // tiles' extra draws and coarser culling dearer than what merging saves.
  void setPropBatching(bool on);
  PropBatches& propBatches() { return props_; }

  // Through the scope only the lens shows the world, so the main view is drawn within
  // this box of pixels (x, y from the lower left) and the rest of the frame is only
  // cleared; the software rasteriser is bound by the pixels it fills. The bullet-time
  // camera is not seen through the lens and fills the frame whatever the clip.
  struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
  };
  void setLensClip(const PixelBox& box) { lensClip_ = box; }
  void clearLensClip() { lensClip_.reset(); }

  // Draws the scene into the current framebuffer of `width` x `height` pixels.
  void render(engine::Runtime& runtime, int width, int height);
  const SceneStats& stats() const { return stats_; }
  // Frees cached models and textures (call before the GL context goes).
  void clear();
  // Builds and uploads now every model and texture the scene's renderers ask for, active
  // or not, and those of `templates` (what the scene may spawn), so its frames never wait
  // for a first upload. Returns the number of models and textures asked for.
  std::size_t warmUp(engine::Runtime& runtime, std::span<const engine::SceneData* const> templates);

  // The look of a hunting scene by name: "ForestEnv02" desert, "ForestEnv03" snow forest,
  // anything else grass forest.
  static Environment environmentForScene(std::string_view sceneName);

 private:
  struct Cached;
  struct CameraBatch {
    const engine::Camera* camera;
    std::vector<const engine::MeshRenderer*> renderers;
  };

  Cached& resolve(const engine::MeshRenderer& renderer);
  // The model (and texture) of one renderer, as authored in a scene or template.
  void prepare(const meshes::MeshSpec& model, const std::string& texture);
  // The camera `renderer` sits under (the main one for what the player carries), or
  // nullptr for the world.
  const engine::Camera* ownerCamera(const engine::MeshRenderer& renderer,
                                    const engine::Camera* main);
  void drawRenderer(const engine::MeshRenderer& renderer, double time);
  void drawRenderer(const engine::MeshRenderer& renderer, Cached& cached, double time);
  void refreshSceneLists(engine::Runtime& runtime);
  // The scene's own atmosphere (when it has one) and its nearest lamps.
  void applySceneAtmosphere(Environment& env, const engine::Vec3& eye) const;
  void drawParticles();
  void updateBulletTime(engine::Runtime& runtime);
  void drawBullet();
  void pruneCache();

  Renderer& renderer_;
  MeshLibrary& library_;
  TextureCache textures_;
  Environment environment_;
  SceneStats stats_;
  std::unordered_map<engine::ObjectId, Cached> cache_;
  std::int64_t frame_ = 0;  // the runtime's frame being drawn
  // The camera (or none) over the last parent ownerCamera() walked, this frame.
  struct ParentOwner {
    const engine::Transform* parent = nullptr;
    const engine::Camera* camera = nullptr;
  };
  ParentOwner ownerOfParent_;
  std::vector<CameraBatch> batches_;
  std::size_t batchCount_ = 0;
  engine::Ref<engine::Light> sun_;
  engine::Ref<engine::Atmosphere> atmosphere_;
  std::vector<engine::Ref<engine::Light>> lamps_;  // point lights
  bool sunFound_ = false, atmosphereFound_ = false;  // at the last scan
  std::vector<engine::Ref<engine::ParticleEmitter>> emitters_;
  std::vector<engine::Component*> found_;  // kept between scans so a scan allocates nothing
  std::size_t scannedEntityCount_ = static_cast<std::size_t>(-1);
  std::int64_t scannedFrame_ = -1000;
  BulletTimeCamera bulletTime_;
  BulletTimeSource bulletTimeSource_;
  double lastRealtime_ = -1;
  const Model* bulletModel_ = nullptr;
  bool weaponPasses_ = true;
  std::optional<PixelBox> lensClip_;
  PropBatches props_;
  bool propBatching_ = false;
};

}  // namespace render
