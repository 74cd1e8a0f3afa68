// The bird and animal models: each species keeps the outline and colours it is known by,
// faces +z, stays inside the triangle budget, and its wings give a glide between beats.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/meshes.h"
#include "render/wing_beat.h"

namespace render {
namespace {

// Mean colour of a set of faces, with channels on the 0..255 scale that shadeOf fills in. The luma
// weights add up to 1, so luma stays on that scale too.
struct Shade {
  float r = 0, g = 0, b = 0;
  // Kept apart from the mean because a few small pale faces, such as tusks, would vanish in an
  // average over a dark head.
  float brightest = 0;  // luma of the palest face there
  float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
  // The spread between the strongest and weakest channel, not a ratio: (120, 110, 100) gives 20
  // and a pure grey gives 0.
  float saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

ModelData creature(const std::string& mesh, const std::string& species) {
  ModelData m;
  // Not an ASSERT, because gtest's fatal checks need a function returning void. After a failed
  // build the caller still gets the model and its own checks run on it.
  EXPECT_TRUE(meshes::build({mesh, species, 0}, m)) << species;
  return m;
}

// Area-weighted colour (0..255) of the faces whose centre lies where `where` says, in
// fractions of the model's bounds (0 = min, 1 = max on each axis).
Shade shadeOf(const ModelData& model, const std::function<bool(const engine::Vec3&)>& where,
              const char* part = nullptr) {
  // Taken from the whole model even when only one part is sampled, so the fractions mean the same
  // place for every part. On the right wing, x > 0.95 is the last twentieth of the full span.
  Bounds bounds = model.merged().bounds();
  Shade sum;
  float area = 0;
  for (const ModelPartData& p : model.parts) {
    if (part && p.name != part) continue;
    const MeshData& m = p.mesh;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                   &c = m.vertices[m.indices[i + 2]];
      engine::Vec3 centre = (a.position + b.position + c.position) / 3.0f;
      // The floor on the size keeps an axis with no thickness from dividing by zero; its fraction
      // then comes out as 0.
      if (!where((centre - bounds.min) / glm::max(bounds.size(), engine::Vec3(1e-6f)))) continue;
      // The cross product's length is twice the triangle's area. The factor of two is in both the
      // sums and the total, so it cancels in the division below.
      float w = glm::length(glm::cross(b.position - a.position, c.position - a.position));
      // Each face is judged by its first vertex's colour alone, here and in the sums below. The
      // peak ignores area, so one tiny pale face is enough to raise it.
      sum.brightest =
          std::max(sum.brightest, 0.3f * a.color.x + 0.59f * a.color.y + 0.11f * a.color.z);
      sum.r += w * a.color.x;
      sum.g += w * a.color.y;
      sum.b += w * a.color.z;
      area += w;
    }
  }
  // Without this check an empty region or a misspelt part name would return black, and cases
  // asking for a low luma would pass on nothing.
  EXPECT_GT(area, 0.0f) << model.name << " has nothing there";
  if (area > 0) sum = {sum.r / area, sum.g / area, sum.b / area, sum.brightest};
  return sum;
}

// Regions in fractions of the bounds, with z running from tail to head: the front 15% of the
// length, the rear 12%, and the top 20% of the height.
const auto kAll = [](const engine::Vec3&) { return true; };
const auto kFront = [](const engine::Vec3& f) { return f.z > 0.85f; };
const auto kBack = [](const engine::Vec3& f) { return f.z < 0.12f; };
const auto kTop = [](const engine::Vec3& f) { return f.y > 0.8f; };

// One claim about a species: the faces of `part` (null for all parts) that lie in `where` must
// have a shade that satisfies `holds`.
struct LookCase {
  const char* mesh;
  const char* species;
  const char* what;
  std::function<bool(const engine::Vec3&)> where;
  const char* part;
  std::function<bool(const Shade&)> holds;
};

// Hues are tested as ratios between channels, so a coat may be lighter or darker and still pass: a
// fox with red 200 needs green below about 133 and blue below 80. Pale or dark marks are tested by
// luma.
TEST(CreatureModelsTest, EachSpeciesWearsTheColoursItIsKnownBy) {
  const LookCase cases[] = {
      {"bird", "crow", "black all over", kAll, nullptr,
       [](const Shade& s) { return s.luma() < 40; }},
      {"bird", "duck", "green head", [](const engine::Vec3& f) { return f.z > 0.7f && f.y > 0.6f; },
       "body", [](const Shade& s) { return s.g > s.r * 1.3f && s.g > s.b * 1.3f; }},
      {"bird", "eagle", "white head",
       [](const engine::Vec3& f) { return f.z > 0.8f && f.y > 0.5f; }, "body",
       [](const Shade& s) { return s.luma() > 190; }},
      {"bird", "eagle", "white tail", kBack, "body", [](const Shade& s) { return s.luma() > 200; }},
      {"bird", "eagle", "dark wings", kAll, "wing_right",
       [](const Shade& s) { return s.luma() < 60; }},
      {"bird", "pigeon", "grey", kAll, "wing_right",
       [](const Shade& s) { return s.saturation() < 30 && s.luma() > 100 && s.luma() < 200; }},
      {"bird", "seagull", "white body", kAll, "body",
       [](const Shade& s) { return s.luma() > 200; }},
      {"bird", "seagull", "black wing tips", [](const engine::Vec3& f) { return f.x > 0.95f; },
       "wing_right", [](const Shade& s) { return s.luma() < 60; }},
      {"bird", "owl", "tawny", kAll, "body",
       [](const Shade& s) { return s.r > s.g && s.g > s.b && s.luma() > 110; }},
      {"bird", "sparrow", "brown", kAll, "wing_right",
       [](const Shade& s) { return s.r > s.g && s.g > s.b; }},
      {"animal", "fox", "red coat", [](const engine::Vec3& f) { return f.y > 0.65f; }, "body",
       [](const Shade& s) { return s.r > 1.5f * s.g && s.r > 2.5f * s.b; }},
      {"animal", "fox", "white tail tip", kBack, "tail",
       [](const Shade& s) { return s.luma() > 200; }},
      {"animal", "wolf", "grey coat", kAll, "body",
       [](const Shade& s) { return s.saturation() < 20; }},
      {"animal", "bear", "brown", kAll, "body",
       [](const Shade& s) { return s.r > 1.3f * s.b && s.luma() < 110; }},
      {"animal", "boar", "dark", kAll, "body", [](const Shade& s) { return s.luma() < 80; }},
      {"animal", "boar", "pale tusks at the snout", kFront, "head",
       [](const Shade& s) { return s.brightest > 200; }},
      {"animal", "deer", "pale antlers on top", kTop, "head",
       [](const Shade& s) { return s.luma() > 150; }},
  };
  for (const LookCase& c : cases) {
    ModelData model = creature(c.mesh, c.species);
    Shade s = shadeOf(model, c.where, c.part);
    EXPECT_TRUE(c.holds(s)) << c.species << ": " << c.what << " (rgb " << s.r << " " << s.g << " "
                            << s.b << ")";
  }
}

// Compares each of the 21 pairs once. A pair passes if it differs enough in any one of
// proportions, wingspan or overall colour, so two birds of the same build need distinct plumage.
TEST(CreatureModelsTest, NoTwoBirdsShareAnOutlineAndColour) {
  const char* species[] = {"crow", "duck", "eagle", "pigeon", "seagull", "owl", "sparrow"};
  for (std::size_t i = 0; i < std::size(species); ++i) {
    for (std::size_t j = i + 1; j < std::size(species); ++j) {
      ModelData a = creature("bird", species[i]), b = creature("bird", species[j]);
      engine::Vec3 sa = a.merged().bounds().size(), sb = b.merged().bounds().size();
      // Span over length: the shape of the outline, whatever the size.
      float shape = std::abs(sa.x / sa.z - sb.x / sb.z) / (sa.x / sa.z);
      // Difference in wingspan relative to the larger bird: spans of 1.0 and 0.8 give 0.2, which
      // is over the 0.15 limit.
      float size = std::abs(sa.x - sb.x) / std::max(sa.x, sb.x);
      Shade ca = shadeOf(a, kAll), cb = shadeOf(b, kAll);
      // Summed over three channels, so a difference of 20 in each gives exactly 60 and is not yet
      // enough.
      float colour = std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
      EXPECT_TRUE(shape > 0.1f || size > 0.15f || colour > 60)
          << species[i] << " and " << species[j] << " look alike";
    }
  }
}

TEST(CreatureModelsTest, CreaturesFaceForwardWithinTheirTriangleBudget) {
  struct Case {
    const char* mesh;
    const char* species;
    std::size_t budget;
  };
  const Case cases[] = {
      {"bird", "crow", 600},    {"bird", "duck", 600},    {"bird", "eagle", 600},
      {"bird", "pigeon", 600},  {"bird", "seagull", 600}, {"bird", "owl", 600},
      {"bird", "sparrow", 600}, {"animal", "deer", 1500}, {"animal", "fox", 1500},
      {"animal", "bear", 1500}, {"animal", "wolf", 1500}, {"animal", "boar", 1500}};
  for (const Case& c : cases) {
    ModelData model = creature(c.mesh, c.species);
    EXPECT_LE(model.triangleCount(), c.budget) << c.species;
    Bounds all = model.merged().bounds();
    // The head (with beak or snout) leads along +z, the tail trails.
    const char* front = std::string(c.mesh) == "bird" ? "body" : "head";
    // The front part must reach as far along +z as the whole model does, so no wing, leg or tail
    // may stick out ahead of it. A bird's head belongs to its body part.
    EXPECT_NEAR(model.parts[static_cast<std::size_t>(model.findPart(front))].mesh.bounds().max.z,
                all.max.z, 1e-4f)
        << c.species;
    // Keeps the origin from sitting too near the nose: a model reaching 1.0 behind it must reach
    // more than 0.6 ahead.
    EXPECT_GT(all.max.z, -all.min.z * 0.6f) << c.species;
    if (std::string(c.mesh) == "animal") {
      EXPECT_LT(model.parts[static_cast<std::size_t>(model.findPart("tail"))].mesh.bounds().min.z,
                0.0f)
          << c.species;
      EXPECT_NEAR(all.min.y, 0.0f, 0.035f)
          << c.species << " stands on the ground";  // tilted hooves dip a little
    } else {
      EXPECT_GT(all.size().x, all.size().z) << c.species << " spans wider than it is long";
    }
  }
}

// Checks the wing angle as a function of time alone, with no model: a 35 degree swing, and one
// pattern lasting nine cycles.
TEST(WingBeatTest, SlowFliersGlideBetweenBurstsAndFastOnesKeepBeating) {
  struct Case {
    const char* bird;
    float cycle;
    bool glides;
  };
  const Case cases[] = {{"eagle", 1.5f, true},
                        {"seagull", 2.0f, true},
                        {"crow", 3.0f, true},
                        {"sparrow", 7.0f, false}};
  for (const Case& c : cases) {
    // Sampled finely over ten patterns: how much of the time the wings are near level and
    // still, and whether they ever jump between samples.
    int still = 0, samples = 0;
    // `last` starts at the angle for time zero, so the first sample measures a step of zero and
    // not a false jump.
    float lowest = 0, highest = 0, biggestStep = 0,
          last = render::wingBeatDegrees(0.0, c.cycle, 35, 1.0);
    // For the eagle, ten patterns of 9 / 1.5 = 6 s make 60 s, or about 15000 samples.
    for (double t = 0; t < 10 * 9 / c.cycle; t += 0.004, ++samples) {
      float now = render::wingBeatDegrees(t, c.cycle, 35, 1.0);
      // Both conditions are needed. Wings pause for an instant at the top and bottom of a stroke,
      // but far from level; they pass through level while beating, but fast. Only a glide is slow
      // and within 5.25 degrees of level.
      if (std::abs(now - last) < 0.05f && std::abs(now) < 35 * 0.15f) ++still;
      biggestStep = std::max(biggestStep, std::abs(now - last));
      lowest = std::min(lowest, now);
      highest = std::max(highest, now);
      last = now;
    }
    EXPECT_NEAR(highest, 35, 0.5f) << c.bird;
    EXPECT_NEAR(lowest, -35, 0.5f) << c.bird;
    // Gliding means more than a fifth of the samples are still, about 3000 for the eagle. The
    // comparison with `glides` also fails a sparrow that rests that much.
    EXPECT_EQ(still > samples / 5, c.glides) << c.bird << ": still " << still << " of " << samples;
    // A sine of 35 degrees moves at most 35 * 2 * pi * cycle degrees per second. Over one 0.004 s
    // sample, with 5% to spare, that allows the eagle about 1.39 degrees, so a break where beating
    // meets gliding would show.
    EXPECT_LT(biggestStep, 35 * 2 * 3.1416f * c.cycle * 0.004f * 1.05f) << c.bird << " wings jump";
  }
  EXPECT_EQ(render::wingBeatDegrees(1.0, 0.0f, 35, 0.0), 0.0f);  // no cycle: the rest pose
  // Different phases put birds of one flock at different points of their pattern.
  EXPECT_NE(render::wingBeatDegrees(2.0, 1.5f, 35, 0.0),
            render::wingBeatDegrees(2.0, 1.5f, 35, 20.0));
}

}  // namespace
}  // namespace render
