// The shop's guns beyond the hunting rig's (an SMG, an AK-47, an M4), its grenade packs
// and the stand they turn on. Same kit and conventions as meshes_weapons.cpp: grip at the
// origin, barrel along +z, the bolt and magazine as parts of their own.
#include <glm/gtc/matrix_transform.hpp>

#include "render/meshes.h"
#include "render/meshes_gun_parts.h"

namespace render::meshes {
using namespace gun_parts;
namespace {

const Rgba kTan = rgb(0x8a7452);     // the M4's furniture
const Rgba kOlive = rgb(0x4a5230);   // grenade bodies
const Rgba kSteel = rgb(0x8c9096);   // spoons and rings

void curvedMagazine(MeshBuilder& b, float z, float degrees) {
  b.box({0, -0.03f, z}, {0.028f, 0.07f, 0.07f});
  b.setTransform(glm::rotate(engine::Mat4(1.0f), glm::radians(-degrees), engine::kRight));
  b.box({0, -0.1f, z - 0.01f}, {0.028f, 0.09f, 0.068f});
  b.setTransform(engine::Mat4(1.0f));
}

}  // namespace

ModelData smg() {
  ModelData model;
  model.name = "smg";
  const float boreY = 0.03f;
  {
    MeshBuilder b(model.addPart("body").mesh, 81);
    b.setShadeJitter(0.03f);
    b.setColor(kPolymer);
    b.box({0, 0.03f, 0.05f}, {0.046f, 0.06f, 0.24f});  // receiver
    b.box({0, 0.035f, 0.2f}, {0.05f, 0.05f, 0.08f});   // short handguard
    pistolGrip(b, {0, -0.005f, -0.03f}, 0.085f, 0.03f);
    b.setColor(kGunMetal);
    // A folded wire stock along the left side.
    b.box({-0.03f, 0.03f, -0.12f}, {0.008f, 0.008f, 0.16f});
    b.box({-0.03f, -0.01f, -0.12f}, {0.008f, 0.008f, 0.16f});
    b.box({-0.03f, 0.01f, -0.2f}, {0.008f, 0.05f, 0.01f});
    b.cylinder(alongZ(boreY, 0.24f), alongZ(boreY, 0.33f), 0.01f, 0.01f, 8);  // barrel
    b.cylinder(alongZ(boreY, 0.33f), alongZ(boreY, 0.36f), 0.014f, 0.014f, 8);
    b.box({0, 0.075f, 0.18f}, {0.01f, 0.03f, 0.01f});  // front sight
    b.box({0, 0.07f, -0.04f}, {0.03f, 0.02f, 0.015f}); // rear sight
    triggerGroup(b, 0.0f, 0.0f);
  }
  {
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.04f).mesh, 82);
    b.setColor(kGunMetal);
    b.box({0.028f, 0.05f, 0.08f}, {0.012f, 0.012f, 0.02f});  // cocking knob
  }
  {
    MeshBuilder b(model.addPart("magazine", Joint::Magazine, engine::Vec3(0.0f), 0.2f).mesh, 83);
    b.setColor(kBlued);
    b.box({0, -0.07f, 0.09f}, {0.024f, 0.16f, 0.045f});  // straight stick magazine
  }
  model.anchors = {{"muzzle", alongZ(boreY, 0.36f)},
                   {"eject", {0.024f, 0.04f, 0.05f}},
                   {"eye", alongZ(0.09f, -0.15f)}};
  return model;
}

ModelData ak47() {
  ModelData model;
  model.name = "rifle_ak47";
  const float boreY = 0.03f;
  {
    MeshBuilder b(model.addPart("body").mesh, 91);
    b.setShadeJitter(0.04f);
    b.setColor(kWalnut);
    b.box({0, -0.01f, -0.3f}, {0.04f, 0.1f, 0.22f});     // stock
    b.box({0, 0.02f, -0.17f}, {0.036f, 0.05f, 0.06f});   // wrist
    b.box({0, 0.025f, 0.27f}, {0.05f, 0.045f, 0.2f});    // lower handguard
    b.box({0, 0.068f, 0.25f}, {0.04f, 0.026f, 0.15f});   // upper handguard
    pistolGrip(b, {0, -0.005f, -0.04f}, 0.09f, 0.032f);
    b.setColor(kGunMetal);
    b.box({0, 0.035f, 0.04f}, {0.048f, 0.06f, 0.28f});   // receiver
    b.box({0, 0.07f, 0.03f}, {0.044f, 0.014f, 0.26f});   // dust cover
    b.cylinder(alongZ(0.07f, 0.32f), alongZ(0.07f, 0.45f), 0.009f, 0.009f, 8);  // gas tube
    b.cylinder(alongZ(boreY, 0.37f), alongZ(boreY, 0.7f), 0.009f, 0.009f, 8);   // barrel
    b.box({0, 0.055f, 0.6f}, {0.014f, 0.05f, 0.02f});    // front sight post
    b.cylinder(alongZ(boreY, 0.7f), alongZ(boreY, 0.74f), 0.012f, 0.012f, 8);   // muzzle nut
    triggerGroup(b, 0.0f, 0.0f);
  }
  {
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.07f).mesh, 92);
    b.setColor(kSteel);
    b.box({0.03f, 0.055f, 0.1f}, {0.02f, 0.012f, 0.02f});  // charging handle on the right
  }
  {
    MeshBuilder b(model.addPart("magazine", Joint::Magazine, engine::Vec3(0.0f), 0.22f).mesh, 93);
    b.setColor(rgb(0x6a3f24));  // the orange-brown curved magazine
    curvedMagazine(b, 0.12f, 28.0f);
  }
  model.anchors = {{"muzzle", alongZ(boreY, 0.74f)},
                   {"eject", {0.026f, 0.05f, 0.08f}},
                   {"eye", alongZ(0.1f, -0.15f)}};
  return model;
}

ModelData m4() {
  ModelData model;
  model.name = "rifle_m4";
  const float boreY = 0.03f;
  {
    MeshBuilder b(model.addPart("body").mesh, 101);
    b.setShadeJitter(0.03f);
    b.setColor(kPolymer);
    b.box({0, 0.035f, 0.05f}, {0.048f, 0.07f, 0.26f});  // upper and lower receiver
    b.box({0, 0.09f, 0.1f}, {0.024f, 0.018f, 0.42f});   // full-length top rail
    b.cylinder(alongZ(0.04f, -0.09f), alongZ(0.04f, -0.27f), 0.016f, 0.016f, 8);  // buffer tube
    b.setColor(kTan);
    b.cylinder(alongZ(boreY + 0.01f, 0.19f), alongZ(boreY + 0.01f, 0.4f), 0.03f, 0.03f, 10);  // handguard
    b.box({0, 0.02f, -0.3f}, {0.045f, 0.09f, 0.1f});    // collapsible stock
    pistolGrip(b, {0, -0.005f, -0.04f}, 0.09f, 0.032f);
    b.setColor(kGunMetal);
    b.cylinder(alongZ(boreY, 0.4f), alongZ(boreY, 0.57f), 0.008f, 0.008f, 8);  // barrel
    b.box({0, 0.075f, 0.44f}, {0.012f, 0.06f, 0.014f});  // front sight tower
    b.cylinder(alongZ(boreY, 0.57f), alongZ(boreY, 0.62f), 0.012f, 0.011f, 8);  // flash hider
    b.box({0, 0.12f, -0.02f}, {0.02f, 0.03f, 0.03f});    // rear sight
    triggerGroup(b, 0.0f, 0.0f);
  }
  {
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.05f).mesh, 102);
    b.setColor(kGunMetal);
    b.box({0, 0.085f, -0.08f}, {0.04f, 0.01f, 0.02f});  // charging handle
  }
  {
    MeshBuilder b(model.addPart("magazine", Joint::Magazine, engine::Vec3(0.0f), 0.2f).mesh, 103);
    b.setColor(kBlued);
    curvedMagazine(b, 0.1f, 12.0f);
  }
  model.anchors = {{"muzzle", alongZ(boreY, 0.62f)},
                   {"eject", {0.026f, 0.045f, 0.06f}},
                   {"eye", alongZ(0.13f, -0.15f)}};
  return model;
}

ModelData grenadePack(int count) {
  ModelData model;
  model.name = count >= 10 ? "grenade_pack10" : "grenade_pack5";
  MeshBuilder b(model.addPart("body").mesh, 110 + count);
  b.setShadeJitter(0.05f);
  const int perRow = 5;
  const int rows = (count + perRow - 1) / perRow;
  const float pitch = 0.075f;
  const float width = perRow * pitch + 0.03f;
  const float depth = rows * pitch + 0.03f;
  // An open crate holding the grenades upright in rows.
  b.setColor(rgb(0x3d4a2a));
  b.box({0, -0.045f, 0}, {width, 0.02f, depth});
  b.box({0, -0.015f, depth / 2}, {width, 0.06f, 0.01f});
  b.box({0, -0.015f, -depth / 2}, {width, 0.06f, 0.01f});
  b.box({width / 2, -0.015f, 0}, {0.01f, 0.06f, depth});
  b.box({-width / 2, -0.015f, 0}, {0.01f, 0.06f, depth});
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i % perRow) - (perRow - 1) / 2.0f) * pitch;
    const float z = (static_cast<float>(i / perRow) - (rows - 1) / 2.0f) * pitch;
    b.setColor(kOlive);
    b.ellipsoid({x, 0.01f, z}, {0.03f, 0.04f, 0.03f}, 10, 6);
    b.setColor(kSteel);
    b.cylinder({x, 0.045f, z}, {x, 0.062f, z}, 0.012f, 0.01f, 6);  // fuse
    b.box({x + 0.016f, 0.03f, z}, {0.006f, 0.05f, 0.012f});         // spoon
  }
  return model;
}

ModelData weaponStand() {
  ModelData model;
  model.name = "weapon_stand";
  MeshBuilder b(model.addPart("body").mesh, 120);
  b.setColor(rgb(0x2b302c));
  b.cylinder({0, 0, 0}, {0, 0.1f, 0}, 0.55f, 0.5f, 32);
  b.setColor(rgb(0x9aa39c));  // a bright rim catches the light
  b.cylinder({0, 0.1f, 0}, {0, 0.12f, 0}, 0.5f, 0.48f, 32);
  b.setColor(rgb(0x3a413c));
  b.cylinder({0, 0.12f, 0}, {0, 0.13f, 0}, 0.46f, 0.46f, 32);
  return model;
}

}  // namespace render::meshes
