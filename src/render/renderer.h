#pragma once
// Draws the 3D world. Each frame is one or more passes (the world from the main camera,
// then the weapon from its own camera after a depth clear). A pass collects draw
// requests, culls them against the view and the sun's shadow square, sorts them by
// flags, texture and mesh, and draws each run with one instanced call. Every list and
// buffer is kept between frames, so a steady scene allocates nothing per frame. The sun's
// shadow map is the dearest pass for the software rasteriser: what stands still is drawn
// into it only when the sun, the shadowed square or a still caster changes, and the moving
// casters over a copy of it each frame (see ShadowMap).
#include <cstdint>
#include <vector>

#include "render/camera.h"
#include "render/environment.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/model.h"
#include "render/particle_batch.h"
#include "render/shader.h"
#include "render/shadow_map.h"
#include "render/sky.h"
#include "render/texture.h"

namespace render {

enum class ShadowMode {
  Off,     // no sun shadows in this pass
  Render,  // render a fresh shadow map from this pass's casters
  Reuse,   // sample the map the previous pass rendered
};

struct PassOptions {
  bool clearDepth = false;  // the weapon pass clears the world's depth first
  bool drawSky = true;
  bool fog = true;
  ShadowMode shadows = ShadowMode::Render;
};

struct RenderStats {
  int passes = 0;
  int drawCalls = 0;
  int instances = 0;
  int culled = 0;  // requests outside the view (they may still cast shadows)
  std::size_t triangles = 0;
  int shadowRenders = 0;  // shadow layers drawn: the cached one and the moving casters'
  int cachedShadowRenders = 0;  // of those, the cached layer of still casters
  std::size_t shadowTriangles = 0;  // of `triangles`, those drawn into the shadow layers
};

struct RendererOptions {
  int shadowMapSize = 1024;  // texels per side; 0 turns shadows off
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders; false (logged) when the driver refuses them.
  bool init(const RendererOptions& options = {});

  // Starts a frame on the currently bound framebuffer of `width` x `height` pixels and
  // clears it to `clearColor`.
  void beginFrame(int width, int height, const engine::Vec3& clearColor = engine::Vec3(0.0f));
  // Draws only inside this rectangle of the frame (pixels, origin bottom-left) until
  // clearScissor(): the scope's lens, where the rest of the screen is masked anyway. The
  // shadow map is never clipped.
  void setScissor(int x, int y, int width, int height);
  void clearScissor();
  void beginPass(const Camera& camera, const Environment& environment,
                 const PassOptions& options = {});
  void draw(const Mesh& mesh, const Material& material, const engine::Mat4& model);
  // Draws every part posed by `pose`; the model's unlit and shadow hints apply on top.
  void draw(const Model& model, const Material& material, const engine::Mat4& transform,
            const PoseParams& pose = {});
  void drawParticle(const Particle& particle) { particles_.add(particle); }
  void endPass();

  // Counts since beginFrame.
  const RenderStats& stats() const { return stats_; }
  // A 1x1 white texture (for untextured UI and as a neutral binding).
  const Texture& whiteTexture() const { return white_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct DrawItem {
    const Mesh* mesh;
    const Texture* texture;
    std::uint8_t flags;       // kDoubleSided | kUnlit
    std::uint8_t visibility;  // kInView | kInShadow | kInMovingShadow
    InstanceData instance;
  };
  struct Run {
    const Mesh* mesh;
    const Texture* texture;
    std::uint8_t flags;
    std::uint8_t shadow;  // 0: the view; kInShadow or kInMovingShadow: that shadow layer
    int first;
    int count;
  };

  void buildRuns(bool cachedShadows, bool movingShadows);
  // Draws the shadow runs of one layer (kInShadow: the cached one) into the bound map.
  void renderShadowRuns(std::uint8_t layer);
  void renderShadows(bool cachedShadows, bool movingShadows);
  void renderOpaque();
  // Counts a draw call and hands the driver what was drawn every kDrawsPerFlush calls.
  void drawSubmitted();

  struct LitUniforms {
    int viewProjection, lightViewProjection, toSun, sunColor, skyAmbient, groundAmbient, fogColor,
        fog, cameraPosition, unlit, shadows, shadowBias, texture, shadowMap, pointCount;
    int pointPosition[Environment::kMaxPointLights], pointColor[Environment::kMaxPointLights];
  };
  // The lit shader in three builds: plain colour on one side, folded per vertex (see
  // kLitVertex); plain colour on both sides; and textured with alpha cut-outs (which loses
  // the early depth test).
  struct LitProgram {
    Shader shader;
    LitUniforms u{};
  };
  // `defines` replaces the sources' //VARIANT line.
  bool buildLit(LitProgram& program, const char* name, const char* defines);
  void useLit(const LitProgram& program);

  LitProgram litPlain_;
  LitProgram litTwoSided_;
  LitProgram litTextured_;
  Shader depth_;
  Sky sky_;
  ParticleBatch particles_;
  ShadowMap shadowMap_;
  Texture white_;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;

  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> order_;
  std::vector<InstanceData> instances_;
  std::vector<Run> runs_;

  Camera camera_;
  // This pass's field of view against the one detail distances are set for (1 or less):
  // a magnified view chooses levels of detail as if that much nearer.
  float detailScale_ = 1.0f;
  Environment environment_;
  PassOptions pass_;
  bool inPass_ = false;
  bool shadowsThisPass_ = false;
  bool shadowRefresh_ = false;  // this pass renders the shadow map
  bool cachedWanted_ = false;   // this pass draws the cached shadow layer
  // An order-free sum of what the still casters in the square are (mesh and matrix); the
  // cached layer is drawn again (the next pass) when it differs from the one it was drawn
  // with.
  int drawsSinceFlush_ = 0;
  std::uint64_t stillCasters_ = 0;
  std::uint64_t cachedCasters_ = 0;
  bool cachedValid_ = false;
  bool cachedStale_ = false;  // a still caster changed: the next pass draws the cached layer
  int movingCasters_ = 0;
  engine::Vec4 viewPlanes_[6];
  engine::Vec4 shadowPlanes_[6];
  engine::Mat4 viewProjection_{1.0f};
  int width_ = 0, height_ = 0;
  int targetFramebuffer_ = 0;
  bool scissor_ = false;
  int scissorBox_[4] = {0, 0, 0, 0};
  RenderStats stats_;

  int depthViewProjection_ = -1;
};

}  // namespace render
