#pragma once
// The sky behind the scene: a gradient from the ground colour through the horizon to
// the zenith, with a sun disc and glow. Drawn after opaque geometry, where depth is clear.
#include "render/camera.h"
#include "render/environment.h"
#include "render/shader.h"

namespace render {

class Sky {
 public:
  Sky() = default;
  ~Sky();
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  bool init();
  void draw(const Camera& camera, float aspect, const Environment& environment) const;

 private:
  Shader shader_;
  unsigned vao_ = 0;
  int inverseViewProjection_ = -1, zenith_ = -1, horizon_ = -1, ground_ = -1, toSun_ = -1,
      sunColor_ = -1;
};

}  // namespace render
