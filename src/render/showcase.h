#pragma once
// A sample hunting ground drawn without any scene: terrain, trees, rocks, grass and birds
// circling overhead. The renderer's tests, its benchmark and screenshots use it.
#include <vector>

#include "render/camera.h"
#include "render/environment.h"
#include "render/mesh_library.h"
#include "render/renderer.h"

namespace render {

struct ShowcaseOptions {
  EnvironmentPreset environment = EnvironmentPreset::GrassForest;
  int trees = 200;
  int birds = 10;
  int props = 120;      // rocks, shrubs and grass tufts
  float size = 200.0f;  // metres per side of the terrain
  std::uint32_t seed = 7;
};

class Showcase {
 public:
  void build(MeshLibrary& library, const ShowcaseOptions& options);
  // Submits everything to the current pass; birds flap and circle with `time` seconds.
  void draw(Renderer& renderer, float time) const;
  // Standing on the ground near the middle, looking across the hills.
  Camera camera() const;
  const Environment& environment() const { return environment_; }
  float groundHeight(float x, float z) const;

 private:
  struct Placement {
    const Model* model;
    engine::Mat4 transform;
    Material material;
  };
  struct Bird {
    const Model* model;
    engine::Vec3 center;
    float radius, speed, phase;
  };
  std::vector<Placement> placements_;
  std::vector<Bird> birds_;
  std::vector<float> heights_;
  int resolution_ = 0;
  float size_ = 0.0f;
  Environment environment_;
};

}  // namespace render
