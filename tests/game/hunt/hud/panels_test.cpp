// HUD and result panels: delayed switches in game time, the extra-time offer and its
// decline, completion rewards and tiers, leaving the level, pause and resume.
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/framework/loading_script.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/hud/free_time_controller.h"
#include "game/hunt/hud/hud_menu_controller.h"
#include "game/hunt/hud/level_complete_controller.h"
#include "game/hunt/hud/level_fail_controller.h"
#include "game/hunt/hud/pause_menu_controller.h"
#include "game/hunt/player/camera_rotate.h"
#include "game/hunt/player/player_rotate.h"
#include "game/state/data_centre.h"

using game::DataCentre;
using game::GameMaster;
using game::LoadingScript;
using namespace hunttest;

namespace {

// The helpers go through byPath, which throws on a wrong path, so a renamed panel ends the test
// with its path in the message.
class PanelTest : public HuntTest {
 protected:
  GameMaster& director() { return *byPath("Director").getComponent<GameMaster>(); }
  game::HUDMenuController& hud() { return *byPath("Canvas/HUD").getComponent<game::HUDMenuController>(); }
  bool shown(const char* panel) { return byPath(std::string("Canvas/") + panel).activeSelf(); }
  std::string label(const char* path) { return byPath(path).getComponent<engine::Text>()->text(); }
  void killAll() {
    // Every name starts with the empty prefix, so this takes each live entity tagged Animal. The
    // loop runs over a list of its own, so destroying them does not disturb the lookup.
    for (engine::Entity* t : targetsNamed("")) rt.destroy(*t);
  }
};

TEST_F(PanelTest, LevelCompletePanelOpensTwoGameSecondsAfterTheLastKill) {
  DataCentre::ModeID = 1;
  loadLevel();
  killAll();
  frames(2);
  EXPECT_TRUE(logged("level complete panel"));
  EXPECT_EQ(LoadingScript::Loading_Index, 1);
  // The two frames above plus 1.8 s come to about 1.83 s, just short of the 2 s delay; the next
  // 0.3 s bring it to about 2.13 s, just past it.
  run(1.8);
  EXPECT_FALSE(shown("LevelComplete"));
  EXPECT_TRUE(shown("HUD")) << "the hunt goes on meanwhile";
  run(0.3);
  EXPECT_TRUE(shown("LevelComplete"));
  EXPECT_FALSE(shown("HUD"));
}

TEST_F(PanelTest, DelayedSwitchesWaitWhileTimeIsStopped) {
  DataCentre::ModeID = 1;
  loadLevel();
  hud().OnLevelFailed();
  EXPECT_TRUE(logged("level fail"));
  EXPECT_EQ(LoadingScript::Loading_Index, 3);
  // run() counts real time, so it still ends with the time scale at zero: five real seconds pass
  // while game time, which the delay is measured in, stands still.
  rt.setTimeScale(0);
  run(5);
  EXPECT_FALSE(shown("LevelFailed"));
  rt.setTimeScale(1);
  run(0.35);
  EXPECT_TRUE(shown("LevelFailed"));
  EXPECT_EQ(DataCentre::Coins, 1000) << "failing pays nothing";
}

// An animal that escapes fails the level with the clock still running: when it runs out
// no extra time is offered for the lost level, and no routine is asked of the hidden HUD.
TEST_F(PanelTest, AFailedLevelOffersNoExtraTimeWhenItsClockRunsOut) {
  DataCentre::ModeID = 1;
  loadLevel();
  hud().OnLevelFailed();
  run(0.35);
  ASSERT_TRUE(shown("LevelFailed"));
  // The mark is taken once the fail panel is up, so the searches below cover what the expiring
  // clock logs and not the lines from loading or failing.
  const std::size_t mark = engine::log::lineCount();
  director().currentGameTime = 0.2f;
  frames(3);
  EXPECT_FALSE(engine::log::containsSince(mark, "Time Video Panel"));
  EXPECT_FALSE(engine::log::containsSince(mark, "not started"));
  EXPECT_TRUE(shown("LevelFailed"));
  EXPECT_FALSE(shown("FreeTime"));
}

TEST_F(PanelTest, DecliningExtraTimeFailsTheLevelWithTimeStoppedAndNothingPaid) {
  DataCentre::ModeID = 1;
  loadLevel();
  // Three frames advance the clock by 0.05 s, less than the 0.2 s left, so the offer is expected
  // before a countdown in seconds would reach zero.
  director().currentGameTime = 0.2f;
  frames(3);
  EXPECT_TRUE(logged("watch video"));
  ASSERT_TRUE(shown("FreeTime"));
  EXPECT_EQ(rt.clock().timeScale, 0.0f);

  // The offer has stopped game time, so the switch to the fail panel has to finish without it: the
  // two frames below advance real time alone. The switch made by OnLevelFailed waits for game time
  // instead.
  byPath("Canvas/FreeTime").getComponent<game::FreeTimeController>()->SkipButton();
  frames(2);
  EXPECT_TRUE(shown("LevelFailed"));
  EXPECT_FALSE(shown("FreeTime"));
  EXPECT_FALSE(shown("HUD"));
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  EXPECT_EQ(director().currentGameTime, 0.0f);
  EXPECT_EQ(DataCentre::Coins, 1000);
  EXPECT_EQ(DataCentre::CurrentLevel, 0);
}

TEST_F(PanelTest, WatchingTheExtraTimeVideoAsksForARewardedVideo) {
  DataCentre::ModeID = 1;
  loadLevel();
  byPath("Canvas/FreeTime").setActive(true);
  byPath("Canvas/FreeTime").getComponent<game::FreeTimeController>()->WatchVideo();
  EXPECT_EQ(ads.calls.back(), "ExecuteSequence_Rewarded(0)");
  // The level scene has no RewardManager, so the reward type shows up in this log line, while the
  // ad call still reaches the recording facade.
  EXPECT_TRUE(logged("RewardManager missing: RewardType = 5"));
  frames(5);
  EXPECT_TRUE(shown("FreeTime")) << "stays open until a reward arrives";
}

// Level completion: what is paid, which tiers are set and where the level indexes go.
struct Completion {
  const char* name;
  int mode, level, levelAnimal, birdTier, animalTier;
  // Expected results after one frame. paid is the gain over the starting 1000 coins and follows
  // level even in mode 2: AnimalTierOnlyAt9 has level 1 and levelAnimal 9 and pays 160, not 330.
  int paid, levelAfter, levelAnimalAfter, birdTierAfter, animalTierAfter;
  // True when completing the level asks for a review: the scene holds no Review, so the request
  // shows up as a "Review missing" line.
  bool review;
};

class Completions : public PanelTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(Completions, PayAdvanceSetTiersAndSave) {
  const Completion& c = GetParam();
  DataCentre::ModeID = 0;  // no targets: the panel is opened by hand below
  loadLevel();
  // The mode is changed after loading, so the director started without targets while the panel,
  // once opened, sees the mode of the row.
  DataCentre::ModeID = c.mode;
  DataCentre::CurrentLevel = c.level;
  DataCentre::CurrentLevelAnimal = c.levelAnimal;
  DataCentre::PlayerLvlbrd = c.birdTier;
  DataCentre::PlayerLvl = c.animalTier;
  byPath("Canvas/LevelComplete").setActive(true);
  frames(1);

  EXPECT_EQ(DataCentre::Coins, 1000 + c.paid);
  EXPECT_EQ(DataCentre::CurrentLevel, c.levelAfter);
  EXPECT_EQ(DataCentre::CurrentLevelAnimal, c.levelAnimalAfter);
  EXPECT_EQ(DataCentre::PlayerLvlbrd, c.birdTierAfter);
  EXPECT_EQ(DataCentre::PlayerLvl, c.animalTierAfter);
  EXPECT_EQ(logged("Review missing"), c.review);
  EXPECT_EQ(label("Canvas/LevelComplete/Total"), std::to_string(c.paid));
  EXPECT_EQ(label("Canvas/LevelComplete/Coins"), std::to_string(1000 + c.paid));

  // Everything was saved: clobbering memory and loading brings it back.
  DataCentre::Coins = DataCentre::CurrentLevel = DataCentre::PlayerLvlbrd = -1;
  // No row expects -1, so the values compared below can only have come from the store.
  DataCentre::Load();
  EXPECT_EQ(DataCentre::Coins, 1000 + c.paid);
  EXPECT_EQ(DataCentre::CurrentLevel, c.levelAfter);
  EXPECT_EQ(DataCentre::PlayerLvlbrd, c.birdTierAfter);
}

// Both level indexes advance together in modes 1 and 2; mode 0 pays without advancing. A tier is
// set from the finished level, not merely raised: ReplayLevel3AtTier5 goes from 5 to 2. Levels 10
// and 12 leave the tiers as they were, and the rows with level 9 or higher pay 330.
INSTANTIATE_TEST_SUITE_P(
    Table, Completions,
    ::testing::Values(
        Completion{"FirstLevel", 1, 0, 0, 1, 1, 130, 1, 1, 1, 1, false},
        Completion{"BirdLevel3", 1, 3, 5, 1, 1, 320, 4, 6, 2, 1, true},
        Completion{"ReplayLevel3AtTier5", 1, 3, 3, 5, 5, 320, 4, 4, 2, 2, true},
        Completion{"AnimalLevel6", 2, 6, 6, 2, 2, 290, 7, 7, 3, 3, true},
        Completion{"AnimalTierOnlyAt9", 2, 1, 9, 1, 1, 160, 2, 10, 1, 4, false},
        Completion{"Level23BothReview", 1, 23, 23, 7, 7, 330, 24, 24, 8, 8, true},
        Completion{"Level12PaysTheLastEntry", 1, 12, 12, 5, 5, 330, 13, 13, 5, 5, false},
        Completion{"Level10PaysTheLastEntry", 1, 10, 10, 4, 4, 330, 11, 11, 4, 4, false},
        Completion{"Level9", 1, 9, 9, 3, 3, 330, 10, 10, 4, 4, false},
        Completion{"NoModeDoesNotAdvance", 0, 2, 2, 1, 1, 170, 2, 2, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, CompletionPlacesItsAds) {
  DataCentre::ModeID = 0;
  loadLevel();
  ads.due = true;
  // Loading the level makes ad calls of its own, so the list is emptied to leave just the panel's
  // calls for comparison.
  ads.calls.clear();
  byPath("Canvas/LevelComplete").setActive(true);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBanner02", "HideAdmobBannerRectangle",
                                                 "ExecuteSequence_Interstitial(0)"}));
  // The banner call must fall between 0.65 s and about 0.75 s after opening; the last stretch runs
  // with game time stopped.
  run(0.65);
  EXPECT_EQ(ads.calls.size(), 3u);
  rt.setTimeScale(0);  // the banner delay is real time
  run(0.1);
  EXPECT_EQ(ads.calls.back(), "ShowBanner");
}

// Leaving the level: which scene is asked for and which level index it will play.
struct Leave {
  const char* name;
  const char* panel;
  const char* button;
  // Opening LevelComplete moves the index from 0 to 1 before the button is pressed; the fail and
  // pause panels leave it at 0.
  int levelAfter;
  const char* scene;  // text of the load the menu manager is asked for
};

class Leaving : public PanelTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(Leaving, LeavesThroughTheMenuManager) {
  const Leave& l = GetParam();
  DataCentre::ModeID = 0;
  loadLevel();
  // Mode 0 kept the director from spawning targets. Mode 1 has to be in place before the panel
  // opens, as completion does not advance the level in mode 0.
  DataCentre::ModeID = 1;
  DataCentre::EnvID = 2;
  // Starts from a nonzero index, so the 0 expected below shows that the button reset it.
  LoadingScript::Loading_Index = 3;
  engine::Entity& panel = byPath(std::string("Canvas/") + l.panel);
  panel.setActive(true);
  frames(1);
  // levelScene gives each of these panels its controller as the last component. One added after it
  // there would receive the call instead.
  engine::Component* c = panel.components().back().get();
  ASSERT_TRUE(rt.callMethod(*c, l.button));
  EXPECT_EQ(LoadingScript::Loading_Index, 0);
  EXPECT_EQ(DataCentre::CurrentLevel, l.levelAfter);
  frames(3);
  EXPECT_TRUE(logged(l.scene)) << l.scene;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leaving,
    ::testing::Values(Leave{"CompleteRestart", "LevelComplete", "Restart", 1, "ForestEnv02"},
                      Leave{"CompleteNext", "LevelComplete", "NextButton", 1, "Current Level Value : 1"},
                      Leave{"CompleteHome", "LevelComplete", "Home", 1, "MainMenu"},
                      Leave{"CompleteBirdSelection", "LevelComplete", "BirdSelection", 1, "MainMenu"},
                      Leave{"FailRestart", "LevelFailed", "Restart", 0, "ForestEnv02"},
                      Leave{"FailHome", "LevelFailed", "Home", 0, "MainMenu"},
                      Leave{"PauseRestart", "Pause", "Restart", 0, "ForestEnv02"},
                      Leave{"PauseHome", "Pause", "Home", 0, "MainMenu"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, BirdSelectionDisablesTheSelectionBackButton) {
  DataCentre::ModeID = 0;
  loadLevel();
  byPath("Canvas/LevelComplete").setActive(true);
  byPath("Canvas/LevelComplete").getComponent<game::LevelCompleteController>()->BirdSelection();
  EXPECT_TRUE(DataCentre::backButtonDisable);
}

TEST_F(PanelTest, PauseStopsTheAimAndResumeBringsItBackAfterEightTenths) {
  DataCentre::ModeID = 1;
  loadLevel();
  // The level scene's player carries no look components, so both are added here, and the frame
  // that follows lets the HUD find them.
  auto& yaw = byPath("Player").addComponent<game::playerrotate>();
  auto& pitch = byPath("Player").addComponent<game::camerarotate>();
  frames(1);
  EXPECT_EQ(hud().player_rotate.get(), &yaw) << "looked up by type";
  EXPECT_EQ(hud().camera_rotate.get(), &pitch);

  hud().Pause();
  EXPECT_EQ(LoadingScript::Loading_Index, 2);
  EXPECT_FALSE(yaw.enabled());
  EXPECT_FALSE(pitch.enabled());
  hud().SwitchNextMenu(byPath("Canvas/Pause").getComponent<game::PauseMenuController>());
  frames(2);
  ASSERT_TRUE(shown("Pause"));
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  const float left = director().currentGameTime;
  run(3);
  EXPECT_EQ(director().currentGameTime, left) << "the countdown stops while paused";

  byPath("Canvas/Pause").getComponent<game::PauseMenuController>()->Resume();
  byPath("Canvas/Pause").getComponent<game::PauseMenuController>()->SwitchPreviousMenu();
  hud().Resume();
  EXPECT_EQ(rt.clock().timeScale, 1.0f);
  // 0.75 s is just short of the 0.8 s delay and the next 0.1 s passes it, which pins the moment
  // the aim returns.
  run(0.75);
  EXPECT_FALSE(yaw.enabled());
  run(0.1);
  EXPECT_TRUE(yaw.enabled());
  EXPECT_TRUE(pitch.enabled());
  EXPECT_TRUE(shown("HUD"));
}

TEST_F(PanelTest, HudInputButtonsDriveTheDirectorsFlags) {
  DataCentre::ModeID = 1;
  loadLevel();
  hud().FirePressed();
  hud().ReloadingPRessed();
  hud().ZoomPressed();
  EXPECT_TRUE(GameMaster::isFiring && GameMaster::isReloading && GameMaster::isZooming);
  // Zoom is a toggle, so a second press clears it, while fire and reload end with release calls of
  // their own.
  hud().ZoomPressed();
  hud().FireReleased();
  hud().ReloadingUnpressed();
  EXPECT_FALSE(GameMaster::isFiring || GameMaster::isReloading || GameMaster::isZooming);
}

TEST_F(PanelTest, HudInputButtonsDoNothingWithoutADirector) {
  DataCentre::ModeID = 1;
  loadLevel();
  rt.destroy(byPath("Director"));
  // Lets the destruction take effect. The flags are static members of GameMaster, so they can
  // still be read with the director gone.
  frames(1);
  hud().FirePressed();
  hud().ZoomPressed();
  hud().ReloadingPRessed();
  EXPECT_FALSE(GameMaster::isFiring || GameMaster::isZooming || GameMaster::isReloading);
}

TEST_F(PanelTest, ResultPanelsShowCoinsAndScoreEveryFrame) {
  DataCentre::ModeID = 0;
  loadLevel();
  byPath("Canvas/LevelComplete").setActive(true);
  frames(1);
  // Changed after the panel's first frame, so 42 appears only if the label is written again later.
  DataCentre::BirdHunted = 42;
  frames(1);
  EXPECT_EQ(label("Canvas/LevelComplete/Score"), "42");
}

TEST_F(PanelTest, PanelsWithoutAnAdKitLogTheMissingFacade) {
  // Must precede loadLevel, because the calls checked below are made while the level starts. It
  // replaces the recording facade that SetUp installed.
  game::ads::setFacadeLookup({});
  DataCentre::ModeID = 1;
  loadLevel();
  EXPECT_TRUE(logged("AdManager missing: ShowBanner02"));
  EXPECT_TRUE(logged("AdManager missing: ShowAdsForTimeCheck"));
}

}  // namespace
