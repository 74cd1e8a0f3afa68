// Guns (grip at the origin, barrel along +z), the spent shell, the muzzle flash and the
// impact puff. Moving parts are their own parts so the rifle can cycle its bolt and
// drop its magazine.
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "render/meshes.h"
#include "render/meshes_gun_parts.h"

namespace render::meshes {
using namespace gun_parts;

// The bolt and magazine are parts with their own joints, so partTransform can slide them while
// body and scope stay fixed.
ModelData sniperRifle() {
  ModelData model;
  model.name = "rifle_sniper";
  const float boreY = 0.035f;
  {
    // Each builder lives in its own block and is finished before the next addPart, which may
    // reallocate the parts and leave references to earlier meshes dangling. Keep that order when
    // adding parts.
    MeshBuilder b(model.addPart("body").mesh, 21);
    b.setShadeJitter(0.03f);
    b.setColor(kWalnut);
    b.box({0, -0.035f, -0.36f}, {0.045f, 0.15f, 0.13f});  // butt
    b.box({0, 0.0f, -0.19f}, {0.042f, 0.07f, 0.24f});     // comb
    b.box({0, -0.01f, 0.2f}, {0.05f, 0.045f, 0.44f});     // forend
    pistolGrip(b, {0, 0.0f, -0.05f}, 0.1f, 0.036f);
    b.setColor(rgb(0x151515));
    b.box({0, -0.03f, -0.428f}, {0.047f, 0.16f, 0.015f});  // recoil pad
    b.setColor(kGunMetal);
    // Receiver, barrel and brake share the bore height and meet end to end at z = 0.17 and z =
    // 0.78, so changing one length means moving the next start as well.
    b.cylinder(alongZ(boreY, -0.07f), alongZ(boreY, 0.17f), 0.018f, 0.018f, 10);  // receiver
    b.cylinder(alongZ(boreY, 0.17f), alongZ(boreY, 0.78f), 0.012f, 0.009f, 8);    // barrel
    b.setColor(kBlued);
    b.cylinder(alongZ(boreY, 0.78f), alongZ(boreY, 0.84f), 0.014f, 0.014f, 8);  // brake
    triggerGroup(b, 0.0f, 0.0f);
    // Scope rings clamp to the receiver.
    b.setColor(kBlued);
    // The rings belong to the body, not to the scope part. Their axis at 0.088 is the scope's, and
    // their radius of 0.016 encloses its 0.0125 tube; both ring positions fall within the tube's
    // stretch from -0.05 to 0.2.
    for (float z : {0.0f, 0.13f}) {
      b.box({0, 0.062f, z}, {0.014f, 0.03f, 0.018f});
      b.cylinder(alongZ(0.088f, z - 0.01f), alongZ(0.088f, z + 0.01f), 0.016f, 0.016f, 10);
    }
  }
  {
    MeshBuilder b(model.addPart("scope").mesh, 22);
    // The rings in the body and the "eye" anchor repeat this height as a literal, so all three
    // have to move together.
    const float y = 0.088f;
    b.setColor(kPolymer);
    b.cylinder(alongZ(y, -0.05f), alongZ(y, 0.2f), 0.0125f, 0.0125f, 12);
    // The bell starts with the tube's radius and ends with that of the front housing, so the
    // outline has no step at z = 0.2 or z = 0.3.
    b.cylinder(alongZ(y, 0.2f), alongZ(y, 0.3f), 0.0125f, 0.026f, 12);  // objective bell
    b.cylinder(alongZ(y, 0.3f), alongZ(y, 0.33f), 0.026f, 0.026f, 12);
    b.cylinder(alongZ(y, -0.12f), alongZ(y, -0.05f), 0.02f, 0.0125f, 12);  // eyepiece
    b.cylinder({0, y, 0.07f}, {0, y + 0.03f, 0.07f}, 0.011f, 0.011f, 8);   // elevation turret
    b.cylinder({0, y, 0.07f}, {0.03f, y, 0.07f}, 0.01f, 0.01f, 8);         // windage turret
    b.setColor(rgb(0x3a5a8a));
    // The lens ends at 0.332, 2 mm ahead of the housing's end at 0.33. Ending flush, the two faces
    // would compete for the same depth and flicker. The rear lens stands out 3 mm behind the
    // eyepiece in the same way.
    b.cylinder(alongZ(y, 0.329f), alongZ(y, 0.332f), 0.022f, 0.022f, 12);  // objective lens
    b.setColor(rgb(0x101820));
    b.cylinder(alongZ(y, -0.123f), alongZ(y, -0.119f), 0.017f, 0.017f, 12);
  }
  {
    // The last argument is the travel: at boltPull 0.5 the bolt sits 0.045 m back, at 1 the full
    // 0.09 m. The pivot stays zero because sliding joints ignore it.
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.09f).mesh, 23);
    b.setColor(rgb(0x8a8d92));
    b.cylinder({0.012f, boreY + 0.006f, -0.06f}, {0.012f, boreY + 0.006f, 0.05f}, 0.008f, 0.008f,
               8);
    b.setColor(kGunMetal);
    // The handle slopes out to +x and down, and the knob sits just past its end. Both are in the
    // bolt part so that they travel with it.
    b.cylinder({0.014f, boreY + 0.005f, -0.045f}, {0.055f, boreY - 0.015f, -0.05f}, 0.004f, 0.004f,
               6);
    b.icosphere({0.058f, boreY - 0.017f, -0.05f}, engine::Vec3(0.01f), 1);
  }
  {
    // With magazineOut at 1 this part hangs 0.15 m below its seat.
    MeshBuilder b(model.addPart("magazine", Joint::Magazine, engine::Vec3(0.0f), 0.15f).mesh, 24);
    b.setColor(kBlued);
    b.box({0, -0.03f, 0.07f}, {0.03f, 0.06f, 0.085f});
  }
  // Anchors are found by these names through findAnchor. The muzzle is the brake's front end at
  // 0.84, so a longer barrel must move it too. The eye lies on the scope's axis, 0.08 m behind the
  // eyepiece, which ends at -0.12.
  model.anchors = {{"muzzle", alongZ(boreY, 0.84f)},
                   {"eject", {0.02f, boreY + 0.01f, 0.02f}},
                   {"eye", alongZ(0.088f, -0.2f)}};
  return model;
}

// Same part and anchor names as the sniper rifle, but without a "scope" part, for which findPart
// gives -1.
ModelData assaultRifle() {
  ModelData model;
  model.name = "rifle_assault";
  const float boreY = 0.03f;
  {
    MeshBuilder b(model.addPart("body").mesh, 31);
    b.setShadeJitter(0.03f);
    b.setColor(kPolymer);
    b.box({0, 0.03f, 0.06f}, {0.05f, 0.065f, 0.3f});                             // receiver
    b.box({0, 0.035f, 0.32f}, {0.055f, 0.055f, 0.22f});                          // handguard
    b.box({0, 0.085f, 0.04f}, {0.022f, 0.03f, 0.2f});                            // top rail
    b.box({0, 0.085f, 0.4f}, {0.012f, 0.04f, 0.012f});                           // front sight
    b.cylinder(alongZ(0.04f, -0.1f), alongZ(0.04f, -0.33f), 0.016f, 0.016f, 8);  // stock tube
    b.box({0, 0.01f, -0.35f}, {0.04f, 0.11f, 0.08f});                            // stock
    pistolGrip(b, {0, -0.005f, -0.04f}, 0.09f, 0.032f);
    b.setColor(kGunMetal);
    b.cylinder(alongZ(boreY, 0.43f), alongZ(boreY, 0.6f), 0.009f, 0.009f, 8);
    b.cylinder(alongZ(boreY, 0.6f), alongZ(boreY, 0.64f), 0.013f, 0.011f, 8);  // flash hider
    triggerGroup(b, 0.0f, 0.0f);
  }
  {
    // Only the charging handle moves with the bolt joint; the receiver around it is body and stays
    // put.
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.06f).mesh, 32);
    b.setColor(kGunMetal);
    b.box({0, 0.07f, -0.07f}, {0.04f, 0.01f, 0.02f});  // charging handle
  }
  {
    MeshBuilder b(model.addPart("magazine", Joint::Magazine, engine::Vec3(0.0f), 0.2f).mesh, 33);
    b.setColor(kBlued);
    b.box({0, -0.03f, 0.1f}, {0.026f, 0.07f, 0.07f});
    // The turn is about the model's origin, not the box's own centre, and affects only the box
    // added after it. It carries that centre from y = -0.1, z = 0.085 to about y = -0.069, z =
    // 0.112, ahead of the upper box at z = 0.1.
    b.setTransform(glm::rotate(engine::Mat4(1.0f), glm::radians(-18.0f), engine::kRight));
    b.box({0, -0.1f, 0.085f}, {0.026f, 0.08f, 0.068f});  // the curve forward
  }
  // The muzzle matches the front of the flash hider at 0.64.
  model.anchors = {{"muzzle", alongZ(boreY, 0.64f)},
                   {"eject", {0.026f, 0.04f, 0.06f}},
                   {"eye", alongZ(0.1f, -0.15f)}};
  return model;
}

// There is no "magazine" part, since the tube under the barrel is fixed to the body; findPart
// returns -1 for it, and magazineOut moves nothing here.
ModelData shotgun() {
  ModelData model;
  model.name = "shotgun";
  const float boreY = 0.04f;
  {
    MeshBuilder b(model.addPart("body").mesh, 41);
    b.setShadeJitter(0.03f);
    b.setColor(kWalnut);
    b.box({0, -0.03f, -0.33f}, {0.045f, 0.14f, 0.16f});
    b.box({0, 0.0f, -0.16f}, {0.04f, 0.07f, 0.2f});
    pistolGrip(b, {0, 0.0f, -0.05f}, 0.09f, 0.036f);
    b.setColor(kBlued);
    b.box({0, 0.03f, 0.06f}, {0.045f, 0.07f, 0.24f});  // receiver
    b.setColor(kGunMetal);
    b.cylinder(alongZ(boreY, 0.18f), alongZ(boreY, 0.8f), 0.013f, 0.013f, 10);  // barrel
    b.cylinder(alongZ(0.01f, 0.18f), alongZ(0.01f, 0.68f), 0.011f, 0.011f, 8);  // tube magazine
    b.icosphere(alongZ(boreY + 0.016f, 0.79f), engine::Vec3(0.004f), 0);        // bead sight
    triggerGroup(b, 0.0f, 0.0f);
  }
  {
    // The pump takes the bolt joint, so the same boltPull that cycles the rifles' bolts works it:
    // at full pull its centre goes from z = 0.36 to 0.27, still along the tube, which starts at
    // 0.18.
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.09f).mesh, 42);
    b.setColor(kWalnut);
    b.box({0, 0.012f, 0.36f}, {0.046f, 0.045f, 0.18f});  // pump
  }
  model.anchors = {{"muzzle", alongZ(boreY, 0.8f)},
                   {"eject", {0.025f, 0.04f, 0.06f}},
                   {"eye", alongZ(0.08f, -0.2f)}};
  return model;
}

// The slide is the moving "bolt" part, and the frame, grip and trigger group stay in the body.
ModelData pistol() {
  ModelData model;
  model.name = "pistol";
  {
    MeshBuilder b(model.addPart("body").mesh, 51);
    b.setShadeJitter(0.03f);
    b.setColor(kPolymer);
    b.box({0, 0.01f, 0.04f}, {0.028f, 0.022f, 0.15f});  // frame
    pistolGrip(b, {0, 0.0f, -0.01f}, 0.1f, 0.032f);
    triggerGroup(b, 0.0f, 0.015f);
  }
  {
    // Both sights are built into the slide's part, so they move back with it by up to 0.04 m.
    MeshBuilder b(model.addPart("bolt", Joint::Bolt, engine::Vec3(0.0f), 0.04f).mesh, 52);
    b.setColor(kGunMetal);
    b.box({0, 0.037f, 0.045f}, {0.026f, 0.032f, 0.18f});  // slide
    b.setColor(kBlued);
    b.box({0, 0.056f, 0.125f}, {0.005f, 0.008f, 0.008f});  // front sight
    b.box({0, 0.056f, -0.035f}, {0.02f, 0.008f, 0.008f});  // rear sight
  }
  {
    // Only the base plate is modelled, so it is all that appears when the magazine drops.
    MeshBuilder b(model.addPart("magazine", Joint::Magazine, engine::Vec3(0.0f), 0.12f).mesh, 53);
    b.setColor(kBlued);
    b.box({0, -0.107f, -0.045f}, {0.03f, 0.012f, 0.045f});  // base plate below the grip
  }
  // The muzzle shares the slide's centre height of 0.037; raising the slide means raising the
  // anchor.
  model.anchors = {{"muzzle", alongZ(0.037f, 0.136f)},
                   {"eject", {0.015f, 0.05f, 0.03f}},
                   {"eye", alongZ(0.06f, -0.25f)}};
  return model;
}

// Lies along z from -0.026 to 0.027, almost centred on the origin, so turning the model spins the
// shell about its middle.
ModelData shellCasing() {
  ModelData model;
  model.name = "shell_casing";
  model.castsShadow = false;
  MeshBuilder b(model.addPart("body").mesh, 61);
  b.setColor(rgb(0xc9a040));
  b.cylinder(alongZ(0, -0.026f), alongZ(0, -0.022f), 0.0062f, 0.0062f, 8);  // rim
  // Each section from here on begins with the z and radius at which the one before ended, which
  // keeps the tapering outline closed.
  b.cylinder(alongZ(0, -0.022f), alongZ(0, 0.014f), 0.0058f, 0.0055f, 8);
  b.cylinder(alongZ(0, 0.014f), alongZ(0, 0.019f), 0.0055f, 0.0035f, 8);  // shoulder
  b.cylinder(alongZ(0, 0.019f), alongZ(0, 0.027f), 0.0035f, 0.0035f, 8);  // neck
  return model;
}

// Points along +z like the guns, 32 mm long and centred on the origin. Neighbouring sections share
// their radius where they meet, and the last one closes to a point.
ModelData bullet() {
  ModelData model;
  model.name = "bullet";
  model.castsShadow = false;
  MeshBuilder b(model.addPart("body").mesh, 67);
  b.setColor(rgb(0xb8733d));  // copper jacket
  b.cylinder(alongZ(0, -0.016f), alongZ(0, -0.013f), 0.0034f, 0.0039f, 10);  // boat tail
  b.cylinder(alongZ(0, -0.013f), alongZ(0, 0.002f), 0.0039f, 0.0039f, 10, false);
  b.cylinder(alongZ(0, 0.002f), alongZ(0, 0.012f), 0.0039f, 0.0022f, 10, false);  // ogive
  b.cylinder(alongZ(0, 0.012f), alongZ(0, 0.016f), 0.0022f, 0.0f, 10, false);
  return model;
}

// Built around the origin and pointing along +z, so it can be placed at a gun's "muzzle" anchor
// without an offset. It is unlit because it stands for a light source.
ModelData muzzleFlash() {
  ModelData model;
  model.name = "muzzle_flash";
  model.unlit = true;
  model.castsShadow = false;
  MeshBuilder b(model.addPart("body").mesh, 71);
  b.setColor(rgb(0xfff0b0));
  b.icosphere({0, 0, 0.01f}, engine::Vec3(0.025f), 1);
  auto spike = [&](const engine::Vec3& dir, float length, float width, Rgba color) {
    // The cross product with kUp vanishes for a vertical direction and could not be normalised,
    // hence the switch to kRight from 0.9 on. The directions used below stay under that limit: the
    // diagonal ones reach about 0.55.
    engine::Vec3 side =
        std::abs(dir.y) < 0.9f ? glm::normalize(glm::cross(dir, engine::kUp)) : engine::kRight;
    engine::Vec3 up = glm::cross(dir, side);
    b.setColor(color);
    // The base corners go round the direction in order, side, up, -side, -up; swapping two would
    // make the base cross itself. The base is centred on the origin and the tip is `length` away.
    b.pyramid({side * width, up * width, -side * width, -up * width}, dir * length);
  };
  spike({0, 0, 1}, 0.2f, 0.022f, rgb(0xffd27a));
  for (int i = 0; i < 4; ++i) {
    // Gives 45, 135, 225 and 315 degrees, an X seen from the front. The 0.8 along z tilts the
    // spikes forward, so each 0.08 m spike reaches about 0.05 m ahead.
    float a = glm::half_pi<float>() * static_cast<float>(i) + glm::quarter_pi<float>();
    spike(glm::normalize(engine::Vec3(std::cos(a), std::sin(a), 0.8f)), 0.08f, 0.012f,
          rgb(0xff9a3a));
  }
  return model;
}

ModelData impactPuff() {
  ModelData model;
  model.name = "impact_puff";
  model.castsShadow = false;
  MeshBuilder b(model.addPart("body").mesh, 81);
  // A reference to the builder's own generator, so the draws below advance it. Adding or
  // reordering a draw changes the blobs that follow.
  ShapeRandom& r = b.random();
  b.setShadeJitter(0.08f);
  for (int i = 0; i < 6; ++i) {
    float s = r.range(0.05f, 0.1f);
    b.setColor(mix(rgb(0xb8a88c), rgb(0xd8d0c0), r.unit()));
    // Braced initialisers are evaluated left to right, which fixes the order of the three draws;
    // as plain function arguments their order would be unspecified. Height starts at 0, so no blob
    // is centred below the point of impact.
    b.icosphere({r.range(-0.08f, 0.08f), r.range(0.0f, 0.12f), r.range(-0.08f, 0.08f)},
                engine::Vec3(s), 0, 0.25f);
  }
  return model;
}

}  // namespace render::meshes
