/*
 * Fills the background with one three-vertex draw coloured from the environment's sky and sun
 * values. init() must succeed first, since it builds the shader and looks up the uniforms; without
 * a valid shader draw() does nothing.
 */
#include "render/sky.h"

#include <epoxy/gl.h>

#include "render/shader_sources.h"

namespace render {

Sky::~Sky() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool Sky::init() {
  if (!shader_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) return false;
  inverseViewProjection_ = shader_.location("uInverseViewProjection");
  zenith_ = shader_.location("uZenith");
  horizon_ = shader_.location("uHorizon");
  ground_ = shader_.location("uGround");
  toSun_ = shader_.location("uToSun");
  sunColor_ = shader_.location("uSunColor");
  // No attributes are attached, but a core profile refuses to draw without a vertex array bound.
  if (!vao_) glGenVertexArrays(1, &vao_);
  return true;
}

void Sky::draw(const Camera& camera, float aspect, const Environment& environment) const {
  if (!shader_.valid()) return;
  // The sky is infinitely far: only the camera's rotation matters.
  Camera still = camera;
  still.position = engine::Vec3(0.0f);
  shader_.use();
  Shader::set(inverseViewProjection_, glm::inverse(still.viewProjection(aspect)));
  Shader::set(zenith_, environment.skyZenith);
  Shader::set(horizon_, environment.skyHorizon);
  Shader::set(ground_, environment.skyGround);
  Shader::set(toSun_, -engine::normalize(environment.sunDirection));
  Shader::set(sunColor_, environment.sunColor * environment.sunIntensity);
  // A fragment exactly at the cleared far depth would fail GL_LESS, which is put back after the
  // draw.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace render
