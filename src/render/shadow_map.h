#pragma once
// The sun's shadow map: one depth texture covering a square around the camera, its
// placement snapped to whole texels so that shadow edges do not crawl as the camera moves.
#include "render/camera.h"
#include "render/texture.h"

namespace render {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  void create(int size);
  bool valid() const { return fbo_ != 0; }
  int size() const { return size_; }

  // Places the map for a camera: covers `distance` metres around a point ahead of it.
  void place(const Camera& camera, const engine::Vec3& sunDirection, float distance);
  const engine::Mat4& viewProjection() const { return viewProjection_; }
  // Size of one texel in the map's [0, 1] coordinates.
  float texel() const { return size_ > 0 ? 1.0f / static_cast<float>(size_) : 0.0f; }

  // Depth-buffer units per metre along the sun's direction (for biasing lookups).
  float depthPerMetre() const { return depthPerMetre_; }

  // Binds the map's framebuffer, viewport and clears depth.
  void beginRender() const;
  const Texture& depth() const { return depth_; }

 private:
  unsigned fbo_ = 0;
  int size_ = 0;
  Texture depth_;
  engine::Mat4 viewProjection_{1.0f};
  float depthPerMetre_ = 0.0f;
};

}  // namespace render
