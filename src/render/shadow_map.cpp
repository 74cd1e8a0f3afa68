#include "render/shadow_map.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"

namespace render {

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

void ShadowMap::create(int size) {
  size_ = size;
  depth_.create(size, size, TextureFormat::Depth24);
  // Beyond the square the border's depth 1 compares as lit, so lookups need no range test.
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glBindTexture(GL_TEXTURE_2D, depth_.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Leave whatever framebuffer was bound (an offscreen context's target) bound after.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    engine::logError("ShadowMap: {}x{} depth framebuffer is incomplete; shadows are off", size,
                     size);
    glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void ShadowMap::place(const Camera& camera, const engine::Vec3& sunDirection, float distance) {
  engine::Vec3 dir = engine::normalize(sunDirection);
  if (dir == engine::Vec3(0.0f)) dir = {0, -1, 0};
  engine::Vec3 up = std::abs(dir.y) > 0.99f ? engine::kForward : engine::kUp;
  float radius = distance * 0.5f;
  // Centre the square half a radius ahead so more of it lies where the camera looks.
  engine::Vec3 flatForward = engine::normalize({camera.forward().x, 0.0f, camera.forward().z});
  engine::Vec3 center = camera.position + flatForward * (radius * 0.5f);

  engine::Mat4 view = glm::lookAtLH(engine::Vec3(0.0f), dir, up);
  // Snap the centre to whole texels in light space.
  engine::Vec4 lc = view * engine::Vec4(center, 1.0f);
  float texelWorld = 2.0f * radius / static_cast<float>(size_ > 0 ? size_ : 1);
  lc.x = std::floor(lc.x / texelWorld) * texelWorld;
  lc.y = std::floor(lc.y / texelWorld) * texelWorld;
  float depthRange = distance * 2.0f + 100.0f;
  engine::Mat4 projection = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius,
                                            lc.y + radius, lc.z - depthRange, lc.z + depthRange);
  viewProjection_ = projection * view;
  depthPerMetre_ = 1.0f / (2.0f * depthRange);
}

void ShadowMap::beginRender() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace render
