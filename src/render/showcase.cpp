/*
 * Builds a sample landscape once, then submits it to a renderer frame by frame. build() fills the
 * height field first, because the terrain mesh and the heights of trees, props and birds are all
 * read from it. It then stores still objects as ready transforms and birds as circles, with raw
 * pointers to models from the library, so those models must stay alive while draw() is used.
 * draw() keeps no state and derives each bird's pose from the time alone. camera() reads the same
 * height field, so it belongs after build() too.
 */
#include "render/showcase.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace render {
namespace {

// A vertex is scaled first, then turned, then moved, so an object grows and turns about its own
// origin. With scale 2, yaw 0 and `at` (10, 0, 0), vertex (1, 0, 0) lands on (12, 0, 0).
engine::Mat4 place(const engine::Vec3& at, float yawRadians, float scale) {
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), at);
  m = glm::rotate(m, yawRadians, engine::kUp);
  return glm::scale(m, engine::Vec3(scale));
}

}  // namespace

float Showcase::groundHeight(float x, float z) const {
  return meshes::sampleHeight(heights_, resolution_, size_, x, z);
}

void Showcase::build(MeshLibrary& library, const ShowcaseOptions& o) {
  placements_.clear();
  birds_.clear();
  environment_ = environmentPreset(o.environment);
  resolution_ = 129;
  size_ = o.size;
  heights_ = meshes::generateHeights(resolution_, size_, o.seed, 9.0f);
  meshes::TerrainPalette palette =
      o.environment == EnvironmentPreset::Desert       ? meshes::desertPalette()
      : o.environment == EnvironmentPreset::SnowForest ? meshes::snowPalette()
                                                       : meshes::grassPalette();
  ModelData terrain;
  terrain.name = "terrain";
  terrain.castsShadow = false;
  terrain.addPart("body").mesh = meshes::terrain({heights_, resolution_, size_, palette});
  const Model* ground = library.add("showcase_terrain#" + std::to_string(o.seed), terrain);
  placements_.push_back({ground, engine::Mat4(1.0f), Material{}});

  const char* treeName = o.environment == EnvironmentPreset::Desert       ? "cactus"
                         : o.environment == EnvironmentPreset::SnowForest ? "tree_conifer_snow"
                                                                          : "tree_broadleaf";
  const char* shrubName = o.environment == EnvironmentPreset::Desert ? "shrub_dry" : "grass_tuft";
  ShapeRandom r(o.seed);
  auto spot = [&](float margin) {
    float x = r.range(margin, size_ - margin), z = r.range(margin, size_ - margin);
    return engine::Vec3(x, groundHeight(x, z), z);
  };
  engine::Vec3 middle(size_ * 0.5f, 0, size_ * 0.5f);
  for (int i = 0; i < o.trees; ++i) {
    engine::Vec3 at = spot(4.0f);
    // Keep a clearing around the viewpoint.
    if (glm::length(engine::Vec2(at.x - middle.x, at.z - middle.z)) < 8.0f) at.x += 16.0f;
    // Read again because the shift above puts the tree over other ground: one 3 m from the middle
    // along x ends up 19 m away. The base is sunk by 0.1.
    at.y = groundHeight(at.x, at.z) - 0.1f;
    const Model* tree = library.get({treeName, "", r.next() % 4});
    if (!tree) continue;
    placements_.push_back({tree, place(at, r.range(0.0f, 6.28f), r.range(0.8f, 1.3f)), Material{}});
  }
  for (int i = 0; i < o.props; ++i) {
    engine::Vec3 at = spot(2.0f);
    // Every third prop is a rock: of 120, i = 0, 3, ... 117 makes 40.
    bool rock = i % 3 == 0;
    const Model* prop = library.get({rock ? "rock" : shrubName, "", r.next() % 4});
    if (!prop) continue;
    Material m;
    if (rock && o.environment == EnvironmentPreset::Desert) m.color = {0.95f, 0.75f, 0.6f, 1.0f};
    placements_.push_back({prop, place(at, r.range(0.0f, 6.28f), r.range(0.7f, 1.4f)), m});
  }
  const char* species[] = {"crow", "duck", "eagle", "pigeon", "seagull", "owl", "sparrow"};
  for (int i = 0; i < o.birds; ++i) {
    const Model* bird = library.get({"bird", species[i % 7], 0});
    if (!bird) continue;
    engine::Vec3 c = middle + engine::Vec3(r.range(-25.0f, 25.0f), 0, r.range(10.0f, 40.0f));
    c.y = groundHeight(c.x, c.z) + r.range(6.0f, 14.0f);
    birds_.push_back({bird, c, r.range(4.0f, 10.0f), r.range(0.4f, 0.8f), r.range(0.0f, 6.28f)});
  }
}

void Showcase::draw(Renderer& renderer, float time) const {
  for (const Placement& p : placements_) renderer.draw(*p.model, p.material, p.transform);
  for (const Bird& b : birds_) {
    float a = b.phase + time * b.speed;
    engine::Vec3 at = b.center + engine::Vec3(std::cos(a), 0, std::sin(a)) * b.radius;
    // Heading along the circle's tangent.
    engine::Vec3 heading(-std::sin(a), 0, std::cos(a));
    // This yaw turns a model's +z axis onto the heading. At a = 0 the heading is (0, 0, 1) and yaw
    // is 0; a quarter turn later it is (-1, 0, 0) and yaw is -pi/2.
    float yaw = std::atan2(heading.x, heading.z);
    PoseParams pose;
    pose.flapDegrees = 35.0f * std::sin(time * 9.0f + b.phase);
    renderer.draw(*b.model, Material{}, place(at, yaw, 1.0f), pose);
  }
}

Camera Showcase::camera() const {
  Camera c;
  float x = size_ * 0.5f, z = size_ * 0.5f;
  c.position = {x, groundHeight(x, z) + 1.7f, z};
  c.rotation = engine::euler(4.0f, 0.0f, 0.0f);  // a little below the horizon
  c.fieldOfView = 60.0f;
  c.nearPlane = 0.1f;
  c.farPlane = 500.0f;
  return c;
}

}  // namespace render
