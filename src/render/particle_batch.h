#pragma once
// Camera-facing soft round particles (dust, smoke, snow, impact puffs), all drawn with
// one instanced call after the opaque scene, blended and without depth writes.
#include <vector>

#include "render/camera.h"
#include "render/environment.h"
#include "render/shader.h"

namespace render {

struct Particle {
  engine::Vec3 position{0.0f};
  float size = 0.1f;  // half width, metres
  engine::Vec4 color{1.0f};
};

class ParticleBatch {
 public:
  ParticleBatch() = default;
  ~ParticleBatch();
  ParticleBatch(const ParticleBatch&) = delete;
  ParticleBatch& operator=(const ParticleBatch&) = delete;

  bool init();
  void add(const Particle& p) { particles_.push_back(p); }
  std::size_t size() const { return particles_.size(); }
  void clear() { particles_.clear(); }
  // Draws and keeps the list (call clear() for the next frame).
  void draw(const Camera& camera, float aspect, const Environment& environment);

 private:
  Shader shader_;
  unsigned vao_ = 0, quad_ = 0, instances_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Particle> particles_;
  int viewProjection_ = -1, right_ = -1, up_ = -1, fogColor_ = -1, fog_ = -1, cameraPosition_ = -1;
};

}  // namespace render
