// Trees, cacti, shrubs, rocks and grass: one part each, varied by seed.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "render/meshes.h"

namespace render::meshes {
namespace {

engine::Vec3 onCircle(float radius, float angle, float y = 0.0f) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// Trees and cacti are built at several levels of detail from the same shape choices: full
// detail; the far mesh of a few dozen triangles that replaces it beyond kFarTrees metres
// (where a crown is a few dozen pixels across and the fog has begun to flatten it); and for
// trees the distant mesh, about half that again, beyond kDistantTrees (a tree there is a
// twenty-pixel shape half lost in the fog: its outline and colour are what show). A
// conifer's far mesh only has fewer sides to each tier, which shows less than a
// broadleaf's coarser crown, so it takes over nearer.
enum class Detail { Near, Far, Distant };
constexpr float kFarTrees = 75.0f;
constexpr float kFarConifers = 55.0f;
constexpr float kDistantTrees = 135.0f;
constexpr float kDistantConifers = 120.0f;
// Each tree switches to its distant mesh somewhere in the last fifth before that distance.
constexpr float kDistantSpread = 0.2f;
constexpr float kFarGrass = 22.0f;
constexpr float kFarShrubs = 30.0f;

void broadleafShape(MeshBuilder& b, ShapeRandom r, Detail detail) {
  const bool far = detail != Detail::Near;
  float height = r.range(3.2f, 4.6f);
  float trunk = r.range(0.16f, 0.24f);
  b.setShadeJitter(0.06f);
  b.setColor(rgb(0x6b4a2f));
  // The trunk stands in the ground and ends inside the crown, as do the branches: no ends.
  const int trunkSides = detail == Detail::Near ? 7 : detail == Detail::Far ? 4 : 3;
  b.cylinder({0, 0, 0}, {0, height * 0.62f, 0}, trunk, trunk * 0.6f, trunkSides, false);
  for (int i = 0; i < 2; ++i) {
    float a = r.range(0.0f, glm::two_pi<float>());
    if (far) continue;  // branches hide inside the crown from afar
    b.cylinder({0, height * 0.42f, 0}, onCircle(0.75f, a, height * 0.66f), trunk * 0.45f,
               trunk * 0.2f, 5, false);
  }
  float crown = r.range(1.2f, 1.6f);
  engine::Vec3 center(0, height * 0.72f + crown * 0.3f, 0);
  const Rgba greens[] = {rgb(0x3f7a2c), rgb(0x4d8a32), rgb(0x356b27), rgb(0x5a9436)};
  const int subdivisions = far ? 0 : 1;
  b.setShadeJitter(0.08f);
  b.setColor(greens[r.next() % 4]);
  b.icosphere(center, engine::Vec3(crown, crown * 0.85f, crown), subdivisions, 0.16f);
  for (int i = 0; i < 3; ++i) {
    float a = r.range(0.0f, glm::two_pi<float>());
    float s = crown * r.range(0.55f, 0.75f);
    b.setColor(greens[r.next() % 4]);
    const engine::Vec3 at = center + onCircle(crown * 0.75f, a, r.range(-0.5f, 0.35f) * crown);
    // From afar a side crown is a bump on the outline: eight faces show it.
    if (detail == Detail::Distant) {
      b.ellipsoid(at, engine::Vec3(s, s * 0.85f, s), 4, 2);
    } else {
      b.icosphere(at, engine::Vec3(s, s * 0.85f, s), subdivisions, 0.18f);
    }
  }
}

void coniferShape(MeshBuilder& b, ShapeRandom r, bool snowy, Detail detail) {
  const int sides = detail == Detail::Near ? 9 : detail == Detail::Far ? 5 : 3;
  float height = r.range(5.0f, 7.5f);
  b.setShadeJitter(0.05f);
  b.setColor(rgb(0x5a3d28));
  const int trunkSides = detail == Detail::Near ? 6 : detail == Detail::Far ? 4 : 3;
  b.cylinder({0, 0, 0}, {0, height * 0.8f, 0}, 0.2f, 0.08f, trunkSides, false);
  const int tiers = 4;
  float base = height * 0.16f;
  float radius = r.range(1.7f, 2.1f);
  Rgba needles = snowy ? rgb(0x2f5a3a) : (r.next() % 2 ? rgb(0x2e6b34) : rgb(0x3a7a3c));
  Rgba snow = rgb(0xf2f6fa);
  // The distant mesh's three-sided tiers each turn by a sixth of a turn from the one below,
  // so the outline keeps a tree's width from every side; seen from that far and that low
  // the tiers' undersides are a thin line, so they stay open.
  const bool distant = detail == Detail::Distant;
  constexpr float kSixthTurn = glm::pi<float>() / 3.0f;
  const MeshBuilder::Ends underside = distant ? MeshBuilder::Ends::None : MeshBuilder::Ends::Base;
  for (int i = 0; i < tiers; ++i) {
    if (distant) {
      b.setTransform(
          glm::rotate(engine::Mat4(1.0f), kSixthTurn * static_cast<float>(i), engine::kUp));
    }
    float tierHeight = (height - base) * (i == tiers - 1 ? 0.42f : 0.36f);
    float apex = base + tierHeight;
    float split = snowy ? 0.5f : 0.0f;
    b.setColor(scaled(needles, 1.0f + 0.06f * static_cast<float>(i)));
    if (snowy) {
      // Needles below, a snow cap on the upper half of every tier. The cap hides the top
      // of the needles and its own base: only the needles' underside is closed.
      engine::Vec3 mid(0, base + tierHeight * split, 0);
      b.cylinder({0, base, 0}, mid, radius, radius * (1.0f - split), sides, underside);
      b.setColor(snow);
      b.cylinder(mid + engine::Vec3(0, -0.04f, 0), {0, apex, 0}, radius * (1.0f - split) + 0.05f,
                 0.0f, sides, false);
    } else {
      b.cylinder({0, base, 0}, {0, apex, 0}, radius, 0.0f, sides, underside);
    }
    base += tierHeight * 0.62f;
    radius *= 0.74f;
  }
  b.setTransform(engine::Mat4(1.0f));
}

void cactusShape(MeshBuilder& b, ShapeRandom r, bool far) {
  float height = r.range(2.2f, 3.2f);
  const float radius = 0.22f;
  b.setShadeJitter(0.07f);
  b.setColor(rgb(0x4e7d3a));
  b.cylinder({0, 0, 0}, {0, height, 0}, radius, radius * 0.92f, far ? 5 : 8);
  if (!far) {
    b.ellipsoid({0, height, 0}, engine::Vec3(radius * 0.92f, radius * 0.7f, radius * 0.92f), 8,
                4);
  }
  int arms = 1 + static_cast<int>(r.next() % 2);
  float side = r.next() % 2 ? 1.0f : -1.0f;
  for (int i = 0; i < arms; ++i, side = -side) {
    float y = r.range(0.9f, 1.6f);
    float out = r.range(0.45f, 0.6f);
    float up = r.range(0.6f, 1.0f);
    float arm = 0.14f;
    float yaw = r.range(-0.5f, 0.5f);
    engine::Vec3 dir(std::cos(yaw) * side, 0, std::sin(yaw));
    engine::Vec3 elbow = engine::Vec3(0, y, 0) + dir * out;
    const int sides = far ? 4 : 7;
    b.cylinder({0, y, 0}, elbow, arm, arm, sides);
    if (!far) b.ellipsoid(elbow, engine::Vec3(arm), 7, 4);  // the far mesh skips the knuckles
    b.cylinder(elbow, elbow + engine::Vec3(0, up, 0), arm, arm * 0.9f, sides);
    if (far) continue;
    b.ellipsoid(elbow + engine::Vec3(0, up, 0), engine::Vec3(arm * 0.9f, arm * 0.7f, arm * 0.9f), 7,
                3);
  }
}

// The three levels of a tree from one shape function, the same seeds for each.
template <typename Shape>
void treeLevels(ModelData& model, std::uint32_t seed, Shape shape) {
  MeshBuilder near(model.addPart("body").mesh, seed);
  shape(near, Detail::Near);
  MeshBuilder far(model.far, seed);
  shape(far, Detail::Far);
  MeshBuilder distant(model.distant, seed);
  shape(distant, Detail::Distant);
  model.distantSpread = kDistantSpread;
}

}  // namespace

ModelData broadleafTree(std::uint32_t seed) {
  ModelData model;
  model.name = "tree_broadleaf";
  treeLevels(model, seed + 11, [seed](MeshBuilder& b, Detail detail) {
    broadleafShape(b, ShapeRandom(seed + 13), detail);
  });
  model.farDistance = kFarTrees;
  model.distantDistance = kDistantTrees;
  return model;
}

ModelData conifer(std::uint32_t seed, bool snowy) {
  ModelData model;
  model.name = snowy ? "tree_conifer_snow" : "tree_conifer";
  treeLevels(model, seed + 23, [seed, snowy](MeshBuilder& b, Detail detail) {
    coniferShape(b, ShapeRandom(seed + 29), snowy, detail);
  });
  model.farDistance = kFarConifers;
  model.distantDistance = kDistantConifers;
  return model;
}

ModelData cactus(std::uint32_t seed) {
  ModelData model;
  model.name = "cactus";
  MeshBuilder near(model.addPart("body").mesh, seed + 37);
  cactusShape(near, ShapeRandom(seed + 39), false);
  MeshBuilder far(model.far, seed + 37);
  cactusShape(far, ShapeRandom(seed + 39), true);
  model.farDistance = kFarTrees * 0.8f;
  return model;
}

ModelData dryShrub(std::uint32_t seed) {
  ModelData model;
  model.name = "shrub_dry";
  model.cullDistance = 80.0f;
  model.cullSpread = 0.25f;
  model.farDistance = kFarShrubs;
  MeshBuilder b(model.addPart("body").mesh, seed + 41);
  // The far mesh keeps the twigs that carry a tuft, thinner, and eight-sided tufts: from
  // there a twig is under a pixel wide and a tuft a few pixels.
  MeshBuilder far(model.far, seed + 41);
  far.setShadeJitter(0.08f);
  ShapeRandom& r = b.random();
  int twigs = 6 + static_cast<int>(r.next() % 4);
  b.setShadeJitter(0.08f);
  for (int i = 0; i < twigs; ++i) {
    float a = r.range(0.0f, glm::two_pi<float>());
    float length = r.range(0.5f, 0.9f);
    float lean = r.range(0.35f, 0.8f);
    engine::Vec3 tip = onCircle(length * lean, a, length * (1.0f - lean * 0.5f));
    b.setColor(rgb(0x8a6b48));
    b.cylinder(onCircle(0.04f, a), tip, 0.025f, 0.006f, 4, false);
    if (i % 2 == 0) {
      far.setColor(rgb(0x8a6b48));
      far.cylinder(onCircle(0.04f, a), tip, 0.025f, 0.006f, 3, false);
      const Rgba tuft = r.next() % 2 ? rgb(0x9b8a5a) : rgb(0xa89060);
      b.setColor(tuft);
      far.setColor(tuft);
      float s = r.range(0.1f, 0.18f);
      b.icosphere(tip * 0.8f, engine::Vec3(s, s * 0.8f, s), 0, 0.2f);
      far.ellipsoid(tip * 0.8f, engine::Vec3(s, s * 0.8f, s), 4, 2);
    }
  }
  return model;
}

ModelData rock(std::uint32_t seed) {
  ModelData model;
  model.name = "rock";
  model.cullDistance = 160.0f;
  MeshBuilder b(model.addPart("body").mesh, seed + 53);
  ShapeRandom& r = b.random();
  float s = r.range(0.6f, 1.2f);
  engine::Vec3 radii =
      engine::Vec3(r.range(0.85f, 1.15f), r.range(0.55f, 0.75f), r.range(0.7f, 1.0f)) * s;
  b.setShadeJitter(0.1f);
  b.setColor(rgb(0x8d8c88));
  // Sunk a third into the ground, as boulders are.
  b.icosphere({0, radii.y * 0.45f, 0}, radii, 1, 0.22f);
  return model;
}

ModelData grassTuft(std::uint32_t seed) {
  ModelData model;
  model.name = "grass_tuft";
  model.castsShadow = false;
  // Past 30-45 m a tuft is a few pixels against grass-coloured ground; each tuft goes at
  // its own distance in that band, so the cover thins out rather than ending at a line.
  model.cullDistance = 45.0f;
  model.cullSpread = 1.0f / 3.0f;
  // From afar every other blade is enough: a tuft there is a dozen pixels high.
  model.farDistance = kFarGrass;
  MeshBuilder near(model.addPart("body").mesh, seed + 67);
  MeshBuilder far(model.far, seed + 67);
  ShapeRandom& r = near.random();
  int blades = 7 + static_cast<int>(r.next() % 5);
  for (int i = 0; i < blades; ++i) {
    float a = r.range(0.0f, glm::two_pi<float>());
    engine::Vec3 root = onCircle(r.range(0.0f, 0.12f), a);
    float height = r.range(0.25f, 0.5f);
    engine::Vec3 apex = root + onCircle(height * r.range(0.1f, 0.45f), a, height);
    float w = 0.022f;
    std::vector<engine::Vec3> base = {root + onCircle(w, a + 1.57f), root + onCircle(w, a - 1.57f),
                                      root + onCircle(w * 0.4f, a + 3.14f)};
    const Rgba colour = mix(rgb(0x4f8a32), rgb(0x86b24c), r.unit());
    near.setColor(colour);
    near.pyramid(base, apex, false);
    if (i % 2 == 0) {
      far.setColor(colour);
      far.pyramid(base, apex, false);
    }
  }
  return model;
}

}  // namespace render::meshes
