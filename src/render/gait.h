#pragma once
// How a four-legged model moves over the ground. Its legs swing with the ground the body
// covers — one stride for a few leg lengths, longer at a run — so the feet keep their hold
// instead of sliding or paddling in place, and come to rest when it stands (or lies dead).
// The body leans nose-up climbing and nose-down descending, eased so that a kink in the
// ground never jolts it, and a body that dies falls over onto its side and stays down.
//
// The renderer keeps one Gait per drawn entity and steps it from the entity's world
// matrix each frame: it reads the scene and never writes it, so headless runs pay nothing.
#include "engine/math/math.h"

namespace render {

class Model;

// What a gait needs of a model, in model space (metres): the hips' height above the feet,
// and how far out the body's side is (what it rolls over when it falls). A model without
// leg joints has hipHeight 0 and no gait.
struct GaitBody {
  float hipHeight = 0;
  float bodySide = 0;
};
GaitBody gaitBodyOf(const Model& model);

class Gait {
 public:
  Gait() = default;
  explicit Gait(const GaitBody& body) : body_(body) {}

  bool legged() const { return body_.hipHeight > 0; }

  // Follows the body to `world` (the entity's matrix) at game `time` (seconds); legs swing
  // through up to `amplitude` degrees at a walk. `fallSeconds` is how far the fall clip has
  // played, negative while it does not play; once down the body stays down.
  void step(const engine::Mat4& world, double time, float amplitude, float fallSeconds);

  // Swing of the front-left and back-right legs in degrees (the other two mirror it).
  float strideDegrees() const { return strideDegrees_; }
  float leanDegrees() const { return lean_; }  // nose up is positive
  float fallen() const { return fall_; }       // 0 standing .. 1 on its side
  // `world` with the lean and the fall applied about the feet.
  engine::Mat4 posed(const engine::Mat4& world) const;

 private:
  GaitBody body_;
  bool placed_ = false;  // last_ and lastTime_ hold a real sample
  engine::Vec3 last_{0.0f};
  double lastTime_ = 0;
  double cycles_ = 0;      // strides walked; only the fraction shows
  float speed_ = 0;        // metres per second over the ground, eased
  float swing_ = 0;        // 0 at rest .. 1 striding, eased
  float lean_ = 0;         // degrees, eased
  float fall_ = 0;         // 0 .. 1, never goes back
  float fallSide_ = 1;     // +1 rolls onto its right side, -1 onto its left
  float strideDegrees_ = 0;
};

}  // namespace render
