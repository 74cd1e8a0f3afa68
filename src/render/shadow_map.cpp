#include "render/shadow_map.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"

namespace render {
namespace {

// How far (in radii of the square) the ideal centre may drift before the square follows.
constexpr float kSlack = 0.25f;

}  // namespace

ShadowMap::~ShadowMap() {
  for (Layer& layer : layers_)
    if (layer.fbo) glDeleteFramebuffers(1, &layer.fbo);
}

bool ShadowMap::createLayer(Layer& layer) {
  layer.depth.create(size_, size_, TextureFormat::Depth24);
  // Beyond the square the border's depth 1 compares as lit, so lookups need no range test.
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glBindTexture(GL_TEXTURE_2D, layer.depth.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!layer.fbo) glGenFramebuffers(1, &layer.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer.depth.id(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  glDeleteFramebuffers(1, &layer.fbo);
  layer.fbo = 0;
  return false;
}

void ShadowMap::create(int size) {
  size_ = size;
  placed_ = false;
  // Leave whatever framebuffer was bound (an offscreen context's target) bound after.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (!createLayer(layers_[0]) || !createLayer(layers_[1]) || !createLayer(layers_[2])) {
    engine::logError("ShadowMap: {}x{} depth framebuffer is incomplete; shadows are off", size,
                     size);
    for (Layer& layer : layers_) {
      if (layer.fbo) glDeleteFramebuffers(1, &layer.fbo);
      layer.fbo = 0;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool ShadowMap::place(const Camera& camera, const engine::Vec3& sunDirection, float distance) {
  engine::Vec3 dir = engine::normalize(sunDirection);
  if (dir == engine::Vec3(0.0f)) dir = {0, -1, 0};
  engine::Vec3 up = std::abs(dir.y) > 0.99f ? engine::kForward : engine::kUp;
  float radius = distance * 0.5f;
  // Centre the square half a radius ahead so more of it lies where the camera looks.
  engine::Vec3 flatForward = engine::normalize({camera.forward().x, 0.0f, camera.forward().z});
  engine::Vec3 center = camera.position + flatForward * (radius * 0.5f);

  engine::Mat4 view = glm::lookAtLH(engine::Vec3(0.0f), dir, up);
  engine::Vec4 lc = view * engine::Vec4(center, 1.0f);
  const bool same = placed_ && dir == sun_ && distance == distance_ &&
                    glm::length(engine::Vec2(lc.x, lc.y) - centre_) <= radius * kSlack;
  if (same) return false;
  // Snap the centre to whole texels in light space.
  float texelWorld = 2.0f * radius / static_cast<float>(size_ > 0 ? size_ : 1);
  lc.x = std::floor(lc.x / texelWorld) * texelWorld;
  lc.y = std::floor(lc.y / texelWorld) * texelWorld;
  // The depth range reaches far beyond the square both ways, so the square's own depth
  // centre can stay where it was placed while the camera walks up and down hills.
  float depthRange = distance * 2.0f + 100.0f;
  engine::Mat4 projection = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius,
                                            lc.y + radius, lc.z - depthRange, lc.z + depthRange);
  viewProjection_ = projection * view;
  depthPerMetre_ = 1.0f / (2.0f * depthRange);
  texelsPerMetre_ = 1.0f / texelWorld;
  placed_ = true;
  sun_ = dir;
  distance_ = distance;
  centre_ = {lc.x, lc.y};
  return true;
}

void ShadowMap::addMover(const engine::Vec3& centre, float radius) {
  if (movers_.all) return;
  const engine::Vec4 clip = viewProjection_ * engine::Vec4(centre, 1.0f);
  const float x = (clip.x * 0.5f + 0.5f) * static_cast<float>(size_);
  const float y = (clip.y * 0.5f + 0.5f) * static_cast<float>(size_);
  // Two texels more each way for the depth bias and the filtered lookups.
  const float r = radius * texelsPerMetre_ + 2.0f;
  Patch p{std::max(0, static_cast<int>(std::floor(x - r))), std::max(0, static_cast<int>(std::floor(y - r))),
          std::min(size_, static_cast<int>(std::ceil(x + r))), std::min(size_, static_cast<int>(std::ceil(y + r)))};
  if (p.x0 >= p.x1 || p.y0 >= p.y1) return;
  if (movers_.count == kMaxPatches) {
    movers_.all = true;
    return;
  }
  movers_.at[movers_.count++] = p;
}

void ShadowMap::beginCached() {
  shown_ = 0;
  ++cachedVersion_;
  glBindFramebuffer(GL_FRAMEBUFFER, layers_[0].fbo);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::copyFromCached(const Layer& target, const Patch& p) const {
  const int w = p.x1 - p.x0, h = p.y1 - p.y0;
  if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image")) {
    glCopyImageSubData(layers_[0].depth.id(), GL_TEXTURE_2D, 0, p.x0, p.y0, 0, target.depth.id(),
                       GL_TEXTURE_2D, 0, p.x0, p.y0, 0, w, h, 1);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layers_[0].fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    glBlitFramebuffer(p.x0, p.y0, p.x1, p.y1, p.x0, p.y0, p.x1, p.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }
}

void ShadowMap::beginLive() {
  shown_ = nextLive_;
  nextLive_ = nextLive_ == 1 ? 2 : 1;
  Layer& target = layers_[shown_];
  // The layer still holds the cached one's depth but for where its own movers were drawn
  // two frames ago; restoring those patches and this frame's is far less than the whole.
  const bool whole = target.cachedVersion != cachedVersion_ || target.movers.all || movers_.all;
  if (whole) {
    copyFromCached(target, {0, 0, size_, size_});
  } else {
    for (int i = 0; i < target.movers.count; ++i) copyFromCached(target, target.movers.at[i]);
    for (int i = 0; i < movers_.count; ++i) copyFromCached(target, movers_.at[i]);
  }
  target.cachedVersion = cachedVersion_;
  target.movers = movers_;
  movers_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, size_, size_);
}

}  // namespace render
