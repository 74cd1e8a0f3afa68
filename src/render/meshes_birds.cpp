// Birds: a body with breast, neck, head, beak and tail, and two wings hinged at the
// shoulders. What tells one species from another at sixty metres is the outline — wing
// span, the cut of the wing tip, the tail, the head — and a few bold patches of colour;
// each species gets those right and keeps the rest plain. Sizes are the real birds' in
// metres (the sparrow a little larger, so that it is more than a speck in the scope).
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "render/meshes.h"

namespace render::meshes {
namespace {

enum class Beak { Cone, Heavy, Hooked, Flat };
enum class WingTip { Pointed, Rounded, Fingered };

struct BirdLook {
  const char* name;
  float length, bodyRadius, headRadius;
  // Wing: span tip to tip, chord at the root and at the tip, how far back the tip sits
  // (in root chords), lift of the whole wing and droop of the hand at the wrist (degrees).
  float wingSpan, rootChord, tipChord, sweep, dihedral, wristDroop = 0.0f;
  WingTip tip;
  float tailLength, tailWidth;
  Beak beak;
  float beakLength;
  Rgba back, belly, breast, neck, head, beakColour;
  Rgba wing, underwing, hand;    // upper inner wing, underside, primaries
  Rgba wingMark = {0, 0, 0, 0};  // a bar or speculum on the inner wing (alpha 0: none)
  Rgba tail, tailBand;           // tail and the band at its end
  Rgba bib = {0, 0, 0, 0};       // a patch under the beak (alpha 0: none)
};

const BirdLook kBirds[] = {
    // Black all over, a heavy beak and a rounded fan of a tail; fingered wing tips.
    {.name = "crow",
     .length = 0.46f,
     .bodyRadius = 0.075f,
     .headRadius = 0.056f,
     .wingSpan = 0.95f,
     .rootChord = 0.19f,
     .tipChord = 0.13f,
     .sweep = 0.25f,
     .dihedral = 4.0f,
     .tip = WingTip::Fingered,
     .tailLength = 0.17f,
     .tailWidth = 0.13f,
     .beak = Beak::Heavy,
     .beakLength = 0.07f,
     .back = rgb(0x17171d),
     .belly = rgb(0x1d1d24),
     .breast = rgb(0x1a1a20),
     .neck = rgb(0x17171d),
     .head = rgb(0x141419),
     .beakColour = rgb(0x0c0c0e),
     .wing = rgb(0x15151b),
     .underwing = rgb(0x202026),
     .hand = rgb(0x101014),
     .tail = rgb(0x141419),
     .tailBand = rgb(0x141419)},
    // A plump drake: green head, white collar, chestnut breast, grey flanks, flat yellow bill,
    // blue speculum; short pointed wings beating fast.
    {.name = "duck",
     .length = 0.58f,
     .bodyRadius = 0.11f,
     .headRadius = 0.062f,
     .wingSpan = 0.9f,
     .rootChord = 0.17f,
     .tipChord = 0.07f,
     .sweep = 0.45f,
     .dihedral = 2.0f,
     .tip = WingTip::Pointed,
     .tailLength = 0.09f,
     .tailWidth = 0.1f,
     .beak = Beak::Flat,
     .beakLength = 0.065f,
     .back = rgb(0x6e6252),
     .belly = rgb(0xc9c5bc),
     .breast = rgb(0x6b3422),
     .neck = rgb(0xf4f4f0),
     .head = rgb(0x1c6a38),
     .beakColour = rgb(0xe0c23a),
     .wing = rgb(0x85796a),
     .underwing = rgb(0xd8d4cc),
     .hand = rgb(0x5a5248),
     .wingMark = rgb(0x2846b0),
     .tail = rgb(0x2a2a2a),
     .tailBand = rgb(0xf0f0ea)},
    // Large and dark with broad, fingered wings held in a shallow V; white head and tail.
    {.name = "eagle",
     .length = 0.86f,
     .bodyRadius = 0.13f,
     .headRadius = 0.078f,
     .wingSpan = 2.05f,
     .rootChord = 0.44f,
     .tipChord = 0.3f,
     .sweep = 0.12f,
     .dihedral = 7.0f,
     .tip = WingTip::Fingered,
     .tailLength = 0.3f,
     .tailWidth = 0.3f,
     .beak = Beak::Hooked,
     .beakLength = 0.075f,
     .back = rgb(0x3a2616),
     .belly = rgb(0x34220f),
     .breast = rgb(0x3a2616),
     .neck = rgb(0xf2efe6),
     .head = rgb(0xf4f1e8),
     .beakColour = rgb(0xf0c030),
     .wing = rgb(0x3c2818),
     .underwing = rgb(0x2e1f12),
     .hand = rgb(0x1c130c),
     .tail = rgb(0xf4f1e8),
     .tailBand = rgb(0xf4f1e8)},
    // Blue-grey with a green and purple sheen on the neck, a black wing bar and a dark band
    // across the tail.
    {.name = "pigeon",
     .length = 0.33f,
     .bodyRadius = 0.075f,
     .headRadius = 0.044f,
     .wingSpan = 0.68f,
     .rootChord = 0.14f,
     .tipChord = 0.06f,
     .sweep = 0.4f,
     .dihedral = 3.0f,
     .tip = WingTip::Pointed,
     .tailLength = 0.12f,
     .tailWidth = 0.09f,
     .beak = Beak::Cone,
     .beakLength = 0.022f,
     .back = rgb(0x8f96a4),
     .belly = rgb(0xa3a9b6),
     .breast = rgb(0x8a7f95),
     .neck = rgb(0x3f9070),
     .head = rgb(0x76808f),
     .beakColour = rgb(0x3a3a3e),
     .wing = rgb(0xa8aebb),
     .underwing = rgb(0xc4c8d0),
     .hand = rgb(0x50545e),
     .wingMark = rgb(0x202026),
     .tail = rgb(0x8a909c),
     .tailBand = rgb(0x2c2e34)},
    // White, with long narrow pale-grey wings bent at the wrist and black tips.
    {.name = "seagull",
     .length = 0.6f,
     .bodyRadius = 0.09f,
     .headRadius = 0.058f,
     .wingSpan = 1.38f,
     .rootChord = 0.2f,
     .tipChord = 0.09f,
     .sweep = 0.45f,
     .dihedral = 9.0f,
     .wristDroop = -14.0f,
     .tip = WingTip::Pointed,
     .tailLength = 0.15f,
     .tailWidth = 0.14f,
     .beak = Beak::Cone,
     .beakLength = 0.065f,
     .back = rgb(0xf6f6f4),
     .belly = rgb(0xfcfcfc),
     .breast = rgb(0xf8f8f6),
     .neck = rgb(0xf6f6f4),
     .head = rgb(0xf8f8f6),
     .beakColour = rgb(0xf2c23a),
     .wing = rgb(0xaab4be),
     .underwing = rgb(0xf2f2f0),
     .hand = rgb(0x1c1c1e),
     .tail = rgb(0xf6f6f4),
     .tailBand = rgb(0xf6f6f4)},
    // Stout, with a big round head, a pale face and large eyes; broad rounded wings and a
    // short tail.
    {.name = "owl",
     .length = 0.46f,
     .bodyRadius = 0.13f,
     .headRadius = 0.11f,
     .wingSpan = 1.02f,
     .rootChord = 0.27f,
     .tipChord = 0.2f,
     .sweep = 0.08f,
     .dihedral = 2.0f,
     .tip = WingTip::Rounded,
     .tailLength = 0.11f,
     .tailWidth = 0.15f,
     .beak = Beak::Hooked,
     .beakLength = 0.03f,
     .back = rgb(0x9a7448),
     .belly = rgb(0xdcc8a0),
     .breast = rgb(0xc8a878),
     .neck = rgb(0x9a7448),
     .head = rgb(0xa07a4c),
     .beakColour = rgb(0xd8c8a8),
     .wing = rgb(0x8e6a42),
     .underwing = rgb(0xe6dcc4),
     .hand = rgb(0x6a4e32),
     .tail = rgb(0x8a6640),
     .tailBand = rgb(0x5a4028)},
    // Small and brown: grey crown, chestnut nape, black bib, a white wing bar, short rounded
    // wings and a stubby conical beak.
    {.name = "sparrow",
     .length = 0.18f,
     .bodyRadius = 0.042f,
     .headRadius = 0.03f,
     .wingSpan = 0.28f,
     .rootChord = 0.075f,
     .tipChord = 0.045f,
     .sweep = 0.2f,
     .dihedral = 2.0f,
     .tip = WingTip::Rounded,
     .tailLength = 0.07f,
     .tailWidth = 0.05f,
     .beak = Beak::Cone,
     .beakLength = 0.016f,
     .back = rgb(0x8a6440),
     .belly = rgb(0xd4ccbc),
     .breast = rgb(0xb8ac98),
     .neck = rgb(0x8a5a34),
     .head = rgb(0x7a7a76),
     .beakColour = rgb(0x3a3030),
     .wing = rgb(0x8a5e38),
     .underwing = rgb(0xd0c4b0),
     .hand = rgb(0x4a3420),
     .wingMark = rgb(0xf0ece4),
     .tail = rgb(0x6a4e34),
     .tailBand = rgb(0x5a4028),
     .bib = rgb(0x1e1a18)},
};

// One flat panel of wing with its own colour underneath: the bird is mostly seen from below.
void panel(MeshBuilder& b, const std::vector<engine::Vec2>& outline, float thickness, Rgba top,
           Rgba under) {
  b.setColor(top);
  b.slab(outline, -thickness * 0.5f, thickness * 0.5f, under);
}

// Right wing in its own frame: x out from the shoulder, z forward, y up. `frame` places it
// on the body; the hand (outer half) droops from the wrist by the species' angle.
void wing(MeshBuilder& b, const BirdLook& k, float halfSpan, const engine::Mat4& frame) {
  const float s = halfSpan, c0 = k.rootChord, c3 = k.tipChord;
  const float t = std::max(c0 * 0.06f, 0.004f);
  const float wristX = 0.45f * s;
  // Leading and trailing edge at the root, the wrist and the tip.
  const float le0 = c0 * 0.45f, te0 = le0 - c0;
  const float le1 = c0 * 0.55f, te1 = le1 - c0 * 0.95f;
  const float le3 = le1 - k.sweep * c0, te3 = le3 - c3;
  b.setTransform(frame);
  panel(b, {{0, le0}, {wristX, le1}, {wristX, te1}, {0, te0}}, t, k.wing, k.underwing);
  if (k.wingMark.a != 0) {
    // A bar across the inner wing, just proud of its upper face.
    float z = te0 + c0 * 0.3f;
    b.setColor(k.wingMark);
    b.slab({{0.05f * s, z + c0 * 0.12f},
            {wristX * 0.95f, z + c0 * 0.12f},
            {wristX * 0.95f, z},
            {0.05f * s, z}},
           t * 0.5f, t * 0.8f, k.wingMark);
  }
  engine::Mat4 hand = glm::translate(frame, {wristX, 0, 0});
  hand = glm::rotate(hand, glm::radians(k.wristDroop), engine::kForward);
  hand = glm::translate(hand, {-wristX, 0, 0});
  b.setTransform(hand);
  Rgba mid = mix(k.wing, k.hand, 0.35f);
  if (k.tip == WingTip::Fingered) {
    // The hand ends in separated primaries, spread like fingers.
    float handX = 0.72f * s, leH = glm::mix(le1, le3, 0.6f), teH = glm::mix(te1, te3, 0.6f);
    panel(b, {{wristX, le1}, {handX, leH}, {handX, teH}, {wristX, te1}}, t, mid, k.underwing);
    const int fingers = 5;
    float width = (leH - teH) / fingers;
    for (int i = 0; i < fingers; ++i) {
      float z0 = leH - width * static_cast<float>(i), z1 = z0 - width * 0.8f;
      float reach = s * (1.0f - 0.05f * static_cast<float>(std::abs(i - 1)));
      float fan = (static_cast<float>(i) - 1.5f) * width * 0.6f;
      panel(b,
            {{handX, z0},
             {reach, z0 - width * 0.2f + fan},
             {reach, z1 - width * 0.2f + fan},
             {handX, z1}},
            t * 0.8f, k.hand, scaled(k.hand, 1.4f));
    }
  } else {
    float handX = 0.78f * s;
    float leH = glm::mix(le1, le3, 0.55f), teH = glm::mix(te1, te3, 0.7f);
    panel(b, {{wristX, le1}, {handX, leH}, {handX, teH}, {wristX, te1}}, t, mid, k.underwing);
    // Black wing tips show black from below too; other hands are paler underneath.
    bool blackTips = std::max({k.hand.x, k.hand.y, k.hand.z}) < 0x30;
    Rgba under = blackTips ? k.hand : mix(k.underwing, k.hand, 0.3f);
    if (k.tip == WingTip::Pointed) {
      panel(b, {{handX, leH}, {s, le3}, {s, le3 - c3 * 0.3f}, {handX, teH}}, t * 0.8f, k.hand,
            under);
    } else {
      panel(
          b,
          {{handX, leH}, {s * 0.94f, le3}, {s, (le3 + te3) * 0.5f}, {s * 0.94f, te3}, {handX, teH}},
          t * 0.8f, k.hand, under);
    }
  }
}

void beak(MeshBuilder& b, const BirdLook& k, const engine::Vec3& base) {
  const float hr = k.headRadius, l = k.beakLength;
  b.setColor(k.beakColour);
  switch (k.beak) {
    case Beak::Cone:
      b.cylinder(base, base + engine::Vec3(0, -l * 0.12f, l), hr * 0.3f, 0.0f, 6);
      break;
    case Beak::Heavy:
      // Deep at the root and arched along the top.
      b.pyramid({base + engine::Vec3(-hr * 0.28f, hr * 0.22f, 0),
                 base + engine::Vec3(hr * 0.28f, hr * 0.22f, 0),
                 base + engine::Vec3(hr * 0.24f, -hr * 0.3f, 0),
                 base + engine::Vec3(-hr * 0.24f, -hr * 0.3f, 0)},
                base + engine::Vec3(0, -l * 0.22f, l));
      break;
    case Beak::Hooked:
      b.pyramid({base + engine::Vec3(-hr * 0.22f, hr * 0.22f, 0),
                 base + engine::Vec3(hr * 0.22f, hr * 0.22f, 0),
                 base + engine::Vec3(hr * 0.2f, -hr * 0.25f, 0),
                 base + engine::Vec3(-hr * 0.2f, -hr * 0.25f, 0)},
                base + engine::Vec3(0, -l * 0.1f, l * 0.85f));
      b.cylinder(base + engine::Vec3(0, -l * 0.08f, l * 0.75f),
                 base + engine::Vec3(0, -l * 0.45f, l * 0.95f), hr * 0.09f, 0.0f, 4);
      break;
    case Beak::Flat:
      b.box(base + engine::Vec3(0, -hr * 0.05f, l * 0.5f), {hr * 0.7f, hr * 0.22f, l});
      break;
  }
}

void eyes(MeshBuilder& b, const BirdLook& k, const engine::Vec3& head) {
  const float hr = k.headRadius;
  if (k.beak == Beak::Hooked && k.headRadius > k.bodyRadius * 0.7f) {
    // An owl looks forward out of a flat pale face.
    b.setColor(mix(k.head, k.belly, 0.75f));
    b.ellipsoid(head + engine::Vec3(0, 0, hr * 0.62f), {hr * 0.86f, hr * 0.78f, hr * 0.38f}, 10, 4);
    for (float side : {-1.0f, 1.0f}) {
      engine::Vec3 eye = head + engine::Vec3(side * hr * 0.38f, hr * 0.12f, hr * 0.9f);
      b.setColor(rgb(0xf2c81e));
      b.cylinder(eye, eye + engine::Vec3(0, 0, hr * 0.1f), hr * 0.25f, hr * 0.25f, 8);
      b.setColor(rgb(0x0a0a0a));
      b.cylinder(eye + engine::Vec3(0, 0, hr * 0.08f), eye + engine::Vec3(0, 0, hr * 0.14f),
                 hr * 0.13f, hr * 0.13f, 6);
    }
    return;
  }
  b.setColor(rgb(0x0c0c0c));
  for (float side : {-1.0f, 1.0f})
    b.icosphere(head + engine::Vec3(side * hr * 0.78f, hr * 0.22f, hr * 0.42f),
                engine::Vec3(hr * 0.18f), 0);
}

void tail(MeshBuilder& b, const BirdLook& k) {
  const float L = k.length, w = k.tailWidth, z0 = -L * 0.24f, z1 = z0 - k.tailLength;
  const float zBand = z1 + k.tailLength * 0.25f, y0 = k.bodyRadius * 0.02f,
              y1 = y0 + std::max(L * 0.015f, 0.004f);
  b.setColor(k.tail);
  b.slab({{-w * 0.2f, z0}, {w * 0.2f, z0}, {w * 0.45f, zBand}, {-w * 0.45f, zBand}}, y0, y1,
         k.tail);
  b.setColor(k.tailBand);
  b.slab({{-w * 0.45f, zBand},
          {w * 0.45f, zBand},
          {w * 0.5f, z1 + k.tailLength * 0.08f},
          {w * 0.3f, z1},
          {-w * 0.3f, z1},
          {-w * 0.5f, z1 + k.tailLength * 0.08f}},
         y0, y1, k.tailBand);
}

// From beyond kFarBirdLengths of its own length a bird is a few pixels long: back, belly,
// head and tail in their colours are all that show, so its body is drawn with a quarter of
// the triangles (the wings, thin already, stay as they are and keep beating).
constexpr float kFarBirdLengths = 120.0f;

// The back and the belly under it, `segments` around and `rings` (the belly's one fewer)
// from end to end.
void backAndBelly(MeshBuilder& b, const BirdLook& k, int segments, int rings) {
  const float r = k.bodyRadius, L = k.length;
  b.setShadeJitter(0.05f);
  b.setColor(k.back);
  b.ellipsoid({0, 0, 0}, {r, r * 0.9f, L * 0.3f}, segments, rings);
  b.setColor(k.belly);
  b.ellipsoid({0, -r * 0.2f, -L * 0.02f}, {r * 0.9f, r * 0.76f, L * 0.25f}, segments,
              std::max(rings - 1, 3));
}

void farBody(ModelPartData& body, const BirdLook& k, const engine::Vec3& head) {
  const float L = k.length;
  MeshBuilder b(body.far, 5);
  backAndBelly(b, k, 6, 3);
  b.setColor(k.head);
  b.ellipsoid(head, engine::Vec3(k.headRadius), 5, 3);
  tail(b, k);
  body.farDistance = L * kFarBirdLengths;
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
  // A big-headed bird carries its head up on the body rather than out in front.
  const bool bigHead = hr > r * 0.7f;
  const engine::Vec3 head = bigHead ? engine::Vec3(0, r * 0.7f, L * 0.24f)
                                    : engine::Vec3(0, r * 0.5f, L * 0.31f + hr * 0.4f);
  {
    MeshBuilder b(model.addPart("body").mesh, 5);
    backAndBelly(b, k, 8, 5);
    b.setColor(k.breast);
    b.ellipsoid({0, -r * 0.05f, L * 0.16f}, {r * 0.86f, r * 0.8f, L * 0.15f}, 8, 4);
    b.setColor(k.neck);
    b.ellipsoid(glm::mix(engine::Vec3(0, r * 0.2f, L * 0.2f), head, 0.55f),
                engine::Vec3(hr * 0.82f), 6, 4);
    b.setColor(k.head);
    b.ellipsoid(head, engine::Vec3(hr), 8, 5);
    if (k.bib.w != 0) {
      b.setColor(k.bib);
      b.ellipsoid(head + engine::Vec3(0, -hr * 0.55f, hr * 0.3f), {hr * 0.6f, hr * 0.5f, hr * 0.5f},
                  6, 4);
    }
    beak(b, k, head + engine::Vec3(0, -hr * 0.12f, hr * 0.82f));
    eyes(b, k, head);
    tail(b, k);
  }
  const float halfSpan = k.wingSpan * 0.5f - r * 0.7f;
  for (bool left : {true, false}) {
    engine::Vec3 pivot(left ? -r * 0.7f : r * 0.7f, r * 0.35f, L * 0.06f);
    MeshBuilder b(model
                      .addPart(left ? "wing_left" : "wing_right",
                               left ? Joint::WingLeft : Joint::WingRight, pivot)
                      .mesh,
                  9);
    b.setShadeJitter(0.04f);
    engine::Mat4 frame = glm::translate(engine::Mat4(1.0f), pivot);
    if (left) frame = glm::scale(frame, engine::Vec3(-1, 1, 1));
    frame = glm::rotate(frame, glm::radians(k.dihedral), engine::kForward);
    wing(b, k, halfSpan, frame);
  }
  farBody(model.parts.front(), k, head);
  return model;
}

}  // namespace render::meshes
