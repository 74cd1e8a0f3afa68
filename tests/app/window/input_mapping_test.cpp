// The window's controls: which key, mouse button, wheel notch or controller input drives
// which axis, button or HUD handler, checked through SDL events made by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/bindings.h"
#include "app/window/hud_link.h"
#include "app/window/input_mapper.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace app {
namespace {

// A menu panel that can open over the HUD, with the two handlers Escape stands for.
class FakeMenu : public engine::Component {
 public:
  // Handler names in the order they were called; tests clear or compare the whole list, so an
  // extra call fails as surely as a missing one.
  std::vector<std::string> calls;
  void Resume() { calls.push_back("Resume"); }
  void SkipButton() { calls.push_back("SkipButton"); }
  void Home() { calls.push_back("Home"); }
  // Makes the handlers reachable by name, which is how the tests attach them to buttons, as in
  // onClick.add(menu, "Home").
  static void describe(engine::Describe<FakeMenu>& d) {
    d.method("Resume", &FakeMenu::Resume).method("SkipButton", &FakeMenu::SkipButton).method("Home", &FakeMenu::Home);
  }
};

// Stands in for the hunting HUD (a menu panel itself): records the handlers the window calls.
class FakeHud : public FakeMenu {
 public:
  // Hides the base's vector of the same name. The handlers below record here, while the inherited
  // Resume, SkipButton and Home still record in FakeMenu's own list.
  std::vector<std::string> calls;
  void FirePressed() { calls.push_back("FirePressed"); }
  void FireReleased() { calls.push_back("FireReleased"); }
  void ZoomPressed() { calls.push_back("ZoomPressed"); }
  void ReloadingPRessed() { calls.push_back("ReloadingPRessed"); }
  void ReloadingUnpressed() { calls.push_back("ReloadingUnpressed"); }
  void Pause() { calls.push_back("Pause"); }
  static void describe(engine::Describe<FakeHud>& d) {
    // Through this base the HUD also counts as a FakeMenu, the very type HudLink watches for as a
    // covering panel. SetUp expects the HUD to be up all the same, so it must not be taken for a
    // panel over itself.
    d.base<FakeMenu>()
        .method("FirePressed", &FakeHud::FirePressed)
        .method("FireReleased", &FakeHud::FireReleased)
        .method("ZoomPressed", &FakeHud::ZoomPressed)
        .method("ReloadingPRessed", &FakeHud::ReloadingPRessed)
        .method("ReloadingUnpressed", &FakeHud::ReloadingUnpressed)
        .method("Pause", &FakeHud::Pause);
  }
};


SDL_Event keyEvent(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
  // Zeroing the event leaves key.repeat at 0, which marks a fresh press and not an auto-repeat.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}

// The event a source sends when pressed (or released).
SDL_Event eventFor(const Source& s, bool down) {
  SDL_Event e{};
  switch (s.kind) {
    case SourceKind::Key:
      return keyEvent(static_cast<SDL_Scancode>(s.code), down);
    case SourceKind::MouseButton:
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = static_cast<Uint8>(s.code);
      return e;
    case SourceKind::Wheel:
      e.type = SDL_MOUSEWHEEL;
      // A wheel has no release of its own, so letting go is played as a wheel event with no
      // movement. On the way down the code itself is the scroll amount, its sign giving the
      // direction.
      e.wheel.y = down ? s.code : 0;
      return e;
    case SourceKind::PadButton:
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = static_cast<Uint8>(s.code);
      return e;
    case SourceKind::PadTrigger:
      // SDL reports triggers as axes, not buttons: 32767 is fully pulled and 0 is at rest, and the
      // mapper has to turn that into a press and a release.
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.axis = static_cast<Uint8>(s.code);
      e.caxis.value = down ? 32767 : 0;
      return e;
  }
  // Reached only for a kind outside the cases above; the event is then still all zeros.
  return e;
}

// Events go through send or press into the mapper, which answers through the Input service or by
// calling the fake HUD. HudLink keeps its view of the scene between calls, so a test that shows or
// hides something must refresh it before sending the next event.
class InputMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types are registered before use because HudLink is given them by name, as "FakeHud" and
    // "FakeMenu".
    engine::registerType<FakeHud>();
    engine::registerType<FakeMenu>();
    hudEntity = &rt.createEntity("HUD");
    hudComponent = &hudEntity->addComponent<FakeHud>();
    hud.refresh(rt);
    ASSERT_TRUE(hud.up());
  }
  // Passes on the mapper's answer, the window command the event asked for, or kNoCommand.
  unsigned send(const SDL_Event& e) { return mapper.handle(rt, e); }
  void press(const char* name, bool down) {
    const std::optional<Source> s = sourceFromName(name);
    // A failed assertion here leaves just this helper; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(s) << name;
    send(eventFor(*s, down));
  }
  void hideHud() {
    hudEntity->setActive(false);
    hud.refresh(rt);
  }

  // Members are built in the order they are declared, and the later ones need the earlier: the
  // input reference is taken from the runtime, and the mapper is given the HUD link.
  engine::Runtime rt;
  engine::Input& in = rt.service<engine::Input>();
  HudLink hud{"", "FakeHud", "FakeMenu"};
  InputMapper mapper{
      std::vector<Binding>(defaultBindings().begin(), defaultBindings().end()), {}, hud};
  engine::Entity* hudEntity = nullptr;
  FakeHud* hudComponent = nullptr;
};

// One mapper serves all rows, so a release that left something held would show up in a later row
// that shares its axis or button.
TEST_F(InputMappingTest, EachDefaultInputDrivesItsTarget) {
  enum class Kind { Axis, Button, Hud, Cycle, BackKey };
  struct Case {
    const char* input;
    Kind kind;
    const char* target;        // axis, button or HUD handler on press
    float value;               // axis value while held; cycle step
    const char* release = "";  // HUD handler on release
  };
  const Case cases[] = {
      {"W", Kind::Axis, "Vertical", InputMapper::kWalkPush},
      {"Up", Kind::Axis, "Vertical", InputMapper::kWalkPush},
      {"S", Kind::Axis, "Vertical", -InputMapper::kWalkPush},
      {"Down", Kind::Axis, "Vertical", -InputMapper::kWalkPush},
      {"A", Kind::Axis, "Horizontal", -InputMapper::kWalkPush},
      {"Left", Kind::Axis, "Horizontal", -InputMapper::kWalkPush},
      {"D", Kind::Axis, "Horizontal", InputMapper::kWalkPush},
      {"Right", Kind::Axis, "Horizontal", InputMapper::kWalkPush},
      {"Mouse Left", Kind::Hud, "FirePressed", 0, "FireReleased"},
      {"Mouse Right", Kind::Hud, "ZoomPressed", 0},
      {"R", Kind::Hud, "ReloadingPRessed", 0, "ReloadingUnpressed"},
      {"Pad RightTrigger", Kind::Hud, "FirePressed", 0, "FireReleased"},
      {"Pad LeftTrigger", Kind::Hud, "ZoomPressed", 0},
      {"Pad X", Kind::Hud, "ReloadingPRessed", 0, "ReloadingUnpressed"},
      {"C", Kind::Button, "Crouch", 0},
      {"Space", Kind::Button, "Jump", 0},
      {"Left Alt", Kind::Button, "Aim", 0},
      {"Right Alt", Kind::Button, "Aim", 0},
      {"Pad A", Kind::Button, "Jump", 0},
      {"Pad B", Kind::Button, "Crouch", 0},
      {"Pad RightStick", Kind::Button, "Aim", 0},
      {"Q", Kind::Cycle, "CycleWeapons", -1},
      {"E", Kind::Cycle, "CycleWeapons", 1},
      {"Wheel Up", Kind::Cycle, "CycleWeapons", 1},
      {"Wheel Down", Kind::Cycle, "CycleWeapons", -1},
      {"Pad Y", Kind::Cycle, "CycleWeapons", 1},
      {"Pad LeftShoulder", Kind::Cycle, "CycleWeapons", -1},
      {"Escape", Kind::BackKey, "", 0},
      {"Pad Start", Kind::BackKey, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    hudComponent->calls.clear();
    press(c.input, true);
    // Key and stick state reaches the axes when a frame is published, so the check follows a
    // publish and not the event alone.
    mapper.publish(rt, 1.0f / 60);
    switch (c.kind) {
      case Kind::Axis:
        EXPECT_FLOAT_EQ(in.axisRaw(c.target), c.value);
        break;
      case Kind::Button:
        EXPECT_TRUE(in.button(c.target));
        break;
      case Kind::Hud:
        // Comparing the full list demands exactly one call: a press that also fired the release
        // handler, or fired twice, would fail.
        EXPECT_EQ(hudComponent->calls, std::vector<std::string>{c.target});
        break;
      case Kind::Cycle:
        EXPECT_FLOAT_EQ(in.axisRaw(c.target), c.value);
        break;
      case Kind::BackKey:
        EXPECT_TRUE(in.key(engine::kBackKey));
        break;
    }
    hudComponent->calls.clear();
    press(c.input, false);
    mapper.publish(rt, 1.0f / 60);
    switch (c.kind) {
      case Kind::Axis:
      case Kind::Cycle:  // a notch counts in one frame only
        EXPECT_FLOAT_EQ(in.axisRaw(c.target), 0);
        break;
      case Kind::Button:
        EXPECT_FALSE(in.button(c.target));
        break;
      case Kind::Hud:
        // Inputs without a release handler, such as Mouse Right, must call nothing at all when let
        // go.
        EXPECT_EQ(hudComponent->calls,
                  c.release[0] ? std::vector<std::string>{c.release} : std::vector<std::string>{});
        break;
      case Kind::BackKey:
        EXPECT_FALSE(in.key(engine::kBackKey));
        break;
    }
  }
}

// With Left Shift held, W gives 1 in place of kWalkPush, while S stays at -kWalkPush: running
// backwards is not possible.
TEST_F(InputMappingTest, RunMakesOnlyAForwardPushFull) {
  press("Left Shift", true);
  press("W", true);
  mapper.publish(rt, 1.0f / 60);
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 1);
  press("W", false);
  press("S", true);
  mapper.publish(rt, 1.0f / 60);
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), -InputMapper::kWalkPush);
  // Both keys go up so that the second half starts with no push and without the run key.
  press("S", false);
  press("Left Shift", false);

  // Two keys on one direction: letting go of one keeps the push.
  press("W", true);
  // W and Up both push Vertical. The mapper has to track them as separate sources, or the release
  // of W would stop the walk while Up is still down.
  press("Up", true);
  press("W", false);
  mapper.publish(rt, 1.0f / 60);
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), InputMapper::kWalkPush);
}

TEST_F(InputMappingTest, StickPushWinsOverAWeakerKeyboardPush) {
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's vertical stick axis is negative upwards, so a full push away has to come out as Vertical
  // +1.
  stick.caxis.value = -32767;  // pushed away from the player
  send(stick);
  press("S", true);
  mapper.publish(rt, 1.0f / 60);
  // The stick's 1 replaces the -kWalkPush of S; the two are not added together.
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 1);
  stick.caxis.value = 2000;  // inside the dead zone
  send(stick);
  mapper.publish(rt, 1.0f / 60);
  // 2000 of 32767 is about 6 percent, which counts as a centred stick. S has been down all along
  // and now takes effect without a new key event.
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), -InputMapper::kWalkPush);
}

// No button-up or centring event is sent here: the removal alone has to undo the stick, the
// trigger and the button.
TEST_F(InputMappingTest, UnpluggingAPadLetsGoOfWhatItHeld) {
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  stick.caxis.value = -32767;
  send(stick);
  press("Pad RightTrigger", true);
  press("Pad A", true);
  mapper.publish(rt, 1.0f / 60);
  // Drops the FirePressed of the trigger pull, so that the list compared below holds just what the
  // removal caused.
  hudComponent->calls.clear();
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  send(gone);
  mapper.publish(rt, 1.0f / 60);
  EXPECT_EQ(hudComponent->calls, std::vector<std::string>{"FireReleased"});
  EXPECT_FALSE(in.button("Jump"));
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 0);
}

// The first half checks the turn in degrees while the HUD is up, the second the pointer position
// and the left button once it is hidden.
TEST_F(InputMappingTest, MouseLooksWhileHuntingAndPointsOnMenus) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 10;
  motion.motion.yrel = -20;  // away from the player
  // The game turns by axis x gain x frame time; a count is a tenth of a degree at the
  // hip, at any frame rate, and a quarter of that through a 4x scope.
  struct Case {
    float dt, scale;
  } cases[] = {{1.0f / 60, 1}, {1.0f / 144, 1}, {1.0f / 30, 0.25f}};
  // The gains the game is taken to multiply the axes by. The mapper must divide by gain and frame
  // time, so that the product comes out as the wanted angle.
  LookFrame look;
  look.yawGain = 135;
  look.pitchGain = 90;
  for (const Case& c : cases) {
    look.scale = c.scale;
    // Two motions in one frame add up: 2 x 10 counts x 0.1 degree = 2 degrees of yaw, and 2 x 20 x
    // 0.1 = 4 of pitch. At 1/60 s the yaw axis is then 2 / (135 / 60), about 0.89; at 1/144 s it
    // is about 2.13, for the same turn. A scale of 0.25 brings the yaw down to 0.5 degrees.
    send(motion);
    send(motion);
    mapper.publish(rt, c.dt, look);
    EXPECT_FLOAT_EQ(in.axis("Mouse X") * look.yawGain * c.dt, 2.0f * c.scale) << c.dt;
    EXPECT_FLOAT_EQ(in.axis("Mouse Y") * look.pitchGain * c.dt, 4.0f * c.scale) << c.dt;
  }
  look.scale = 1;
  mapper.publish(rt, 1.0f / 60, look);  // still mouse: no motion this frame
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);
  mapper.publish(rt, 1.0f / 60, {});  // no look components: no turn at all
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);

  // Sensitivity 2 with the vertical axis inverted, and no bindings, as looking needs none. One
  // motion gives 10 x 0.1 x 2 = 2 degrees of yaw, and the pitch of 20 x 0.1 x 2 = 4 changes sign.
  InputMapper inverted{{}, {2.0f, true}, hud};
  inverted.handle(rt, motion);
  inverted.publish(rt, 1.0f / 60, look);
  EXPECT_FLOAT_EQ(in.axis("Mouse X") * look.yawGain / 60, 2.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y") * look.pitchGain / 60, -4.0f);

  // On a menu the mouse is the UI pointer: no look, the left button presses.
  hideHud();
  EXPECT_FALSE(mapper.wantsRelativeMouse(rt));
  mapper.setView({200, 100, 400, 200});  // a high-density screen: 2 pixels per point
  motion.motion.x = 50;
  motion.motion.y = 25;
  send(motion);
  mapper.publish(rt, 1.0f / 60);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);
  // The point (50, 25) doubles to pixel (100, 50), and with 200 pixels of height counted from the
  // bottom, y becomes 200 - 50 = 150.
  EXPECT_EQ(in.pointerPosition(), engine::Vec2(100, 150));  // origin bottom-left
  hudComponent->calls.clear();
  // The same button that fires during the hunt now holds the pointer, and FirePressed must not be
  // called as well.
  press("Mouse Left", true);
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_TRUE(hudComponent->calls.empty());
  press("Mouse Left", false);
  EXPECT_FALSE(in.pointerHeld());
}

TEST_F(InputMappingTest, APanelOverTheHudFreesTheMouse) {
  engine::Entity& panel = rt.createEntity("PausePanel");
  panel.addComponent<FakeMenu>();
  panel.setActive(false);
  hud.refresh(rt);
  // An inactive panel does not count: the mouse is still captured although a FakeMenu exists in
  // the scene.
  EXPECT_TRUE(mapper.wantsRelativeMouse(rt));
  panel.setActive(true);  // opened as a sub-menu: the HUD stays active beneath it
  hud.refresh(rt);
  EXPECT_FALSE(hud.up());
  EXPECT_FALSE(mapper.wantsRelativeMouse(rt));
  press("Mouse Left", true);
  EXPECT_TRUE(in.pointerHeld());
  // Key actions meant for the HUD are dropped while it is covered, even though its entity is still
  // active.
  press("R", true);
  EXPECT_TRUE(hudComponent->calls.empty());
}

// Escape looks for a button that calls Resume or SkipButton and clicks it. Home would leave the
// hunt, so a panel offering just that is left alone.
TEST_F(InputMappingTest, EscapeOnAPanelOverTheHudResumesOrDeclines) {
  engine::Entity& canvas = rt.createEntity("Canvas");
  canvas.addComponent<engine::Canvas>();
  struct Case {
    const char* method;
    bool hudShown;  // a sub-menu over it, or switched away from
    bool pressed;
  } cases[] = {{"Resume", true, true},      {"Resume", false, true}, {"SkipButton", false, true},
               {"Home", false, false}};
  for (const Case& c : cases) {
    engine::Entity& panel = rt.createEntity(std::string("Panel") + c.method, &canvas.transform());
    panel.addComponent<engine::UiRect>();
    auto& menu = panel.addComponent<FakeMenu>();
    engine::Entity& button = rt.createEntity("Button", &panel.transform());
    button.addComponent<engine::UiRect>();
    // The handler is attached by name, and that name is the one thing that differs between the
    // panels.
    button.addComponent<engine::Button>().onClick.add(menu, c.method);
    hudEntity->setActive(c.hudShown);
    hud.refresh(rt);
    // The HUD must count as down in both situations, covered by the panel or inactive itself;
    // otherwise Escape would go the way of the pause button.
    ASSERT_FALSE(hud.up());
    press("Escape", true);
    press("Escape", false);
    // The count is taken after the key has gone up again, so a second click on release would fail
    // too.
    EXPECT_EQ(menu.calls.size(), c.pressed ? 1u : 0u) << c.method << " hud " << c.hudShown;
    EXPECT_TRUE(hudComponent->calls.empty()) << "no pause under a panel";
    // Removed at once, not at the end of a frame, so the next row cannot find this panel's button.
    rt.destroyImmediate(panel);
  }
}

TEST_F(InputMappingTest, AReleaseFollowsItsPress) {
  // A menu click held while the HUD opens must still let go of the pointer.
  hideHud();
  // With the HUD hidden this press goes to the pointer. The mapper has to remember that, because
  // by the time of the release the same button stands for firing.
  press("Mouse Left", true);
  hudEntity->setActive(true);
  hud.refresh(rt);
  press("Mouse Left", false);
  EXPECT_FALSE(in.pointerHeld());
  // The release must not reach the HUD either: a FireReleased without its FirePressed would be
  // recorded here.
  EXPECT_TRUE(hudComponent->calls.empty());
  // And a shot held while the HUD closes is released at the HUD, not the pointer.
  press("Mouse Left", true);
  EXPECT_EQ(hudComponent->calls, std::vector<std::string>{"FirePressed"});
  press("Mouse Left", false);
  EXPECT_EQ(hudComponent->calls, (std::vector<std::string>{"FirePressed", "FireReleased"}));
}

// Window commands are returned to the caller of handle and not carried out, so the test needs no
// window.
TEST_F(InputMappingTest, WindowCommandsAndAltEnter) {
  EXPECT_EQ(send(keyEvent(SDL_SCANCODE_F11, true)), kToggleFullscreen);
  EXPECT_EQ(send(keyEvent(SDL_SCANCODE_F12, true)), kTakeScreenshot);
  EXPECT_EQ(send(keyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT)), kToggleFullscreen);
  EXPECT_FALSE(in.key(engine::Key::Return));  // the game does not see the chord's Return
  // Without Alt the same key is no command and goes through to the game.
  EXPECT_EQ(send(keyEvent(SDL_SCANCODE_RETURN, true)), kNoCommand);
  EXPECT_TRUE(in.key(engine::Key::Return));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(send(quit), kQuit);
}

// SDL marks the key-downs of a held key with a non-zero repeat field. Three events arrive here,
// and the reload handler may run just once.
TEST_F(InputMappingTest, RepeatedKeyDownsAreNotNewPresses) {
  SDL_Event down = keyEvent(SDL_SCANCODE_R, true);
  send(down);
  down.key.repeat = 1;
  send(down);
  send(down);
  EXPECT_EQ(hudComponent->calls, std::vector<std::string>{"ReloadingPRessed"});
}

// Pausing goes through the on-screen button and its click handler, so Pause appears in the HUD's
// list although the mapper was given no binding for it by name.
TEST_F(InputMappingTest, BackWhileHuntingPressesThePauseButton) {
  engine::Entity& canvas = rt.createEntity("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::Entity& pause = rt.createEntity("PauseButton", &canvas.transform());
  pause.addComponent<engine::UiRect>();
  pause.addComponent<engine::Button>().onClick.add(*hudComponent, "Pause");
  EXPECT_EQ(hud.findPauseButton(rt), pause.getComponent<engine::Button>());

  press("Escape", true);
  EXPECT_EQ(hudComponent->calls, std::vector<std::string>{"Pause"});
  press("Escape", false);

  // A configured path wins; a button that cannot be pressed is passed over.
  engine::Entity& other = rt.createEntity("Other", &canvas.transform());
  other.addComponent<engine::UiRect>();
  other.addComponent<engine::Button>();
  // This link was never refreshed, so it knows of no HUD and finds nothing, although the entity at
  // its path exists.
  EXPECT_EQ(HudLink("Canvas/Other", "FakeHud").findPauseButton(rt), nullptr);  // no HUD yet
  HudLink byPath("Canvas/Other", "FakeHud");
  byPath.refresh(rt);
  // Both buttons could be pressed at this point, so the result shows that the path goes first.
  EXPECT_EQ(byPath.findPauseButton(rt), other.getComponent<engine::Button>());
  other.getComponent<engine::Button>()->interactable = false;
  // With the configured button disabled, the search falls back to the one that calls Pause.
  EXPECT_EQ(byPath.findPauseButton(rt), pause.getComponent<engine::Button>());

  // Off the hunt the back key is only the back key.
  hideHud();
  hudComponent->calls.clear();
  press("Escape", true);
  // The pause button still exists and is enabled, yet the hidden HUD keeps Escape from clicking
  // it.
  EXPECT_TRUE(in.key(engine::kBackKey));
  EXPECT_TRUE(hudComponent->calls.empty());
}

TEST_F(InputMappingTest, ReleaseAllLetsGoOfEverythingHeld) {
  press("Mouse Left", true);
  press("R", true);
  press("Space", true);
  press("W", true);
  mapper.publish(rt, 1.0f / 60);
  hudComponent->calls.clear();
  // Stands for the window losing focus: two HUD actions, a button and an axis are down, and no
  // release event has arrived for them.
  mapper.releaseAll(rt);
  mapper.publish(rt, 1.0f / 60);
  // The two handlers with a release run once each, in the order of their presses.
  EXPECT_EQ(hudComponent->calls, (std::vector<std::string>{"FireReleased", "ReloadingUnpressed"}));
  EXPECT_FALSE(in.button("Jump"));
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 0);
  // Keys let go by the focus loss do not release twice when their real release arrives.
  hudComponent->calls.clear();
  press("R", false);
  EXPECT_TRUE(hudComponent->calls.empty());
}

TEST_F(InputMappingTest, FingersAreTouchesAndTheFirstIsThePointer) {
  mapper.setView({200, 100, 200, 100});
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 3;
  // SDL gives finger positions as fractions of the window from its top left. In this view of 200
  // by 100, x is 0.25 x 200 = 50 and y, counted from the bottom, is 100 - 25 = 75.
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.25f;
  send(f);
  f.tfinger.fingerId = 4;
  f.tfinger.x = 0.75f;
  send(f);
  // The frame is stepped before the touch list is read.
  rt.step(1.0 / 60);
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(in.touches()[0].position, engine::Vec2(50, 75));
  // The second finger came down at x = 150, but the pointer stays with the first.
  EXPECT_EQ(in.pointerPosition(), engine::Vec2(50, 75));
  EXPECT_TRUE(in.pointerHeld());
  f.type = SDL_FINGERUP;  // the second finger lifts: the pointer stays held
  // The event still carries finger id 4 from above, which makes this the second finger.
  send(f);
  EXPECT_TRUE(in.pointerHeld());
  f.tfinger.fingerId = 3;
  send(f);
  EXPECT_FALSE(in.pointerHeld());
}

TEST(BindingsTest, SettingsRebindActionsAndFreeTheirNewInputs) {
  std::vector<std::string> problems;
  // The rows cover four situations: a valid list, a list with one bad name, an unknown action and
  // an empty list.
  const std::vector<Binding> table = resolveBindings(
      {{"Jump", {"J", "E"}}, {"Crouch", {"K", "Nope"}}, {"Dance", {"L"}}, {"Aim", {}}}, problems);
  // Gathers every action bound to an input, so one left with two actions would show. The name is
  // dereferenced unchecked and therefore has to be a valid one.
  auto actionsOf = [&](const char* name) {
    std::vector<Action> out;
    for (const Binding& b : table)
      if (b.source == *sourceFromName(name)) out.push_back(b.action);
    return out;
  };
  EXPECT_EQ(actionsOf("J"), std::vector<Action>{Action::Jump});
  EXPECT_EQ(actionsOf("E"), std::vector<Action>{Action::Jump});  // taken from NextWeapon
  EXPECT_TRUE(actionsOf("Space").empty());                       // Jump's defaults are gone
  EXPECT_TRUE(actionsOf("Pad A").empty());
  // NextWeapon loses E to Jump but keeps its other inputs; taking one input does not reset the
  // action it came from.
  EXPECT_EQ(actionsOf("Wheel Up"), std::vector<Action>{Action::NextWeapon});
  // A slip in a list leaves that action as it was.
  EXPECT_EQ(actionsOf("C"), std::vector<Action>{Action::Crouch});
  // K is a valid name, but it stood beside "Nope" in the same list, and the list is refused as a
  // whole.
  EXPECT_TRUE(actionsOf("K").empty());
  // An empty list unbinds.
  EXPECT_TRUE(actionsOf("Left Alt").empty());
  // The valid rows add nothing here, and neither does taking E away from NextWeapon.
  EXPECT_EQ(problems, (std::vector<std::string>{"unknown input \"Nope\" for Crouch",
                                                "unknown action \"Dance\""}));
}

// The names must survive a round trip, since settings files store inputs by name.
TEST(BindingsTest, EverySourceNameReadsBack) {
  for (const Binding& b : defaultBindings()) {
    const std::string name = sourceName(b.source);
    SCOPED_TRACE(name);
    ASSERT_TRUE(sourceFromName(name));
    EXPECT_EQ(*sourceFromName(name), b.source);
  }
  // Letter case does not matter when a name is read.
  EXPECT_EQ(sourceFromName("left shift"), sourceFromName("Left Shift"));
  EXPECT_FALSE(sourceFromName("Mouse Sideways"));
}

}  // namespace
}  // namespace app
