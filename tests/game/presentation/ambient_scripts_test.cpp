// The ambient components that follow the settings or a date: music and sound volumes, the
// classic music switch, the promotion icons from their release day, the one-time menu
// opener and the panel opener.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/media/media.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/presentation/audio_scripts.h"
#include "game/presentation/marketing.h"
#include "game/presentation/presentation_types.h"
#include "game/presentation/ui_helpers.h"
#include "game/state/data_centre.h"

using game::DataCentre;

namespace {

// Each test gets its own runtime, but the settings in DataCentre are static and outlive it, so a
// test sets the values it depends on.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerMediaTypes();
    game::registerPresentationTypes();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  engine::Runtime rt;
};

TEST_F(PresentationTest, MusicFollowsItsSettingEveryFrameSoundOnlyAsItStarts) {
  engine::Entity& music = rt.createEntity("Music");
  auto& musicSource = music.addComponent<engine::AudioSource>();
  music.addComponent<game::BGMUSICScript>();
  engine::Entity& sound = rt.createEntity("Sound");
  auto& soundSource = sound.addComponent<engine::AudioSource>();
  // Set before the script is added, so the script finds 0.4 whenever in its start it reads the
  // setting.
  DataCentre::SOUND = 0.4f;
  sound.addComponent<game::SOUNDScript>();
  frames(1);
  EXPECT_FLOAT_EQ(soundSource.volume(), 0.4f);
  // Both settings change between the same two frames: the music source moves to 0.25 in the next
  // one, while the sound source stays at the 0.4 it started with.
  DataCentre::MUSIC = 0.25f;
  DataCentre::SOUND = 0.9f;
  frames(1);
  EXPECT_FLOAT_EQ(musicSource.volume(), 0.25f);
  EXPECT_FLOAT_EQ(soundSource.volume(), 0.4f) << "a started sound keeps its volume";
}

TEST_F(PresentationTest, TheClassicMusicSwitchKeepsTheSourceOffOnlyAtOne) {
  engine::Entity& e = rt.createEntity("Music");
  auto& source = e.addComponent<engine::AudioSource>();
  source.setClip("music_menu");
  e.addComponent<game::AudioPlaying>();
  struct Case {
    int music;
    bool enabled;
  };
  // The order counts: going from 1 to 0 shows that the source is switched on again, and 2 shows
  // that only the value 1 keeps it off, not every value but zero.
  for (const Case& c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
    engine::runtimePrefs().setInt("Music", c.music);
    frames(1);
    EXPECT_EQ(source.enabled(), c.enabled) << "Music = " << c.music;
    source.setEnabled(true);  // another script starting it changes nothing at 1
    frames(1);
    EXPECT_EQ(source.enabled(), c.enabled) << "Music = " << c.music;
  }
}

TEST_F(PresentationTest, PromotionIconsShowFromTheReleaseDaysMidnight) {
  std::tm day{};
  // The C calendar structure counts years from 1900 and months from 0, so 126 and 5 mean June
  // 2026, while the script below takes the plain 2026 and 6.
  day.tm_year = 2026 - 1900;
  day.tm_mon = 5;
  day.tm_mday = 15;
  // A negative value lets mktime work out whether daylight saving applies, so the result is local
  // midnight whatever the time zone.
  day.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&day);
  struct Case {
    std::time_t now;
    bool shown;
  };
  // One second before, the very second, and a day later: the release moment itself counts as
  // released, and the icons still show the day after.
  for (const Case& c : {Case{midnight - 1, false}, Case{midnight, true}, Case{midnight + 86400, true}}) {
    game::MarketingScript::clock = [&c] { return c.now; };
    engine::Entity& icon = rt.createEntity("Icon");
    icon.setActive(false);
    auto& script = rt.createEntity("Marketing").addComponent<game::MarketingScript>();
    script.Year = 2026;
    script.Month = 6;
    script.Day = 15;
    script.marketingICONS = {&icon};
    frames(1);
    EXPECT_EQ(icon.activeSelf(), c.shown) << c.now - midnight << " s from midnight";
  }
  // The clock is shared by every script of this type, and the last one set refers to a loop
  // variable that no longer exists. It has to be replaced before anything else reads the time.
  game::MarketingScript::clock = [] { return std::time(nullptr); };
}

TEST_F(PresentationTest, TheMenuOpensOnceAndOnlyWhenAuthoredToAndThePanelOpenerSkipsItself) {
  // With 1 the menu opens in the first frame; with 3 it stays hidden.
  for (const int ab : {1, 3}) {
    engine::Entity& menu = rt.createEntity("Menu");
    menu.setActive(false);
    auto& settings = rt.createEntity("Canvas").addComponent<game::MyUICameraSettings>();
    settings.ab = ab;
    settings.mainMenu = &menu;
    frames(1);
    EXPECT_EQ(menu.activeSelf(), ab == 1) << "ab = " << ab;
    // Hidden by hand after the first frame: a component that opened the menu every frame would
    // bring it back within the next two.
    menu.setActive(false);
    frames(2);
    EXPECT_FALSE(menu.activeSelf()) << "once per component lifetime";
  }
  engine::Entity& panel = rt.createEntity("Panel");
  panel.setActive(false);
  auto& opener = rt.createEntity("Opener").addComponent<game::VerticalScrolling>();
  // With the same panel as current and selected item the call leaves it hidden. Once the current
  // item is cleared, the same call shows it, so it was the match that held it back.
  opener.currentitem = &panel;
  opener.selecteditem = &panel;
  opener.OpenPanel();
  EXPECT_FALSE(panel.activeSelf());
  opener.currentitem = nullptr;
  opener.OpenPanel();
  EXPECT_TRUE(panel.activeSelf());
}

}  // namespace
