#pragma once
// The sun's shadow map: a depth square around the camera in two layers. The cached layer
// holds what stands still (trees, rocks, buildings) and is drawn again only when the sun
// turns, the square moves on, or a still caster changes; the live layer is a copy of it
// with the moving casters (birds, animals) drawn over, made only on frames that have any.
// So a steady view costs the same every frame, and the dear full pass is rare.
//
// The square follows the camera lazily: it is placed half a radius ahead of it, snapped to
// whole texels so shadow edges do not crawl, and kept where it is until the point it would
// now be placed at has moved a quarter of a radius away.
#include <cstdint>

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
  bool valid() const { return layers_[0].fbo != 0; }
  int size() const { return size_; }

  // Places the square for a camera, covering `distance` metres; true when it moved (or the
  // sun or the distance changed), so the cached layer must be drawn again.
  bool place(const Camera& camera, const engine::Vec3& sunDirection, float distance);
  // Forgets the placement: the next place() moves the square.
  void invalidate() { placed_ = false; }
  const engine::Mat4& viewProjection() const { return viewProjection_; }
  // Size of one texel in the map's [0, 1] coordinates.
  float texel() const { return size_ > 0 ? 1.0f / static_cast<float>(size_) : 0.0f; }

  // Depth-buffer units per metre along the sun's direction (for biasing lookups).
  float depthPerMetre() const { return depthPerMetre_; }

  // Marks where a moving caster of bounding sphere (`centre`, `radius`) falls on the map
  // this frame; beginLive() restores only such patches from the cached layer.
  void addMover(const engine::Vec3& centre, float radius);
  // Binds the cached layer's framebuffer and viewport and clears its depth.
  void beginCached();
  // Brings the next live layer up to the cached one (whole after a cached redraw, else only
  // the patches its last movers and this frame's cover) and binds its framebuffer and
  // viewport, for the moving casters to be drawn over. Forgets this frame's movers.
  void beginLive();
  // Shows the cached layer alone again (no moving casters this frame).
  void showCached() { shown_ = 0; }
  // The layer to sample: the live one if beginLive() ran since the last beginCached().
  const Texture& depth() const { return layers_[shown_].depth; }

 private:
  // A patch of texels, [x0, x1) x [y0, y1).
  struct Patch {
    int x0, y0, x1, y1;
  };
  static constexpr int kMaxPatches = 24;  // beyond, the whole layer is copied
  struct Patches {
    Patch at[kMaxPatches];
    int count = 0;
    bool all = false;  // too many to list: the whole layer
  };
  struct Layer {
    unsigned fbo = 0;
    Texture depth;
    std::uint64_t cachedVersion = 0;  // of the cached layer it was last made from
    Patches movers;                   // where its moving casters were drawn
  };
  bool createLayer(Layer& layer);
  void copyFromCached(const Layer& target, const Patch& patch) const;

  // The cached layer, then two live ones used in turn: the driver may still be drawing the
  // last frame with one while the next is copied into the other.
  Layer layers_[3];
  int shown_ = 0;
  int nextLive_ = 1;
  std::uint64_t cachedVersion_ = 1;  // counts the cached layer's redraws
  Patches movers_;                   // this frame's moving casters
  float texelsPerMetre_ = 0.0f;
  int size_ = 0;
  bool placed_ = false;
  engine::Vec3 sun_{0.0f};
  float distance_ = 0.0f;
  engine::Vec2 centre_{0.0f};  // light-space centre of the square
  engine::Mat4 viewProjection_{1.0f};
  float depthPerMetre_ = 0.0f;
};

}  // namespace render
