#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/atmosphere.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/animation.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/particle_emitter.h"
#include "render/gait.h"
#include "render/wing_beat.h"

namespace render {
namespace {

// Emitters and the sun are found by query, which allocates; the world is re-scanned only
// when its entity count changes, and at this many frames at the latest.
constexpr std::int64_t kRescanFrames = 120;
// A renderer counts as moving (its shadow drawn each frame, not cached) for this many
// frames after it appears, and for good once it has moved: what moved once (a creature)
// will move again, and each change between still and moving redraws the cached shadows.
constexpr std::int64_t kSettleFrames = 10;

Camera viewOf(const engine::Camera& c) {
  Camera view;
  const engine::Transform& t = c.transform();
  view.position = t.position();
  view.rotation = t.rotation();
  view.fieldOfView = c.fieldOfView;
  view.nearPlane = c.nearClip;
  view.farPlane = c.farClip;
  return view;
}

// A component of `entity` found by its registered type, comparing type records where
// getComponent's dynamic_cast compares type names: these look-ups run for every renderer
// every frame.
template <typename T>
T* componentOf(const engine::Entity& entity) {
  return static_cast<T*>(entity.findComponent(engine::typeOf<T>()));
}

engine::Vec4 toVec4(const engine::Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Whether a prop standing at `at` is past its cull distance from `eye`. Most of a forest's
// props are, so they are dropped before their matrix, pose and draw request are worked out.
bool beyondCull(const Model& model, const engine::Vec3& at, const engine::Vec3& eye) {
  if (model.cullDistance() <= 0.0f) return false;
  const engine::Vec3 offset = at - eye;
  const float cull = model.cullDistanceAt(at);
  return glm::dot(offset, offset) > cull * cull;
}

}  // namespace

struct SceneRenderer::Cached {
  // What the model was built from; compared every frame so edits take effect.
  meshes::MeshSpec meshSpec;
  std::string textureName;
  const Model* model = nullptr;
  const Texture* texture = nullptr;
  Gait gait;  // legged models: how they walk, lean and fall
  bool resolved = false;
  bool seen = false;
  engine::Mat4 world{0.0f};  // as last drawn
  std::int64_t appearedFrame = 0;
  bool drawn = false;
  bool moved = false;
};

SceneRenderer::SceneRenderer(Renderer& renderer, MeshLibrary& library,
                             std::filesystem::path textureDirectory)
    : renderer_(renderer), library_(library), textures_(std::move(textureDirectory)) {
  batches_.reserve(4);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::clear() {
  props_.clear();
  cache_.clear();
  textures_.clear();
}

Environment SceneRenderer::environmentForScene(std::string_view sceneName) {
  if (sceneName == "ForestEnv02") return environmentPreset(EnvironmentPreset::Desert);
  if (sceneName == "ForestEnv03") return environmentPreset(EnvironmentPreset::SnowForest);
  return environmentPreset(EnvironmentPreset::GrassForest);
}

SceneRenderer::Cached& SceneRenderer::resolve(const engine::MeshRenderer& r) {
  auto [entry, fresh] = cache_.try_emplace(r.id());
  Cached& c = entry->second;
  if (fresh) c.appearedFrame = frame_;
  c.seen = true;
  const meshes::MeshSpec& s = c.meshSpec;
  bool same = c.resolved && s.name == r.mesh && s.variant == r.variant &&
              s.seed == static_cast<std::uint32_t>(r.seed) &&
              (r.mesh != "terrain" ||
               (s.terrainSize == r.terrainSize && s.terrainHeight == r.terrainHeight &&
                s.terrainResolution == r.terrainResolution));
  if (!same) {
    // An unknown name resolves to no model once (the library logs it), not every frame.
    c.meshSpec = {r.mesh,        r.variant,       static_cast<std::uint32_t>(r.seed),
              r.terrainSize, r.terrainHeight, r.terrainResolution};
    c.model = library_.get(c.meshSpec);
    c.gait = c.model ? Gait(gaitBodyOf(*c.model)) : Gait();
    c.resolved = true;
  }
  if (c.textureName != r.texture) {
    c.textureName = r.texture;
    c.texture = r.texture.empty() ? nullptr : textures_.get(r.texture);
  }
  return c;
}

const engine::Camera* SceneRenderer::ownerCamera(const engine::MeshRenderer& r,
                                                 const engine::Camera* main) {
  auto cameraOn = [main](const engine::Transform& t) -> const engine::Camera* {
    const auto* camera = componentOf<engine::Camera>(t.entity());
    return camera && (camera == main || camera->isActiveAndEnabled()) ? camera : nullptr;
  };
  if (const engine::Camera* own = cameraOn(r.transform())) return own;
  const engine::Transform* parent = r.transform().parent();
  if (!parent) return nullptr;
  // Siblings come one after another (a forest's trees under one folder): the answer for
  // their parent's chain is kept for the next renderer of the frame.
  if (parent == ownerOfParent_.parent) return ownerOfParent_.camera;
  const engine::Camera* found = nullptr;
  for (const engine::Transform* t = parent; t && !found; t = t->parent()) found = cameraOn(*t);
  ownerOfParent_ = {parent, found};
  return found;
}

void SceneRenderer::setPropBatching(bool on) {
  if (!on) props_.clear();
  propBatching_ = on;
}

void SceneRenderer::drawRenderer(const engine::MeshRenderer& r, double time) {
  drawRenderer(r, resolve(r), time);
}

void SceneRenderer::drawRenderer(const engine::MeshRenderer& r, Cached& c, double time) {
  if (!c.model) return;
  Material m;
  m.color = toVec4(r.colour);
  m.texture = c.texture;
  m.castsShadow = r.castShadows;
  engine::Mat4 world = r.transform().localToWorld();
  if (world != c.world) {
    c.moved = c.moved || c.drawn;
    c.world = world;
  }
  c.drawn = true;
  m.moving = c.moved || frame_ - c.appearedFrame < kSettleFrames;
  // The bullet-time target is drawn as it was at the replayed moment, wings included.
  if (bulletTime_.active() && bulletTime_.overridePose(r.transform(), world)) time = bulletTime_.replayTime();
  PoseParams pose;
  pose.boltPull = r.boltPull;
  pose.magazineOut = r.magazineOut;
  const auto* animation = componentOf<engine::Animation>(r.entity());
  if (!r.tumbleClip.empty() && animation && animation->isPlaying(r.tumbleClip)) {
    // Tumbling down: a roll and a slower somersault, wings held half raised.
    const float turned = r.tumbleSpeed * animation->time(r.tumbleClip);
    world = world * glm::mat4_cast(engine::euler(turned * 0.6f, 0, turned));
    pose.flapDegrees = r.poseAmplitude * 0.7f;
  } else if (r.poseCycle != 0.0f) {
    // A stopped animation (a dead bird) holds the rest pose.
    if (!animation || animation->isPlaying()) {
      // Each entity starts at its own point of the cycle so flocks do not beat in step.
      double phase = static_cast<double>(r.entity().id() % 97) * 0.61;
      auto wave = static_cast<float>(std::sin(time * r.poseCycle * glm::two_pi<double>() + phase));
      pose.strideDegrees = r.poseAmplitude * wave;
      pose.flapDegrees = wingBeatDegrees(time, r.poseCycle, r.poseAmplitude, phase);
    }
  }
  if (c.gait.legged()) {
    const bool falling = !r.fallClip.empty() && animation && animation->isPlaying(r.fallClip);
    c.gait.step(world, time, r.poseAmplitude, falling ? animation->time(r.fallClip) : -1.0f);
    pose.strideDegrees = c.gait.strideDegrees();
    world = c.gait.posed(world);
  }
  renderer_.draw(*c.model, m, world, pose);
  ++stats_.meshRenderers;
}

void SceneRenderer::refreshSceneLists(engine::Runtime& runtime) {
  std::int64_t frame = runtime.clock().frameCount;
  // A light or atmosphere that was found and is gone means a new scene, whatever its size.
  const bool lost = (sunFound_ && !sun_) || (atmosphereFound_ && !atmosphere_);
  if (!lost && runtime.entityCount() == scannedEntityCount_ && frame - scannedFrame_ < kRescanFrames)
    return;
  scannedEntityCount_ = runtime.entityCount();
  scannedFrame_ = frame;
  sun_.reset();
  lamps_.clear();
  runtime.findAll(engine::typeOf<engine::Light>(), found_);
  for (engine::Component* c : found_) {
    auto* light = static_cast<engine::Light*>(c);
    if (!light->enabled()) continue;
    if (light->type == engine::LightType::Directional) {
      if (!sun_) sun_ = light;
    } else {
      lamps_.emplace_back(light);
    }
  }
  atmosphere_.reset();
  runtime.findAll(engine::typeOf<engine::Atmosphere>(), found_);
  for (engine::Component* c : found_)
    if (c->enabled()) {
      atmosphere_ = static_cast<engine::Atmosphere*>(c);
      break;
    }
  sunFound_ = static_cast<bool>(sun_);
  atmosphereFound_ = static_cast<bool>(atmosphere_);
  emitters_.clear();
  runtime.findAll(engine::typeOf<engine::ParticleEmitter>(), found_);
  for (engine::Component* c : found_) emitters_.emplace_back(static_cast<engine::ParticleEmitter*>(c));
}

void SceneRenderer::applySceneAtmosphere(Environment& env, const engine::Vec3& eye) const {
  auto rgb = [](const engine::Color& c) { return engine::Vec3(c.r, c.g, c.b); };
  if (const engine::Atmosphere* a = atmosphere_.get(); a && a->isActiveAndEnabled()) {
    env.skyZenith = rgb(a->skyZenith);
    env.skyHorizon = rgb(a->skyHorizon);
    env.skyGround = rgb(a->skyGround);
    env.skyAmbient = rgb(a->skyAmbient);
    env.groundAmbient = rgb(a->groundAmbient);
    env.fogColor = rgb(a->fogColour);
    env.fogStart = a->fogStart;
    env.fogDensity = a->fogDensity;
    env.shadows = env.shadows && a->shadows;
  }
  // The lamps nearest the eye, by insertion into a short sorted list.
  env.pointLightCount = 0;
  float distances[Environment::kMaxPointLights];
  for (const auto& ref : lamps_) {
    const engine::Light* lamp = ref.get();
    if (!lamp || !lamp->isActiveAndEnabled() || lamp->intensity <= 0) continue;
    const engine::Vec3 at = lamp->transform().position();
    const float d = glm::length(at - eye);
    int slot = env.pointLightCount;
    while (slot > 0 && distances[slot - 1] > d) --slot;
    if (slot >= Environment::kMaxPointLights) continue;
    const int last = std::min(env.pointLightCount, Environment::kMaxPointLights - 1);
    for (int i = last; i > slot; --i) {
      env.pointLights[i] = env.pointLights[i - 1];
      distances[i] = distances[i - 1];
    }
    env.pointLights[slot] = {at, rgb(lamp->colour) * lamp->intensity, lamp->range};
    distances[slot] = d;
    env.pointLightCount = std::min(env.pointLightCount + 1, Environment::kMaxPointLights);
  }
}

void SceneRenderer::drawParticles() {
  for (const auto& ref : emitters_) {
    const engine::ParticleEmitter* e = ref.get();
    if (!e || !e->isActiveAndEnabled()) continue;
    for (const auto& p : e->particles()) {
      float fade = p.lifetime > 0.0f ? 1.0f - engine::clamp01(p.age / p.lifetime) : 1.0f;
      engine::Vec4 colour = toVec4(p.colour);
      colour.w *= fade;
      renderer_.drawParticle({p.position, p.size * 0.5f, colour});
    }
  }
}

void SceneRenderer::updateBulletTime(engine::Runtime& runtime) {
  const engine::Clock& clock = runtime.clock();
  const float realDelta =
      lastRealtime_ < 0 ? 0.0f : static_cast<float>(std::max(clock.realtime - lastRealtime_, 0.0));
  lastRealtime_ = clock.realtime;
  BulletTimeCue cue;
  const bool reported = bulletTime_.options().enabled && bulletTimeSource_ &&
                        bulletTimeSource_(runtime, cue);
  bulletTime_.update(reported ? &cue : nullptr, clock.time, realDelta);
}

void SceneRenderer::drawBullet() {
  engine::Mat4 pose;
  if (!bulletTime_.bulletMatrix(pose)) return;
  if (!bulletModel_) bulletModel_ = library_.get({"bullet", "", 0});
  Material flying;
  flying.moving = true;
  if (bulletModel_) renderer_.draw(*bulletModel_, flying, pose);
  // A thin wake of disturbed air behind it.
  constexpr int kTrail = 14;
  for (int i = 1; i <= kTrail; ++i) {
    const float k = static_cast<float>(i) / kTrail;
    const engine::Vec3 at = bulletTime_.bulletPositionAgo(0.00035f * static_cast<float>(i));
    renderer_.drawParticle({at, 0.006f + 0.02f * k, {0.92f, 0.93f, 0.95f, 0.35f * (1.0f - k)}});
  }
  ++stats_.meshRenderers;
}

void SceneRenderer::pruneCache() {
  // Entries of destroyed renderers are dropped once they outnumber the live ones.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.seen && !engine::findObject(it->first)) {
      it = cache_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

void SceneRenderer::render(engine::Runtime& runtime, int width, int height) {
  stats_ = {};
  frame_ = runtime.clock().frameCount;
  const engine::Camera* main = engine::mainCamera(runtime);
  const engine::Color background = main ? main->backgroundColour : engine::Color{0, 0, 0, 1};
  renderer_.beginFrame(width, height, {background.r, background.g, background.b});
  if (!main) return;
  stats_.mainCamera = true;
  refreshSceneLists(runtime);

  Environment env = environment_;
  if (const engine::Light* sun = sun_.get(); sun && sun->isActiveAndEnabled()) {
    env.sunDirection = sun->transform().forward();
    env.sunColor = {sun->colour.r, sun->colour.g, sun->colour.b};
    env.sunIntensity = sun->intensity;
  }
  applySceneAtmosphere(env, main->transform().position());
  const double time = runtime.clock().time;
  const auto* set = runtime.findService<engine::MeshRendererSet>();
  updateBulletTime(runtime);
  stats_.bulletTime = bulletTime_.active();
  const bool clipped = lensClip_ && !stats_.bulletTime;
  if (clipped) renderer_.setScissor(lensClip_->x, lensClip_->y, lensClip_->width, lensClip_->height);
  Camera mainView = stats_.bulletTime ? bulletTime_.view(viewOf(*main)) : viewOf(*main);

  for (std::size_t i = 0; i < batchCount_; ++i) batches_[i].renderers.clear();
  batchCount_ = 0;
  renderer_.beginPass(mainView, env);
  if (propBatching_) props_.beginFrame(mainView.position);
  ownerOfParent_ = {};
  if (set) {
    for (const engine::MeshRenderer* r : set->renderers()) {
      if (!r->visible || r->mesh.empty()) continue;
      const engine::Camera* owner = ownerCamera(*r, main);
      if (owner == main) {
        // What the player carries in view (the weapon) hides with the weapon passes.
        if (weaponPasses_ || stats_.bulletTime) drawRenderer(*r, time);
        continue;
      }
      if (owner) {
        std::size_t b = 0;
        while (b < batchCount_ && batches_[b].camera != owner) ++b;
        if (b == batchCount_) {
          if (batchCount_ == batches_.size()) batches_.push_back({});
          batches_[b].camera = owner;
          ++batchCount_;
        }
        batches_[b].renderers.push_back(r);
        continue;
      }
      Cached& c = resolve(*r);
      if (propBatching_ && c.model && props_.absorb(*r, *c.model, c.texture)) {
        ++stats_.meshRenderers;
        continue;
      }
      if (c.model && beyondCull(*c.model, r->transform().position(), mainView.position)) {
        ++stats_.culledProps;
        continue;
      }
      drawRenderer(*r, c, time);
    }
  }
  if (propBatching_) {
    props_.draw(renderer_);
    stats_.mergedProps = props_.stats().merged;
  }
  drawParticles();
  drawBullet();
  renderer_.endPass();

  std::sort(
      batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(batchCount_),
      [](const CameraBatch& a, const CameraBatch& b) { return a.camera->depth < b.camera->depth; });
  // The weapon belongs to the player's view, not the bullet's.
  const std::size_t weaponPasses = stats_.bulletTime || !weaponPasses_ ? 0 : batchCount_;
  for (std::size_t i = 0; i < weaponPasses; ++i) {
    const CameraBatch& batch = batches_[i];
    Camera view = viewOf(*batch.camera);
    PassOptions pass;
    pass.clearDepth = true;
    pass.drawSky = false;
    pass.fog = false;
    // Near the main camera the world's shadow map also covers the weapon.
    bool near = glm::length(view.position - mainView.position) < env.shadowDistance * 0.25f;
    pass.shadows = near ? ShadowMode::Reuse : ShadowMode::Off;
    renderer_.beginPass(view, env, pass);
    for (const engine::MeshRenderer* r : batch.renderers) drawRenderer(*r, time);
    renderer_.endPass();
    ++stats_.weaponCameras;
  }
  if (clipped) renderer_.clearScissor();
  if (cache_.size() > 2 * (set ? set->renderers().size() : 0) + 64) pruneCache();
}

}  // namespace render
