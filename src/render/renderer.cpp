#include "render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "render/shader_sources.h"

namespace render {
namespace {

constexpr std::uint8_t kDoubleSided = 1;
constexpr std::uint8_t kUnlit = 2;
constexpr std::uint8_t kNoShadow = 4;
constexpr std::uint8_t kInView = 1;
constexpr std::uint8_t kInShadow = 2;        // a still caster in the shadow square
constexpr std::uint8_t kInMovingShadow = 4;  // a moving one
// The software rasteriser only starts on what was drawn at a flush (or at the end of the
// frame), and until then its threads sit idle while this thread prepares the next draws.
// Handing it the work every few draw calls lets the two overlap: on two cores a frame takes
// about a quarter less. Each flush also costs the rasteriser a scene of its own to set up,
// which with many threads outweighs the overlap: every 8 draws was a fifth slower than no
// flush on 15 threads, every 32 keeps the gain on two cores and costs nothing on 15.
constexpr int kDrawsPerFlush = 32;
// The vertical field of view (degrees) the models' detail distances are chosen for: the
// game's view from the hip.
constexpr float kDetailFieldOfView = 65.0f;

// One still caster's share of the sum that tells when the cached shadow layer is out of
// date: its mesh and every bit of its matrix, well mixed so that sums rarely collide.
std::uint64_t casterKey(const Mesh& mesh, const engine::Mat4& model) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ reinterpret_cast<std::uintptr_t>(&mesh);
  std::uint32_t words[16];
  std::memcpy(words, &model[0][0], sizeof(words));
  for (int i = 0; i < 16; ++i) {
    h ^= words[i];
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  return h;
}

// The six clip planes of a view-projection matrix (inside where dot(plane, p) >= 0).
void extractPlanes(const engine::Mat4& m, engine::Vec4 (&planes)[6]) {
  engine::Vec4 rows[4];
  for (int i = 0; i < 4; ++i) rows[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
  planes[0] = rows[3] + rows[0];
  planes[1] = rows[3] - rows[0];
  planes[2] = rows[3] + rows[1];
  planes[3] = rows[3] - rows[1];
  planes[4] = rows[3] + rows[2];
  planes[5] = rows[3] - rows[2];
  for (engine::Vec4& p : planes) p /= glm::length(engine::Vec3(p));
}

bool sphereInside(const engine::Vec4 (&planes)[6], const engine::Vec3& c, float r) {
  for (const engine::Vec4& p : planes) {
    if (glm::dot(engine::Vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

}  // namespace

Renderer::~Renderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool Renderer::init(const RendererOptions& options) {
  if (!buildLit(litPlain_, "lit", "") ||
      !buildLit(litTwoSided_, "lit two-sided", "#define PER_PIXEL_ALBEDO") ||
      !buildLit(litTextured_, "lit textured", "#define PER_PIXEL_ALBEDO\n#define TEXTURED"))
    return false;
  if (!depth_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment)) return false;
  if (!sky_.init() || !particles_.init()) return false;
  depthViewProjection_ = depth_.location("uViewProjection");
  if (options.shadowMapSize > 0) shadowMap_.create(options.shadowMapSize);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_.create(1, 1, TextureFormat::Rgba8, white);
  glGenBuffers(1, &instanceBuffer_);
  items_.reserve(1024);
  order_.reserve(1024);
  instances_.reserve(2048);
  runs_.reserve(256);
  return true;
}

bool Renderer::buildLit(LitProgram& program, const char* name, const char* defines) {
  auto withDefines = [defines](std::string source) {
    source.replace(source.find("//VARIANT"), 9, defines);
    return source;
  };
  const std::string vertex = withDefines(shaders::kLitVertex);
  const std::string fragment = withDefines(shaders::kLitFragment);
  Shader& s = program.shader;
  if (!s.build(name, vertex.c_str(), fragment.c_str())) return false;
  program.u = {s.location("uViewProjection"), s.location("uLightViewProjection"),
               s.location("uToSun"),          s.location("uSunColor"),
               s.location("uSkyAmbient"),     s.location("uGroundAmbient"),
               s.location("uFogColor"),       s.location("uFog"),
               s.location("uCameraPosition"), s.location("uUnlit"),
               s.location("uShadows"),        s.location("uShadowBias"),
               s.location("uTexture"),        s.location("uShadowMap"),
               s.location("uPointCount"),     {},
               {}};
  for (int i = 0; i < Environment::kMaxPointLights; ++i) {
    program.u.pointPosition[i] = s.location(("uPointPosition[" + std::to_string(i) + "]").c_str());
    program.u.pointColor[i] = s.location(("uPointColor[" + std::to_string(i) + "]").c_str());
  }
  return true;
}

void Renderer::useLit(const LitProgram& program) {
  const Environment& e = environment_;
  const LitUniforms& u = program.u;
  program.shader.use();
  Shader::set(u.viewProjection, viewProjection_);
  Shader::set(u.lightViewProjection, shadowMap_.viewProjection());
  Shader::set(u.toSun, -engine::normalize(e.sunDirection));
  Shader::set(u.sunColor, e.sunColor * e.sunIntensity);
  Shader::set(u.skyAmbient, e.skyAmbient);
  Shader::set(u.groundAmbient, e.groundAmbient);
  Shader::set(u.fogColor, e.fogColor);
  Shader::set(u.fog, engine::Vec2(e.fogStart, pass_.fog ? e.fogDensity : 0.0f));
  Shader::set(u.cameraPosition, camera_.position);
  Shader::set(u.shadows, shadowsThisPass_ ? 1 : 0);
  Shader::set(u.shadowBias, shadowMap_.depthPerMetre() * 0.04f);
  Shader::set(u.texture, 0);
  Shader::set(u.shadowMap, 1);
  Shader::set(u.pointCount, e.pointLightCount);
  for (int i = 0; i < e.pointLightCount; ++i) {
    const PointLight& lamp = e.pointLights[i];
    Shader::set(u.pointPosition[i], lamp.position);
    Shader::set(u.pointColor[i], engine::Vec4(lamp.color, lamp.range));
  }
}

void Renderer::setScissor(int x, int y, int width, int height) {
  scissor_ = true;
  scissorBox_[0] = x;
  scissorBox_[1] = y;
  scissorBox_[2] = width;
  scissorBox_[3] = height;
  glScissor(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
}

void Renderer::clearScissor() {
  scissor_ = false;
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::beginFrame(int width, int height, const engine::Vec3& clearColor) {
  width_ = width;
  height_ = height;
  stats_ = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFramebuffer_);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.x, clearColor.y, clearColor.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::beginPass(const Camera& camera, const Environment& environment,
                         const PassOptions& options) {
  if (inPass_) endPass();
  inPass_ = true;
  camera_ = camera;
  environment_ = environment;
  pass_ = options;
  items_.clear();
  particles_.clear();
  float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
  viewProjection_ = camera.viewProjection(aspect);
  extractPlanes(viewProjection_, viewPlanes_);
  detailScale_ = std::min(1.0f, std::tan(glm::radians(camera.fieldOfView) * 0.5f) /
                                    std::tan(glm::radians(kDetailFieldOfView) * 0.5f));
  shadowsThisPass_ =
      environment.shadows && shadowMap_.valid() && options.shadows != ShadowMode::Off;
  shadowRefresh_ = shadowsThisPass_ && options.shadows == ShadowMode::Render;
  stillCasters_ = 0;
  movingCasters_ = 0;
  cachedWanted_ = false;
  if (shadowRefresh_) {
    const bool moved = shadowMap_.place(camera, environment.sunDirection, environment.shadowDistance);
    extractPlanes(shadowMap_.viewProjection(), shadowPlanes_);
    cachedWanted_ = moved || !cachedValid_ || cachedStale_;
  }
}

void Renderer::draw(const Mesh& mesh, const Material& material, const engine::Mat4& model) {
  if (!inPass_ || !mesh.valid()) return;
  const Bounds& b = mesh.bounds();
  engine::Vec3 center = engine::Vec3(model * engine::Vec4(b.center(), 1.0f));
  float scale = std::max({glm::length(engine::Vec3(model[0])), glm::length(engine::Vec3(model[1])),
                          glm::length(engine::Vec3(model[2]))});
  float radius = glm::length(b.size()) * 0.5f * scale;
  // An untextured draw tinted below half opacity was always cut away whole; it still casts.
  bool cutAway = !material.texture && material.color.w < 0.5f;
  std::uint8_t visibility = !cutAway && sphereInside(viewPlanes_, center, radius) ? kInView : 0;
  if (!visibility) ++stats_.culled;
  bool casts = material.castsShadow && !material.unlit;
  if (casts && shadowRefresh_ && sphereInside(shadowPlanes_, center, radius)) {
    if (material.moving) {
      visibility |= kInMovingShadow;
      ++movingCasters_;
      shadowMap_.addMover(center, radius);
    } else {
      // Still casters are only listed when the cached layer is drawn this pass.
      if (cachedWanted_) visibility |= kInShadow;
      stillCasters_ += casterKey(mesh, model);
    }
  }
  if (!visibility) return;
  std::uint8_t flags = (material.doubleSided ? kDoubleSided : 0) | (material.unlit ? kUnlit : 0) |
                       (casts ? 0 : kNoShadow);
  items_.push_back({&mesh, material.texture, flags, visibility, {model, material.color}});
}

void Renderer::draw(const Model& model, const Material& material, const engine::Mat4& transform,
                    const PoseParams& pose) {
  // The model's own hints (an unlit flash, ground that casts no shadow) refine the material.
  Material m = material;
  m.unlit = m.unlit || model.unlit();
  m.castsShadow = m.castsShadow && model.castsShadow();
  // Flapping wings and striding legs change the shadow every frame.
  m.moving = m.moving || pose.flapDegrees != 0.0f || pose.strideDegrees != 0.0f;
  // Props with a cull distance and models with a far mesh choose by distance from the
  // camera (squared, to skip the root for the thousands of props in a forest); the level of
  // detail by the distance the view's magnification makes it look.
  const float detail2 = detailScale_ * detailScale_;
  if (model.cullDistance() > 0.0f || model.farDistance() > 0.0f) {
    const engine::Vec3 at(transform[3]);
    engine::Vec3 offset = at - camera_.position;
    float distance2 = glm::dot(offset, offset);
    float cull = model.cullDistanceAt(at);
    if (cull > 0.0f && distance2 > cull * cull) return;
    if (const Mesh* coarse = model.coarseMeshAt(at, distance2 * detail2)) {
      draw(*coarse, m, transform);
      return;
    }
  }
  for (const Model::Part& part : model.parts()) {
    const Mesh* mesh = &part.mesh;
    if (part.farDistance > 0.0f) {
      const engine::Vec3 centre = engine::Vec3(transform * engine::Vec4(part.mesh.bounds().center(), 1.0f));
      const engine::Vec3 offset = centre - camera_.position;
      mesh = &part.meshAt(glm::dot(offset, offset) * detail2);
    }
    if (part.joint == Joint::Fixed) {
      draw(*mesh, m, transform);
    } else {
      draw(*mesh, m, transform * partTransform(part.joint, part.pivot, part.travel, pose));
    }
  }
}

void Renderer::buildRuns(bool cachedShadows, bool movingShadows) {
  order_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const DrawItem& x = items_[a];
    const DrawItem& y = items_[b];
    if (x.flags != y.flags) return x.flags < y.flags;
    if (x.texture != y.texture) return std::less<const Texture*>()(x.texture, y.texture);
    return std::less<const Mesh*>()(x.mesh, y.mesh);
  });
  instances_.clear();
  runs_.clear();
  const std::uint8_t layers[3] = {kInView, cachedShadows ? kInShadow : std::uint8_t{0},
                                  movingShadows ? kInMovingShadow : std::uint8_t{0}};
  for (std::uint8_t bit : layers) {
    if (!bit) continue;
    const std::uint8_t shadow = bit == kInView ? 0 : bit;
    for (std::uint32_t index : order_) {
      const DrawItem& item = items_[index];
      if (!(item.visibility & bit)) continue;
      // The depth passes ignore textures and flags, so their runs group by mesh alone.
      bool same = !runs_.empty() && runs_.back().shadow == shadow &&
                  runs_.back().mesh == item.mesh &&
                  (shadow || (runs_.back().texture == item.texture &&
                              runs_.back().flags == item.flags));
      if (same) {
        ++runs_.back().count;
      } else {
        runs_.push_back({item.mesh, item.texture, item.flags, shadow,
                         static_cast<int>(instances_.size()), 1});
      }
      instances_.push_back(item.instance);
    }
  }
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  std::size_t bytes = instances_.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  // A fresh store each pass (orphaning) so the driver need not wait for the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void Renderer::drawSubmitted() {
  if (++drawsSinceFlush_ < kDrawsPerFlush) return;
  glFlush();
  drawsSinceFlush_ = 0;
}

void Renderer::renderShadowRuns(std::uint8_t layer) {
  ++stats_.shadowRenders;
  for (const Run& run : runs_) {
    if (run.shadow != layer) continue;
    run.mesh->bindInstances(instanceBuffer_,
                            static_cast<std::size_t>(run.first) * sizeof(InstanceData));
    run.mesh->drawInstanced(run.count);
    drawSubmitted();
    ++stats_.drawCalls;
    const auto triangles = static_cast<std::size_t>(run.mesh->indexCount() / 3 * run.count);
    stats_.triangles += triangles;
    stats_.shadowTriangles += triangles;
  }
}

void Renderer::renderShadows(bool cachedShadows, bool movingShadows) {
  if (scissor_) glDisable(GL_SCISSOR_TEST);
  depth_.use();
  Shader::set(depthViewProjection_, shadowMap_.viewProjection());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  if (cachedShadows) {
    shadowMap_.beginCached();
    renderShadowRuns(kInShadow);
    ++stats_.cachedShadowRenders;
  }
  if (movingShadows) {
    shadowMap_.beginLive();
    renderShadowRuns(kInMovingShadow);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFramebuffer_));
  glViewport(0, 0, width_, height_);
  if (scissor_) glEnable(GL_SCISSOR_TEST);
}

void Renderer::renderOpaque() {
  if (shadowMap_.valid()) shadowMap_.depth().bind(1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // see MeshData: outward faces are clockwise on screen
  int boundFlags = -1;
  const LitProgram* program = nullptr;
  const Texture* boundTexture = nullptr;
  for (const Run& run : runs_) {
    if (run.shadow) continue;
    const LitProgram* wanted = run.texture                  ? &litTextured_
                               : (run.flags & kDoubleSided) ? &litTwoSided_
                                                            : &litPlain_;
    if (wanted != program) {
      useLit(*wanted);
      program = wanted;
      boundFlags = -1;
    }
    if (run.flags != boundFlags) {
      if (run.flags & kDoubleSided) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      }
      Shader::set(program->u.unlit, (run.flags & kUnlit) ? 1 : 0);
      boundFlags = run.flags;
    }
    if (run.texture && run.texture != boundTexture) {
      run.texture->bind(0);
      boundTexture = run.texture;
    }
    run.mesh->bindInstances(instanceBuffer_,
                            static_cast<std::size_t>(run.first) * sizeof(InstanceData));
    run.mesh->drawInstanced(run.count);
    drawSubmitted();
    ++stats_.drawCalls;
    stats_.instances += run.count;
    stats_.triangles += static_cast<std::size_t>(run.mesh->indexCount() / 3 * run.count);
  }
  glBindVertexArray(0);
}

void Renderer::endPass() {
  if (!inPass_) return;
  inPass_ = false;
  ++stats_.passes;
  if (pass_.clearDepth) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // The cached layer is drawn again only when what it shows changed: at once for a new
  // square or sun, a frame late for a still caster that changed (known only once every
  // caster has been seen). The moving casters go over a copy of it whenever there are any
  // (and when they have just all gone, the cached layer is shown again by itself).
  const bool cached = cachedWanted_;
  const bool moving = shadowRefresh_ && movingCasters_ > 0;
  if (shadowRefresh_ && !cached && stillCasters_ != cachedCasters_) cachedStale_ = true;
  buildRuns(cached, moving);
  if (cached || moving) renderShadows(cached, moving);
  if (shadowRefresh_ && !moving) shadowMap_.showCached();
  if (cached) {
    cachedValid_ = true;
    cachedStale_ = false;
    cachedCasters_ = stillCasters_;
  }
  renderOpaque();
  float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
  if (pass_.drawSky) {
    sky_.draw(camera_, aspect, environment_);
    ++stats_.drawCalls;
  }
  if (particles_.size() > 0) {
    Environment fogged = environment_;
    if (!pass_.fog) fogged.fogDensity = 0.0f;
    particles_.draw(camera_, aspect, fogged);
    ++stats_.drawCalls;
  }
}

}  // namespace render
