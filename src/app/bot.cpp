#include "app/bot.h"

#include <cmath>
#include <limits>
#include <memory>

#include "app/window/input_mapper.h"
#include "app/window/mouse_feed.h"
#include "app/window/scope_view.h"
#include "engine/automation/script.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_service.h"
#include "game/hunt/animals/damage_manager_deer.h"
#include "game/hunt/birds/damage_manager.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/hud/hud_menu_controller.h"

namespace app {
namespace {

using engine::Vec3;

// Look gains of the rig in degrees per second per unit of axis (hip and scoped).
constexpr float kHipGain = 135.0f;
constexpr float kScopedYawGain = 9.0f;
constexpr float kScopedPitchGain = 7.5f;
constexpr float kZoomWithin = 3.0f;      // degrees off target before the scope goes up
constexpr float kFireWithin = 0.12f;     // degrees off target to pull the trigger
constexpr double kSettleSeconds = 0.6;   // scope blend before fine aiming
constexpr double kRecoverSeconds = 1.4;  // bolt cycle after a shot
constexpr float kBulletSpeed = 800.0f;   // m/s, for leading moving targets
// The hand of the mouse player: the controls' documented turn per count at the default
// sensitivity, at the hip and through the scope at its first magnification, and how far
// a hand moves the mouse in one frame at most.
constexpr float kHipDegreesPerCount = app::InputMapper::kDegreesPerCount;
constexpr float kScopedDegreesPerCount = kHipDegreesPerCount / app::ScopeView::kMagnifications[0];
constexpr float kMaxCountsPerFrame = 400.0f;
constexpr double kReadOfferSeconds = 1.0;  // real seconds a player takes to read the offer
constexpr double kGiveUpOnOfferSeconds = 60.0;
constexpr const char* kOfferPanel = "Canvas/FreeTimeWatchAd";

// A target is down once its health is gone and a bullet has struck it; until then it
// needs more shots, even if one bullet already hit.
bool isDown(engine::Entity& e) {
  if (auto* d = e.getComponent<game::DamageManager>()) return d->hitpoints <= 0 && d->isDead();
  if (auto* d = e.getComponent<game::DamageManagerDeer>()) return d->hasDied();
  return false;
}

// Where to aim: the middle of the target's collider, not its feet.
Vec3 aimCentre(engine::Entity& e) {
  if (auto* c = e.getComponent<engine::Collider>()) return e.transform().transformPoint(c->center);
  return e.transform().position();
}

float yawOf(const Vec3& d) { return std::atan2(d.x, d.z) * 57.29578f; }
float pitchOf(const Vec3& d) {
  return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
}

}  // namespace

engine::Entity* HuntBot::pickTarget(engine::Runtime& rt, const Vec3& eye) {
  engine::Entity* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::Entity* e : rt.findAllWithTag("Animal")) {
    if (isDown(*e)) continue;
    const float d = engine::distance(e->transform().position(), eye);
    // Ties broken by creation order so the choice never depends on index churn.
    if (d < bestDistance - 1e-3f || (std::abs(d - bestDistance) <= 1e-3f && best && e->id() < best->id())) {
      best = e;
      bestDistance = d;
    }
  }
  return best;
}

void HuntBot::press(engine::Runtime& rt, const char* method) {
  if (auto* hud = rt.findFirst<game::HUDMenuController>()) rt.callMethod(*hud, method);
}

void HuntBot::release(engine::Runtime& rt) {
  auto& in = rt.service<engine::Input>();
  in.setAxis("Mouse X", 0);
  in.setAxis("Mouse Y", 0);
  if (fireHeld_) press(rt, "FireReleased");
  fireHeld_ = false;
}

void HuntBot::turn(engine::Runtime& rt, float yawError, float pitchError, bool scoped, float dt) {
  if (hand_ == Hand::Mouse) {
    // Whole counts, as a mouse sends them; y grows downwards, so looking up is negative.
    const float perCount = scoped ? kScopedDegreesPerCount : kHipDegreesPerCount;
    const engine::Vec2 counts(engine::clamp(std::round(0.6f * yawError / perCount), -kMaxCountsPerFrame, kMaxCountsPerFrame),
                              engine::clamp(std::round(-0.6f * pitchError / perCount), -kMaxCountsPerFrame, kMaxCountsPerFrame));
    if (!feedMouse(counts) && !noWindowSaid_) {
      noWindowSaid_ = true;
      engine::logError("bot: the player moves the mouse of a window; this run draws none (give --window)");
    }
    return;
  }
  auto& in = rt.service<engine::Input>();
  const float yawGain = scoped ? kScopedYawGain : kHipGain;
  const float pitchGain = scoped ? kScopedPitchGain : kHipGain;
  // Close most of the error each frame, never more than a full stick.
  in.setAxis("Mouse X", engine::clamp(0.6f * yawError / (yawGain * dt), -1, 1));
  in.setAxis("Mouse Y", engine::clamp(0.6f * pitchError / (pitchGain * dt), -1, 1));
}

bool HuntBot::answerOffer(engine::Runtime& rt) {
  engine::Entity* offer = rt.findByPath(kOfferPanel);
  if (!offer || !offer->activeInHierarchy()) {
    offerSeenAt_ = -1;
    return false;
  }
  const double now = rt.clock().realtime;
  if (offerSeenAt_ < 0) {
    offerSeenAt_ = now;
    offerClicks_ = 0;
  }
  // The chosen answer once; should the offer still stand long after (no video to show),
  // decline it so a long run never waits forever.
  const char* button = nullptr;
  if (offerClicks_ == 0 && now - offerSeenAt_ >= kReadOfferSeconds) {
    button = extraTime_ == ExtraTime::Watch ? "/WatchVideoButton" : "/SkipButton";
  } else if (offerClicks_ == 1 && now - offerSeenAt_ >= kGiveUpOnOfferSeconds) {
    button = "/SkipButton";
  }
  if (button) {
    ++offerClicks_;
    const std::string path = std::string(kOfferPanel) + button;
    std::string why;
    if (!engine::ui::clickPath(rt, path, &why)) engine::logWarning("bot: cannot click {}: {}", path, why);
  }
  return true;
}

void HuntBot::tick(engine::Runtime& rt) {
  auto& in = rt.service<engine::Input>();
  const double now = rt.clock().time;
  const float dt = std::max(rt.clock().fixedDeltaTime, 1.0f / 240.0f);
  if (fireHeld_) {  // a press lasts one frame
    press(rt, "FireReleased");
    fireHeld_ = false;
  }
  engine::Camera* cam = engine::mainCamera(rt);
  auto* hud = rt.findFirst<game::HUDMenuController>();
  if (answerOffer(rt) || !cam || !hud || rt.clock().timeScale == 0) {
    in.setAxis("Mouse X", 0);
    in.setAxis("Mouse Y", 0);
    return;
  }
  const Vec3 eye = cam->transform().position();
  auto* current = dynamic_cast<engine::Entity*>(engine::findObject(target_));
  if (!current || isDown(*current)) {
    current = pickTarget(rt, eye);
    target_ = current ? current->id() : 0;
    if (current) {
      lastTargetPos_ = aimCentre(*current);
      targetVelocity_ = Vec3(0);
    }
    if (phase_ != Phase::Recover) phase_ = Phase::Aim;
  }
  if (!current) {
    in.setAxis("Mouse X", 0);
    in.setAxis("Mouse Y", 0);
    return;
  }
  const Vec3 pos = aimCentre(*current);
  if (rt.clock().deltaTime > 0) targetVelocity_ = (pos - lastTargetPos_) / rt.clock().deltaTime;
  lastTargetPos_ = pos;
  const Vec3 toTarget = pos - eye;
  // A kill needs both the instant ray (which hits where the target is now) and the flying
  // bullet (which hits where it will be), so aim half-way between the two.
  const Vec3 aimPoint = pos + targetVelocity_ * (0.5f * engine::magnitude(toTarget) / kBulletSpeed);
  const Vec3 want = aimPoint - eye;
  const Vec3 have = cam->transform().forward();
  const float yawError = engine::deltaAngle(yawOf(have), yawOf(want));
  const float pitchError = pitchOf(want) - pitchOf(have);
  const float offBy = std::sqrt(yawError * yawError + pitchError * pitchError);

  const bool scoped = game::GameMaster::isZooming;
  turn(rt, yawError, pitchError, scoped, dt);

  switch (phase_) {
    case Phase::Aim:
      if (offBy < kZoomWithin) {
        if (!scoped) press(rt, "ZoomPressed");
        phase_ = Phase::Settle;
        phaseSince_ = now;
      }
      break;
    case Phase::Settle:
      if (now - phaseSince_ >= kSettleSeconds) phase_ = Phase::Fire;
      break;
    case Phase::Fire:
      if (offBy < kFireWithin) {
        press(rt, "FirePressed");
        fireHeld_ = true;
        ++shots_;
        phase_ = Phase::Recover;
        phaseSince_ = now;
      } else if (offBy > 2 * kZoomWithin) {
        phase_ = Phase::Aim;
      }
      break;
    case Phase::Recover:
      if (now - phaseSince_ >= kRecoverSeconds) phase_ = scoped ? Phase::Fire : Phase::Aim;
      break;
  }
}

void registerBotSteps() {
  static std::shared_ptr<HuntBot> bot;
  engine::automation::registerInstantStep("bot", [](const engine::Value& args, auto& ctx) {
    using engine::automation::Result;
    // A plain mode, or {"hunt" | "player": "watch" | "skip"} with the answer to the offer.
    const auto& fields = args.asObject();
    const std::string mode = args.isObject() && args.size() == 1 ? fields.begin()->first : args.asString();
    if (mode == "hunt" || mode == "player") {
      const bool watch = args.isObject() && fields.begin()->second.asString() == "watch";
      bot = std::make_shared<HuntBot>(mode == "player" ? HuntBot::Hand::Mouse : HuntBot::Hand::Axes,
                                      watch ? HuntBot::ExtraTime::Watch : HuntBot::ExtraTime::Skip);
      engine::automation::setFrameHook("bot", [](engine::automation::Context& c) { bot->tick(c.runtime); });
      return Result::done();
    }
    if (mode == "off") {
      if (bot) bot->release(ctx.runtime);
      engine::automation::setFrameHook("bot", nullptr);
      return Result::done();
    }
    return Result::failed("bot is \"hunt\", \"player\" or \"off\"");
  }, [](const engine::Value& args) {
    const bool plain = args.asString() == "hunt" || args.asString() == "player" || args.asString() == "off";
    const auto& fields = args.asObject();
    const bool withAnswer = args.isObject() && args.size() == 1 &&
                            (fields.begin()->first == "hunt" || fields.begin()->first == "player") &&
                            (fields.begin()->second.asString() == "watch" || fields.begin()->second.asString() == "skip");
    if (!plain && !withAnswer)
      throw engine::automation::ScriptError(
          "bot is \"hunt\", \"player\", {\"hunt\": \"watch\" or \"skip\"} or \"off\"");
  });
}

}  // namespace app
