// The player's health: damage with its pain sound and view kick, and the HUD readout.
#include <fmt/format.h>

#include <utility>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hunt/player/player_controller.h"

namespace game {
namespace {

constexpr float kPainFlashFade = 0.5f;  // seconds for the flash to reach its new opacity

}  // namespace

void playercontroller::Damage(float damage) {
  if (engine::Transform* pivot = recoilCamera.get())
    runtime().sendMessage(pivot->entity(), "dorecoil", damage / 3);

  engine::AudioSource* steps = myAudioSource.get();
  engine::AudioSource* voice = myAudioSource2.get();
  // With fewer than two pain sounds there is no clip to rotate in: none plays, and the
  // damage still counts.
  const int count = static_cast<int>(hurtsounds.size());
  if ((!steps || !steps->isPlaying()) && hitpoints >= 0 && count >= 2 && voice) {
    const int i = engine::random().range(1, count);  // 1 .. count − 1
    const std::size_t pick = static_cast<std::size_t>(i);
    voice->setClip(hurtsounds[pick]);
    voice->setPitch(0.9f + 0.1f * engine::random().value());
    voice->play();
    // The clip just played goes to the front, so the same pain never plays twice running.
    std::swap(hurtsounds[0], hurtsounds[pick]);
  }
  hitpoints -= damage;
}

void playercontroller::showHealth(float dt) {
  if (engine::Text* text = healthtext.get()) {
    char buffer[16];
    const auto end =
        fmt::format_to_n(buffer, sizeof buffer, "{}", engine::roundToEven(hitpoints / 10));
    text->setText(std::string_view(buffer, end.size < sizeof buffer ? end.size : sizeof buffer));
  }
  if (engine::Image* flash = painflashtexture.get()) {
    // Each frame restarts a 0.5 s fade toward the opacity of the missing health.
    const float target = engine::clamp01(1 - hitpoints / maxhitpoints);
    const float t = kPainFlashFade > 0 ? engine::clamp01(dt / kPainFlashFade) : 1.0f;
    flash->colour.a = engine::lerp(flash->colour.a, target, t);
  }
}

}  // namespace game
