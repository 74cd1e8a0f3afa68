// Four-legged animals: torso, a head part that nods, a swaying tail and four legs hinged
// at hip and shoulder. The deer carries antlers, the boar tusks.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/meshes.h"

namespace render::meshes {
namespace {

struct AnimalLook {
  const char* name;
  float length, width, height;  // torso: full length, half width, half height
  float legLength, legRadius;
  float neckLength, neckTiltDegrees, headLength, headRadius, snoutLength, snoutRadius;
  float earSize, tailLength, tailRadius;
  Rgba body, belly, legs, snout, nose;
  bool antlers, tusks, bushyTail;
};

const AnimalLook kAnimals[] = {
    {"deer",        1.5f,          0.22f, 0.3f,          0.85f,         0.045f,
     0.55f,         55.0f,         0.3f,  0.1f,          0.14f,         0.06f,
     0.14f,         0.12f,         0.04f, rgb(0x8a5a34), rgb(0xd8c2a0), rgb(0x6e4a2c),
     rgb(0x7a5232), rgb(0x222222), true,  false,         false},
    {"fox",         0.7f,          0.1f,  0.12f,         0.3f,          0.022f,
     0.15f,         35.0f,         0.18f, 0.07f,         0.12f,         0.03f,
     0.08f,         0.42f,         0.06f, rgb(0xc8642a), rgb(0xf0e6d8), rgb(0x3a2a22),
     rgb(0xe8dccb), rgb(0x1a1a1a), false, false,         true},
    {"bear",        1.7f,          0.42f,         0.45f,         0.55f, 0.12f, 0.3f,  20.0f,
     0.38f,         0.2f,          0.16f,         0.09f,         0.08f, 0.08f, 0.05f, rgb(0x4a3424),
     rgb(0x3e2c1e), rgb(0x3a281c), rgb(0x8a6a4a), rgb(0x1a1410), false, false, false},
    {"wolf",        1.1f,          0.16f, 0.2f,          0.55f,         0.035f,
     0.25f,         35.0f,         0.26f, 0.09f,         0.16f,         0.045f,
     0.1f,          0.45f,         0.05f, rgb(0x7d7f80), rgb(0xc8c8c4), rgb(0x6a6c6e),
     rgb(0xb8b8b4), rgb(0x1a1a1a), false, false,         true},
    {"boar",        1.2f,          0.24f,  0.3f,          0.35f,         0.05f,
     0.15f,         5.0f,          0.35f,  0.13f,         0.15f,         0.07f,
     0.09f,         0.15f,         0.015f, rgb(0x4a3a30), rgb(0x3e3028), rgb(0x2e241e),
     rgb(0x8a6a5a), rgb(0x2a1e1a), false,  true,          false},
};

void antler(MeshBuilder& b, const engine::Vec3& root, float side, float scale) {
  b.setColor(rgb(0xcbb48a));
  engine::Vec3 mid = root + engine::Vec3(side * 0.12f, 0.22f, -0.08f) * scale;
  engine::Vec3 top = mid + engine::Vec3(side * 0.06f, 0.2f, 0.04f) * scale;
  b.cylinder(root, mid, 0.018f * scale, 0.014f * scale, 5);
  b.cylinder(mid, top, 0.014f * scale, 0.006f * scale, 5);
  // Tines forward off the beam.
  for (float t : {0.35f, 0.8f}) {
    engine::Vec3 at =
        t < 0.5f ? glm::mix(root, mid, t * 2.0f) : glm::mix(mid, top, (t - 0.5f) * 2.0f);
    b.cylinder(at, at + engine::Vec3(side * 0.02f, 0.1f, 0.1f) * scale, 0.011f * scale, 0.0f, 4);
  }
}

}  // namespace

bool parseAnimalSpecies(std::string_view name, AnimalSpecies& out) {
  for (std::size_t i = 0; i < std::size(kAnimals); ++i) {
    if (name == kAnimals[i].name) {
      out = static_cast<AnimalSpecies>(i);
      return true;
    }
  }
  return false;
}

ModelData animal(AnimalSpecies species) {
  const AnimalLook& k = kAnimals[static_cast<int>(species)];
  ModelData model;
  model.name = k.name;
  const float torsoY = k.legLength + k.height * 0.6f;
  const float halfLength = k.length * 0.5f;
  {
    MeshBuilder b(model.addPart("body").mesh, 3);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    b.ellipsoid({0, torsoY, 0}, {k.width, k.height, halfLength}, 12, 7);
    b.setColor(k.belly);
    b.ellipsoid({0, torsoY - k.height * 0.22f, 0.0f},
                {k.width * 0.9f, k.height * 0.8f, halfLength * 0.86f}, 12, 7);
  }
  // Neck, head, snout, ears and eyes nod together about the neck's base.
  engine::Vec3 neckBase(0, torsoY + k.height * 0.3f, halfLength * 0.72f);
  float tilt = glm::radians(k.neckTiltDegrees);
  engine::Vec3 neckDir(0, std::sin(tilt), std::cos(tilt));
  engine::Vec3 neckTop = neckBase + neckDir * k.neckLength;
  {
    MeshBuilder b(model.addPart("head", Joint::Head, neckBase).mesh, 4);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    b.cylinder(neckBase - neckDir * k.height * 0.3f, neckTop, k.height * 0.5f, k.headRadius * 0.85f,
               8);
    engine::Vec3 head = neckTop + engine::Vec3(0, 0, k.headLength * 0.2f);
    b.ellipsoid(head, {k.headRadius * 0.9f, k.headRadius, k.headLength * 0.5f}, 9, 6);
    engine::Vec3 snoutBase = head + engine::Vec3(0, -k.headRadius * 0.25f, k.headLength * 0.35f);
    engine::Vec3 snoutTip = snoutBase + engine::Vec3(0, -k.snoutRadius * 0.3f, k.snoutLength);
    b.setColor(k.snout);
    b.cylinder(snoutBase, snoutTip, k.snoutRadius * 1.3f, k.snoutRadius, 7);
    b.setColor(k.nose);
    b.icosphere(snoutTip, engine::Vec3(k.snoutRadius * 0.55f), 0);
    for (float side : {-1.0f, 1.0f}) {
      b.setColor(rgb(0x0e0e0e));
      b.icosphere(head + engine::Vec3(side * k.headRadius * 0.72f, k.headRadius * 0.3f,
                                      k.headLength * 0.22f),
                  engine::Vec3(k.headRadius * 0.13f), 0);
      b.setColor(scaled(k.body, 0.85f));
      engine::Vec3 earRoot = head + engine::Vec3(side * k.headRadius * 0.55f, k.headRadius * 0.7f,
                                                 -k.headLength * 0.15f);
      float e = k.earSize;
      b.pyramid({earRoot + engine::Vec3(-e * 0.35f, 0, -e * 0.12f),
                 earRoot + engine::Vec3(e * 0.35f, 0, -e * 0.12f),
                 earRoot + engine::Vec3(0, 0, e * 0.2f)},
                earRoot + engine::Vec3(side * e * 0.35f, e, -e * 0.2f));
      if (k.antlers)
        antler(b, head + engine::Vec3(side * k.headRadius * 0.35f, k.headRadius * 0.85f, 0), side,
               1.0f);
      if (k.tusks) {
        b.setColor(rgb(0xeeeeda));
        engine::Vec3 root = snoutTip + engine::Vec3(side * k.snoutRadius, -k.snoutRadius * 0.2f,
                                                    -k.snoutLength * 0.3f);
        b.cylinder(root, root + engine::Vec3(side * 0.03f, 0.07f, 0.02f), 0.012f, 0.0f, 5);
      }
    }
  }
  {
    engine::Vec3 tailRoot(0, torsoY + k.height * 0.35f, -halfLength * 0.92f);
    MeshBuilder b(model.addPart("tail", Joint::Tail, tailRoot).mesh, 6);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    engine::Vec3 dir =
        k.bushyTail ? engine::normalize({0, -0.55f, -1}) : engine::normalize({0, 0.3f, -1});
    engine::Vec3 tip = tailRoot + dir * k.tailLength;
    if (k.bushyTail) {
      b.ellipsoid((tailRoot + tip) * 0.5f,
                  engine::Vec3(k.tailRadius, k.tailRadius, k.tailLength * 0.5f), 8, 5);
      b.setColor(species == AnimalSpecies::Fox ? rgb(0xf4f0ea) : scaled(k.body, 0.7f));
      b.icosphere(tip, engine::Vec3(k.tailRadius * 0.6f), 0);
    } else {
      b.cylinder(tailRoot, tip, k.tailRadius, k.tailRadius * 0.5f, 5);
    }
  }
  const char* legNames[] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
  const Joint legJoints[] = {Joint::LegFrontLeft, Joint::LegFrontRight, Joint::LegBackLeft,
                             Joint::LegBackRight};
  for (int i = 0; i < 4; ++i) {
    float side = (i % 2 == 0) ? -1.0f : 1.0f;
    bool front = i < 2;
    engine::Vec3 hip(side * k.width * 0.6f, torsoY - k.height * 0.25f,
                     (front ? 1.0f : -1.0f) * halfLength * 0.62f);
    MeshBuilder b(model.addPart(legNames[i], legJoints[i], hip).mesh,
                  7 + static_cast<std::uint32_t>(i));
    b.setShadeJitter(0.05f);
    float r = k.legRadius;
    b.setColor(k.body);
    b.ellipsoid(hip + engine::Vec3(0, -k.height * 0.1f, 0), {r * 2.0f, k.height * 0.55f, r * 2.6f},
                8, 5);
    // Hind legs bend back at the hock, front legs stay straight.
    engine::Vec3 knee = hip + engine::Vec3(0, -hip.y * 0.5f, front ? 0.0f : -r * 1.5f);
    engine::Vec3 ankle(hip.x, r * 1.2f, hip.z + (front ? 0.0f : r * 0.5f));
    b.setColor(mix(k.body, k.legs, 0.5f));
    b.cylinder(hip, knee, r * 1.5f, r, 6);
    b.setColor(k.legs);
    b.cylinder(knee, ankle, r, r * 0.85f, 6);
    b.setColor(scaled(k.legs, 0.6f));
    b.cylinder({ankle.x, 0.0f, ankle.z + r * 0.3f}, ankle, r * 1.05f, r * 0.85f, 6);
  }
  return model;
}

}  // namespace render::meshes
