/*
 * Keeps a CPU list of particles and streams it to the GPU, where one instanced call repeats a
 * shared six-vertex quad for every entry. init() builds the shader, looks up its uniforms and
 * records the vertex layout in a vertex array; draw() then uploads the list, sets the camera and
 * fog uniforms and issues the call. Both need a current GL context, and draw() does nothing while
 * the list is empty or the shader is not valid.
 */
#include "render/particle_batch.h"

#include <epoxy/gl.h>

#include "render/shader_sources.h"

namespace render {

// Attribute 1 reads position and size as a single vec4 from offset 0, so padding inside Particle
// would shift what the shader receives.
static_assert(sizeof(Particle) == 8 * sizeof(float), "particles stream as two vec4s");

ParticleBatch::~ParticleBatch() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (quad_) glDeleteBuffers(1, &quad_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ParticleBatch::init() {
  if (!shader_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment)) {
    return false;
  }
  viewProjection_ = shader_.location("uViewProjection");
  right_ = shader_.location("uCameraRight");
  up_ = shader_.location("uCameraUp");
  fogColor_ = shader_.location("uFogColor");
  fog_ = shader_.location("uFog");
  cameraPosition_ = shader_.location("uCameraPosition");

  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &quad_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
  // A divisor of 1 steps this attribute once per particle, while the corners in attribute 0 still
  // step once per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle),
                        reinterpret_cast<void*>(offsetof(Particle, color)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

void ParticleBatch::draw(const Camera& camera, float aspect, const Environment& environment) {
  if (particles_.empty() || !shader_.valid()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  std::size_t bytes = particles_.size() * sizeof(Particle);
  // Doubling leaves room to grow: 100 particles of 32 bytes need 3200, so 6400 are allocated and
  // up to 200 fit before the next reallocation.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles_.data());

  shader_.use();
  Shader::set(viewProjection_, camera.viewProjection(aspect));
  Shader::set(right_, camera.right());
  Shader::set(up_, camera.up());
  Shader::set(fogColor_, environment.fogColor);
  Shader::set(fog_, engine::Vec2(environment.fogStart, environment.fogDensity));
  Shader::set(cameraPosition_, camera.position);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes, overlapping quads blend instead of cutting each other out. The mask goes
  // back on after the call because it also blocks depth clears.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace render
