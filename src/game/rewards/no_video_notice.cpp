/*
 * Puts itself into the ad facade's single static callback slot while enabled, and on a report
 * shows a panel that a routine hides again.
 */
#include "game/rewards/no_video_notice.h"

#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"

namespace game {

void NoVideoNotice::describe(engine::Describe<NoVideoNotice>& d) {
  d.field("noticePanel", &NoVideoNotice::noticePanel)
      .field("noticeText", &NoVideoNotice::noticeText)
      .field("message", &NoVideoNotice::message)
      .field("seconds", &NoVideoNotice::seconds)
      .method("Show", &NoVideoNotice::Show);
}

void NoVideoNotice::onEnable() {
  // The callback sits in a static slot, so it captures a Ref and checks it on each call instead of
  // relying on this.
  engine::Ref<NoVideoNotice> self(this);
  Zevrin::AdManager::OnRewardedAdNotAvailable = [self] {
    if (NoVideoNotice* n = self.get()) n->Show();
  };
  if (engine::Entity* panel = noticePanel.get()) panel->setActive(false);
}

void NoVideoNotice::onDisable() {
  Zevrin::AdManager::OnRewardedAdNotAvailable = nullptr;
}

void NoVideoNotice::Show() {
  if (engine::Text* t = noticeText.get()) t->setText(message);
  if (engine::Entity* panel = noticePanel.get()) panel->setActive(true);
  // A repeat restarts the wait: shown at 0 and again at 1.5 seconds, the panel hides at 3.5, not
  // 2.
  stopRoutine(hiding_);
  hiding_ = startRoutine(hideLater());
}

engine::Routine NoVideoNotice::hideLater() {
  co_await engine::waitRealtime(seconds);
  if (engine::Entity* panel = noticePanel.get()) panel->setActive(false);
}

}  // namespace game
