// Four-legged animals: torso, a head part that nods, a swaying tail and four legs hinged
// at hip and shoulder. The deer carries antlers, the boar tusks and a mane.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/meshes.h"

namespace render::meshes {
namespace {

// Proportions and colours of one species, from which animal() derives all its geometry. Optional
// features sit behind defaults: a zero size, a false flag or a colour with alpha 0 leaves them
// out, which works because rgb() gives alpha 255.
struct AnimalLook {
  const char* name;
  float length, width, height;  // torso: full length, half width, half height
  float legLength, legRadius;
  // The tilt is measured upwards from +z, so a negative value lowers the head below the neck's
  // base, as on the boar. headLength is the full length, headRadius half the height.
  float neckLength, neckTiltDegrees, headLength, headRadius, snoutLength, snoutRadius;
  float earSize, tailLength, tailRadius;
  Rgba body, belly, legs, snout, nose;
  Rgba tailTip = {0, 0, 0, 0};  // alpha 0: the tail is all body colour
  // The mane is drawn in this colour too, so a species with `mane` has to set it.
  Rgba back = {0, 0, 0, 0};     // a darker saddle or mane along the spine
  float shoulderHump = 0.0f;    // the bear's hump, in torso heights
  float antlerScale = 0.0f;
  float tuskLength = 0.0f;
  bool mane = false;
  bool bushyTail = false;
  Rgba rump = {0, 0, 0, 0};  // the deer's pale rump patch
};

// Sizes in metres. What reads at a distance: the deer's height and antlers, the fox's red
// coat and white-tipped brush, the boar's low dark wedge with a bristled mane and tusks,
// the wolf's grey coat with its dark saddle, the bear's bulk and shoulder hump.
const AnimalLook kAnimals[] = {
    {.name = "deer",
     .length = 1.5f,
     .width = 0.22f,
     .height = 0.3f,
     .legLength = 0.85f,
     .legRadius = 0.045f,
     .neckLength = 0.55f,
     .neckTiltDegrees = 55.0f,
     .headLength = 0.3f,
     .headRadius = 0.1f,
     .snoutLength = 0.14f,
     .snoutRadius = 0.06f,
     .earSize = 0.16f,
     .tailLength = 0.12f,
     .tailRadius = 0.04f,
     .body = rgb(0x8a5a34),
     .belly = rgb(0xd8c2a0),
     .legs = rgb(0x6e4a2c),
     .snout = rgb(0x7a5232),
     .nose = rgb(0x1a1a1a),
     .tailTip = rgb(0xf2ece0),
     .antlerScale = 1.45f,
     .rump = rgb(0xeee6d6)},
    {.name = "fox",
     .length = 0.72f,
     .width = 0.1f,
     .height = 0.12f,
     .legLength = 0.3f,
     .legRadius = 0.022f,
     .neckLength = 0.15f,
     .neckTiltDegrees = 35.0f,
     .headLength = 0.19f,
     .headRadius = 0.07f,
     .snoutLength = 0.13f,
     .snoutRadius = 0.028f,
     .earSize = 0.1f,
     .tailLength = 0.5f,
     .tailRadius = 0.075f,
     .body = rgb(0xd0601e),
     .belly = rgb(0xf4ece0),
     .legs = rgb(0x2a1e18),
     .snout = rgb(0xf0e6d8),
     .nose = rgb(0x141414),
     .tailTip = rgb(0xfaf6f0),
     .bushyTail = true},
    {.name = "bear",
     .length = 1.8f,
     .width = 0.44f,
     .height = 0.46f,
     .legLength = 0.55f,
     .legRadius = 0.12f,
     .neckLength = 0.3f,
     .neckTiltDegrees = 15.0f,
     .headLength = 0.4f,
     .headRadius = 0.21f,
     .snoutLength = 0.17f,
     .snoutRadius = 0.09f,
     .earSize = 0.08f,
     .tailLength = 0.08f,
     .tailRadius = 0.05f,
     .body = rgb(0x5c3a20),
     .belly = rgb(0x4c301a),
     .legs = rgb(0x3e2814),
     .snout = rgb(0x9a7652),
     .nose = rgb(0x140e0a),
     .shoulderHump = 0.25f},
    {.name = "wolf",
     .length = 1.1f,
     .width = 0.16f,
     .height = 0.21f,
     .legLength = 0.58f,
     .legRadius = 0.036f,
     .neckLength = 0.26f,
     .neckTiltDegrees = 30.0f,
     .headLength = 0.27f,
     .headRadius = 0.095f,
     .snoutLength = 0.17f,
     .snoutRadius = 0.045f,
     .earSize = 0.11f,
     .tailLength = 0.45f,
     .tailRadius = 0.06f,
     .body = rgb(0x85878a),
     .belly = rgb(0xd2d0cc),
     .legs = rgb(0xa8a8a4),
     .snout = rgb(0xc4c2be),
     .nose = rgb(0x141414),
     .tailTip = rgb(0x2a2a2c),
     .back = rgb(0x4a4a4e),
     .bushyTail = true},
    {.name = "boar",
     .length = 1.25f,
     .width = 0.25f,
     .height = 0.32f,
     .legLength = 0.33f,
     .legRadius = 0.05f,
     .neckLength = 0.15f,
     .neckTiltDegrees = -20.0f,
     .headLength = 0.42f,
     .headRadius = 0.14f,
     .snoutLength = 0.2f,
     .snoutRadius = 0.065f,
     .earSize = 0.11f,
     .tailLength = 0.16f,
     .tailRadius = 0.015f,
     .body = rgb(0x4a4038),
     .belly = rgb(0x3a322c),
     .legs = rgb(0x262018),
     .snout = rgb(0x8a6a5a),
     .nose = rgb(0x3a2a26),
     .back = rgb(0x221c18),
     .tuskLength = 0.14f,
     .mane = true},
};

// Builds one antler as a beam of two tapering segments with two tines. `side` is -1 or 1 and
// mirrors it in x. The beam rises 0.42 * scale above the root: about 0.61 m for the deer's 1.45.
void antler(MeshBuilder& b, const engine::Vec3& root, float side, float scale) {
  b.setColor(rgb(0xcbb48a));
  engine::Vec3 mid = root + engine::Vec3(side * 0.12f, 0.22f, -0.08f) * scale;
  engine::Vec3 top = mid + engine::Vec3(side * 0.06f, 0.2f, 0.04f) * scale;
  b.cylinder(root, mid, 0.018f * scale, 0.014f * scale, 5);
  b.cylinder(mid, top, 0.014f * scale, 0.006f * scale, 5);
  // Tines forward off the beam.
  for (float t : {0.35f, 0.8f}) {
    // `t` runs along the whole beam, each segment taking half of it: 0.35 falls 70 % up the lower
    // segment, 0.8 falls 60 % up the upper one.
    engine::Vec3 at =
        t < 0.5f ? glm::mix(root, mid, t * 2.0f) : glm::mix(mid, top, (t - 0.5f) * 2.0f);
    b.cylinder(at, at + engine::Vec3(side * 0.02f, 0.1f, 0.1f) * scale, 0.011f * scale, 0.0f, 4);
  }
}

}  // namespace

// Matches the exact, case-sensitive name and leaves `out` alone when nothing fits. The row index
// becomes the enumerator, so kAnimals must keep the order of AnimalSpecies; animal() relies on the
// same order when it picks its row.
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
  // Height of the torso's centre. Its underside lies at legLength - 0.4 * height, so the tops of
  // the legs are sunk into it: for the deer the centre is at 1.03 m and the underside at 0.73 m.
  const float torsoY = k.legLength + k.height * 0.6f;
  const float halfLength = k.length * 0.5f;
  {
    // The builder writes into this part's mesh by reference, so its block ends before the next
    // part is added. The fixed seed gives the same shade jitter on each call.
    MeshBuilder b(model.addPart("body").mesh, 3);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    b.ellipsoid({0, torsoY, 0}, {k.width, k.height, halfLength}, 12, 7);
    b.setColor(k.belly);
    // Slightly narrower and shorter than the torso but set lower: it reaches 0.22 + 0.8 = 1.02
    // torso heights below the centre against the torso's 1.0, so the belly colour emerges along
    // the underside while the rest stays buried.
    b.ellipsoid({0, torsoY - k.height * 0.22f, 0.0f},
                {k.width * 0.9f, k.height * 0.8f, halfLength * 0.86f}, 12, 7);
    if (k.back.a != 0) {
      b.setColor(k.back);
      b.ellipsoid({0, torsoY + k.height * 0.5f, halfLength * 0.12f},
                  {k.width * 0.72f, k.height * 0.6f, halfLength * 0.7f}, 8, 5);
    }
    if (k.mane) {
      // Bristles standing along the spine, highest over the shoulders.
      b.setColor(k.back);
      // The bristles run from 0.75 to -0.35 half lengths along z while their height factor falls
      // from 0.45 to 0.2; on the boar that is 0.144 m down to 0.064 m. The apex sits behind the
      // base's middle, so they lean towards the tail.
      for (int i = 0; i < 6; ++i) {
        float z = halfLength * (0.75f - 0.22f * static_cast<float>(i));
        float y = torsoY + k.height * (0.95f - 0.04f * static_cast<float>(i));
        float h = k.height * (0.45f - 0.05f * static_cast<float>(i)), w = k.width * 0.3f;
        b.pyramid(
            {{-w, y - h * 0.3f, z + w}, {w, y - h * 0.3f, z + w}, {0, y - h * 0.3f, z - w * 2.0f}},
            {0, y + h, z - w});
      }
    }
    if (k.shoulderHump > 0.0f) {
      // For the bear the top lies 0.3 + 0.75 = 1.05 torso heights above the centre, where the
      // torso itself has already curved down to about 0.91.
      b.ellipsoid({0, torsoY + k.height * 0.3f, halfLength * 0.42f},
                  {k.width * 0.85f, k.height * (0.5f + k.shoulderHump), halfLength * 0.42f}, 10, 6);
    }
    if (k.rump.a != 0) {
      b.setColor(k.rump);
      // Reaches 0.9 + 0.12 = 1.02 half lengths back, just past the end of the torso, so a thin
      // pale cap shows there.
      b.ellipsoid({0, torsoY + k.height * 0.15f, -halfLength * 0.9f},
                  {k.width * 0.6f, k.height * 0.5f, halfLength * 0.12f}, 8, 5);
    }
  }
  // Neck, head, snout, ears and eyes nod together about the neck's base.
  engine::Vec3 neckBase(0, torsoY + k.height * 0.3f, halfLength * 0.72f);
  // A unit vector in the yz plane, so neckLength is the true distance to neckTop. The deer's 55
  // degrees lift the head by 0.45 m, the boar's -20 drop it by 0.05 m.
  float tilt = glm::radians(k.neckTiltDegrees);
  engine::Vec3 neckDir(0, std::sin(tilt), std::cos(tilt));
  engine::Vec3 neckTop = neckBase + neckDir * k.neckLength;
  {
    // neckBase is handed over as the part's pivot, yet the vertices stay in model space; the tail
    // and the legs follow the same scheme.
    MeshBuilder b(model.addPart("head", Joint::Head, neckBase).mesh, 4);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    // Starts behind the pivot, inside the torso, so the neck's open-looking end stays covered when
    // the head nods.
    b.cylinder(neckBase - neckDir * k.height * 0.3f, neckTop, k.height * 0.5f, k.headRadius * 0.85f,
               8);
    // The skull extends half a headLength either way from here, so its back reaches 0.3
    // headLengths behind neckTop and overlaps the neck.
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
      // This point lies about 96 % of the way out to the skull's surface, so the small eye is
      // partly sunk and still shows. Moving it inwards would soon hide it.
      b.icosphere(head + engine::Vec3(side * k.headRadius * 0.72f, k.headRadius * 0.3f,
                                      k.headLength * 0.22f),
                  engine::Vec3(k.headRadius * 0.13f), 0);
      b.setColor(scaled(k.body, 0.85f));
      engine::Vec3 earRoot = head + engine::Vec3(side * k.headRadius * 0.55f, k.headRadius * 0.7f,
                                                 -k.headLength * 0.15f);
      float e = k.earSize;
      // The base is symmetric in x, so both ears share it, and `side` enters only at the apex,
      // which leans outwards.
      b.pyramid({earRoot + engine::Vec3(-e * 0.35f, 0, -e * 0.12f),
                 earRoot + engine::Vec3(e * 0.35f, 0, -e * 0.12f),
                 earRoot + engine::Vec3(0, 0, e * 0.2f)},
                earRoot + engine::Vec3(side * e * 0.35f, e, -e * 0.2f));
      // The root is just under the skull's surface, which hides the beam's lower end. antler()
      // leaves its own colour set, so whatever is drawn next has to choose a colour first.
      if (k.antlerScale > 0.0f)
        antler(b, head + engine::Vec3(side * k.headRadius * 0.35f, k.headRadius * 0.85f, 0), side,
               k.antlerScale);
      if (k.tuskLength > 0.0f) {
        // Curving up and out past the snout, where they catch the light.
        b.setColor(rgb(0xf2f0e2));
        // All tusk offsets scale with the tusk's length. The boar's point ends (0.3 + 0.5) * 0.14
        // = 0.112 m above its root.
        float t = k.tuskLength;
        engine::Vec3 root = snoutTip + engine::Vec3(side * k.snoutRadius * 0.9f,
                                                    -k.snoutRadius * 0.4f, -k.snoutLength * 0.4f);
        engine::Vec3 bend = root + engine::Vec3(side * t * 0.3f, t * 0.3f, t * 0.45f);
        b.cylinder(root, bend, t * 0.17f, t * 0.12f, 5);
        b.cylinder(bend, bend + engine::Vec3(side * t * 0.1f, t * 0.5f, -t * 0.05f), t * 0.12f,
                   0.0f, 5);
      }
    }
  }
  {
    engine::Vec3 tailRoot(0, torsoY + k.height * 0.35f, -halfLength * 0.92f);
    MeshBuilder b(model.addPart("tail", Joint::Tail, tailRoot).mesh, 6);
    b.setShadeJitter(0.05f);
    b.setColor(k.body);
    // A fox carries its brush out behind it, a wolf lets its tail hang.
    const float droop = species == AnimalSpecies::Wolf ? -1.0f : k.bushyTail ? -0.35f : 0.3f;
    // `droop` is the rise per unit of distance backwards: -1 hangs at 45 degrees, -0.35 at about
    // 19 below level, and 0.3 lifts the tail about 17 above it. The wolf is tested first because
    // its tail is bushy too.
    engine::Vec3 dir = engine::normalize(engine::Vec3(0, droop, -1));
    engine::Vec3 tip = tailRoot + dir * k.tailLength;
    if (k.bushyTail) {
      // Along its own axis: thick in the middle, the tip a separate patch of colour.
      engine::Mat4 along = glm::translate(engine::Mat4(1.0f), tailRoot) *
                           glm::mat4_cast(engine::lookRotation(dir, engine::kUp));
      b.setTransform(along);
      // In this frame z is the distance along the tail from its root. The brush spans -0.05 to
      // 0.95 tail lengths and the tip patch 0.74 to 1.06, so the patch wraps the end and sticks
      // out beyond it.
      b.ellipsoid({0, 0, k.tailLength * 0.45f}, {k.tailRadius, k.tailRadius, k.tailLength * 0.5f},
                  8, 5);
      b.setColor(k.tailTip.a != 0 ? k.tailTip : scaled(k.body, 0.7f));
      b.ellipsoid({0, 0, k.tailLength * 0.9f},
                  {k.tailRadius * 0.75f, k.tailRadius * 0.75f, k.tailLength * 0.16f}, 7, 4);
      b.setTransform(engine::Mat4(1.0f));
    } else if (k.tailTip.a != 0) {
      b.setColor(k.tailTip);  // the deer flags a white tail
      b.cylinder(tailRoot, tip, k.tailRadius * 1.4f, k.tailRadius, 6);
    } else {
      b.cylinder(tailRoot, tip, k.tailRadius, k.tailRadius * 0.5f, 5);
    }
  }
  // Names and joints are parallel arrays, and the loop reads the position from the index: even is
  // left (-x), below 2 is front. Reordering one array means changing the other and both tests.
  const char* legNames[] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
  const Joint legJoints[] = {Joint::LegFrontLeft, Joint::LegFrontRight, Joint::LegBackLeft,
                             Joint::LegBackRight};
  for (int i = 0; i < 4; ++i) {
    float side = (i % 2 == 0) ? -1.0f : 1.0f;
    bool front = i < 2;
    engine::Vec3 hip(side * k.width * 0.6f, torsoY - k.height * 0.25f,
                     (front ? 1.0f : -1.0f) * halfLength * 0.62f);
    // Seeds 7 to 10 give the four legs different shade patterns.
    MeshBuilder b(model.addPart(legNames[i], legJoints[i], hip).mesh,
                  7 + static_cast<std::uint32_t>(i));
    b.setShadeJitter(0.05f);
    float r = k.legRadius;
    b.setColor(k.body);
    // A thigh or shoulder around the hinge, largely inside the torso, which covers the joint as
    // the leg swings.
    b.ellipsoid(hip + engine::Vec3(0, -k.height * 0.1f, 0), {r * 2.0f, k.height * 0.55f, r * 2.6f},
                8, 5);
    // Hind legs bend back at the hock, front legs stay straight.
    engine::Vec3 knee = hip + engine::Vec3(0, -hip.y * 0.5f, front ? 0.0f : -r * 1.5f);
    // The knee is halfway to the ground. On a hind leg it sits 1.5 radii behind the hip and the
    // ankle 0.5 ahead of it: 6.8 cm and 2.3 cm on the deer.
    engine::Vec3 ankle(hip.x, r * 1.2f, hip.z + (front ? 0.0f : r * 0.5f));
    b.setColor(mix(k.body, k.legs, 0.5f));
    b.cylinder(hip, knee, r * 1.5f, r, 6);
    b.setColor(k.legs);
    // Begins with the radius the upper leg ended with, so the two segments meet without a step.
    b.cylinder(knee, ankle, r, r * 0.85f, 6);
    b.setColor(scaled(k.legs, 0.6f));
    // The foot's base is set to y = 0 whatever the leg length, which keeps the animal standing on
    // the ground; shifting it forward by 0.3 radii gives the foot a toe.
    b.cylinder({ankle.x, 0.0f, ankle.z + r * 0.3f}, ankle, r * 1.05f, r * 0.85f, 6);
  }
  return model;
}

}  // namespace render::meshes
