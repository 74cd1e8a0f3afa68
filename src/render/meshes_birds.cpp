// Birds: a body with head, beak and tail, and two wings hinged at the shoulders.
// Proportions and plumage differ per species; sizes are the real birds' in metres.
#include <glm/gtc/matrix_transform.hpp>

#include "render/meshes.h"

namespace render::meshes {
namespace {

struct BirdLook {
  const char* name;
  float length, bodyRadius, wingSpan, chord, headRadius, beakLength, tailLength, tailWidth;
  Rgba body, belly, wing, wingTip, head, beak, tail;
  bool flatBeak;  // ducks
  bool faceEyes;  // owls look forward from a flat face
};

const BirdLook kBirds[] = {
    {"crow", 0.45f, 0.075f, 0.9f, 0.17f, 0.055f, 0.055f, 0.15f, 0.1f, rgb(0x1c1c22), rgb(0x24242c),
     rgb(0x22232b), rgb(0x18181e), rgb(0x1c1c22), rgb(0x111111), rgb(0x1c1c22), false, false},
    {"duck", 0.55f, 0.11f, 0.85f, 0.16f, 0.06f, 0.06f, 0.08f, 0.1f, rgb(0x8c7f70), rgb(0x6a4a3a),
     rgb(0x7a6a58), rgb(0x3b3f6e), rgb(0x1f5a35), rgb(0xd9b43a), rgb(0x3a3a3a), true, false},
    {"eagle", 0.85f, 0.13f, 2.0f, 0.38f, 0.075f, 0.07f, 0.28f, 0.22f, rgb(0x4a321f), rgb(0x3f2a1a),
     rgb(0x3f2a1a), rgb(0x2a1d14), rgb(0xf0ede4), rgb(0xe2b62c), rgb(0xf0ede4), false, false},
    {"pigeon", 0.32f, 0.07f, 0.65f, 0.14f, 0.045f, 0.02f, 0.11f, 0.08f, rgb(0x8c93a3),
     rgb(0x9aa0ad), rgb(0x9ba1ae), rgb(0x404652), rgb(0x4b7a66), rgb(0x3a3a3a), rgb(0x5d6470),
     false, false},
    {"seagull", 0.6f, 0.09f, 1.3f, 0.2f, 0.055f, 0.06f, 0.14f, 0.12f, rgb(0xf4f4f2), rgb(0xfafafa),
     rgb(0xa9b0b8), rgb(0x1a1a1a), rgb(0xf4f4f2), rgb(0xf0c040), rgb(0xf4f4f2), false, false},
    {"owl", 0.5f, 0.12f, 1.0f, 0.25f, 0.1f, 0.025f, 0.1f, 0.12f, rgb(0x9a7a55), rgb(0xd9c7a4),
     rgb(0x7a5e40), rgb(0x5a4530), rgb(0x9a7a55), rgb(0x5a4a30), rgb(0x7a5e40), false, true},
    {"sparrow", 0.15f, 0.035f, 0.23f, 0.06f, 0.025f, 0.012f, 0.06f, 0.04f, rgb(0x8a6a48),
     rgb(0xd8ccb4), rgb(0x7a5a3a), rgb(0x4a3520), rgb(0x6a5a4a), rgb(0x4a3a2a), rgb(0x6a5038),
     false, false},
};

// Right wing in its own frame: x out from the shoulder, z forward.
void wing(MeshBuilder& b, const BirdLook& look, float halfSpan) {
  float c = look.chord, s = halfSpan, t = std::max(c * 0.07f, 0.004f);
  b.setColor(look.wing);
  b.prism({{0, c * 0.5f}, {0.45f * s, c * 0.45f}, {0.45f * s, -c * 0.5f}, {0, -c * 0.5f}},
          -t * 0.5f, t * 0.5f);
  b.setColor(mix(look.wing, look.wingTip, 0.6f));
  b.prism({{0.45f * s, c * 0.45f},
           {0.85f * s, c * 0.2f},
           {s, -c * 0.2f},
           {0.9f * s, -c * 0.45f},
           {0.45f * s, -c * 0.5f}},
          -t * 0.4f, t * 0.4f);
}

}  // namespace

bool parseBirdSpecies(std::string_view name, BirdSpecies& out) {
  for (std::size_t i = 0; i < std::size(kBirds); ++i) {
    if (name == kBirds[i].name) {
      out = static_cast<BirdSpecies>(i);
      return true;
    }
  }
  return false;
}

ModelData bird(BirdSpecies species) {
  const BirdLook& k = kBirds[static_cast<int>(species)];
  ModelData model;
  model.name = std::string("bird_") + k.name;
  const float r = k.bodyRadius, L = k.length, hr = k.headRadius;
  {
    MeshBuilder b(model.addPart("body").mesh, 5);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    b.ellipsoid({0, 0, 0}, {r, r * 0.9f, L * 0.32f}, 10, 6);
    b.setColor(k.belly);
    b.ellipsoid({0, -r * 0.18f, L * 0.04f}, {r * 0.88f, r * 0.78f, L * 0.27f}, 10, 6);
    engine::Vec3 head(0, r * 0.55f, L * 0.33f);
    b.setColor(k.head);
    b.ellipsoid(head, engine::Vec3(hr), 8, 5);
    b.setColor(k.beak);
    engine::Vec3 beakBase = head + engine::Vec3(0, -hr * 0.1f, hr * 0.8f);
    if (k.flatBeak) {
      b.box(beakBase + engine::Vec3(0, 0, k.beakLength * 0.5f),
            {hr * 0.6f, hr * 0.22f, k.beakLength});
    } else {
      b.cylinder(beakBase, beakBase + engine::Vec3(0, -k.beakLength * 0.15f, k.beakLength),
                 hr * 0.32f, 0.0f, 6);
    }
    if (k.faceEyes) {
      for (float side : {-1.0f, 1.0f}) {
        engine::Vec3 eye = head + engine::Vec3(side * hr * 0.42f, hr * 0.2f, hr * 0.82f);
        b.setColor(rgb(0xf0c020));
        b.cylinder(eye, eye + engine::Vec3(0, 0, hr * 0.12f), hr * 0.26f, hr * 0.26f, 8);
        b.setColor(rgb(0x101010));
        b.cylinder(eye + engine::Vec3(0, 0, hr * 0.1f), eye + engine::Vec3(0, 0, hr * 0.16f),
                   hr * 0.12f, hr * 0.12f, 6);
      }
    } else {
      b.setColor(rgb(0x101010));
      for (float side : {-1.0f, 1.0f}) {
        b.icosphere(head + engine::Vec3(side * hr * 0.78f, hr * 0.25f, hr * 0.4f),
                    engine::Vec3(hr * 0.17f), 0);
      }
    }
    b.setColor(k.tail);
    float z0 = -L * 0.26f, w = k.tailWidth;
    b.prism({{-w * 0.25f, z0},
             {w * 0.25f, z0},
             {w * 0.5f, z0 - k.tailLength},
             {-w * 0.5f, z0 - k.tailLength}},
            r * 0.05f, r * 0.05f + std::max(L * 0.015f, 0.004f));
  }
  float halfSpan = k.wingSpan * 0.5f - r * 0.7f;
  for (int side = 0; side < 2; ++side) {
    bool left = side == 0;
    engine::Vec3 pivot(left ? -r * 0.7f : r * 0.7f, r * 0.35f, L * 0.05f);
    MeshBuilder b(model
                      .addPart(left ? "wing_left" : "wing_right",
                               left ? Joint::WingLeft : Joint::WingRight, pivot)
                      .mesh,
                  9);
    b.setShadeJitter(0.04f);
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), pivot);
    if (left) m = glm::scale(m, engine::Vec3(-1, 1, 1));
    b.setTransform(m);
    wing(b, k, halfSpan);
  }
  return model;
}

}  // namespace render::meshes
