// Focus changes of the window reach the engine as application pause and focus
// notifications, let go of held input, and press the hunting HUD's pause button. Events
// are pushed into SDL's queue of an off-screen window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/window/game_window.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace app {
namespace focus_test {

// The callbacks below append a word here as they run, so one vector shows both which notifications
// arrived and in what order. It is global and outlives a test, which is why open() clears it.
std::vector<std::string> gNotes;

// Named as the game's HUD type, which this test does not link.
class HUDMenuController : public engine::Component {
 public:
  void Pause() { gNotes.push_back("HUD Pause"); }
  // The button in open() is bound to its target by the string "Pause", so the method has to be
  // registered under exactly that name.
  static void describe(engine::Describe<HUDMenuController>& d) {
    d.method("Pause", &HUDMenuController::Pause);
  }
};

class Listener : public engine::Component {
 public:
  void onAppPause(bool paused) override { gNotes.push_back(paused ? "paused" : "resumed"); }
  void onAppFocus(bool focused) override { gNotes.push_back(focused ? "focused" : "unfocused"); }
};

// SDL_Event is a union, so only the member that belongs to the type is filled in; the rest stays
// zero. The event just waits in SDL's queue until frame() pumps it.
void push(Uint32 type, Uint8 windowEvent = 0, SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  if (type == SDL_KEYDOWN || type == SDL_KEYUP) e.key.keysym.scancode = key;
  SDL_PushEvent(&e);
}

class WindowFocusTest : public ::testing::Test {
 protected:
  void open(bool scripted) {
    engine::registerType<HUDMenuController>();
    gNotes.clear();
    engine::Entity& hud = rt.createEntity("HUD");
    auto& controller = hud.addComponent<HUDMenuController>();
    hud.addComponent<engine::Canvas>();
    engine::Entity& pause = rt.createEntity("Pause", &hud.transform());
    pause.addComponent<engine::UiRect>();
    pause.addComponent<engine::Button>().onClick.add(controller, "Pause");
    rt.createEntity("Listener").addComponent<Listener>();

    Settings settings;
    settings.windowWidth = 160;
    settings.windowHeight = 120;
    settings.vsync = false;
    GameWindowOptions options;
    options.offscreen = true;
    options.scripted = scripted;
    window = GameWindow::open(rt, settings, options);
    // The skip returns from open() only, not from the test that called it. That is why each test
    // checks window again before going on.
    if (!window) GTEST_SKIP() << "no OpenGL context on this machine";
    // Opening a window can queue events of its own, focus changes among them. They are dropped so
    // that the notes hold only what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Events are pumped before the step, so the step already runs with the input and focus they
  // brought.
  void frame() {
    window->pumpEvents(1.0f / 60);
    rt.step(1.0 / 60);
  }

  // The order of these members matters: device and in refer to services of rt, and the window was
  // opened on rt. Members are destroyed in reverse, so the window goes before the runtime.
  engine::Runtime rt;
  engine::Device& device = rt.service<engine::Device>();
  engine::Input& in = rt.service<engine::Input>();
  std::unique_ptr<GameWindow> window;
};

TEST_F(WindowFocusTest, LosingFocusPausesTheHuntAndLetsGoOfInput) {
  open(false);
  if (!window) return;
  push(SDL_KEYDOWN, 0, SDL_SCANCODE_W);
  frame();
  // Shows that the key really is held, without which the zero after the focus loss would prove
  // nothing.
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), InputMapper::kWalkPush);

  // No key-up event is pushed, so W can only be let go by the focus loss itself.
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_EQ(gNotes, (std::vector<std::string>{"unfocused", "paused", "HUD Pause"}));
  EXPECT_TRUE(device.paused());
  EXPECT_FALSE(device.focused());
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 0);
  EXPECT_FALSE(in.key(engine::Key::W));

  gNotes.clear();
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  frame();
  // The order mirrors the loss: resume comes before focus. There is no HUD note, so gaining focus
  // does not press the pause button a second time.
  EXPECT_EQ(gNotes, (std::vector<std::string>{"resumed", "focused"}));
  EXPECT_FALSE(device.paused());
}

TEST_F(WindowFocusTest, ScriptsIgnoreFocusAndPlayerInput) {
  open(true);
  if (!window) return;
  push(SDL_KEYDOWN, 0, SDL_SCANCODE_W);
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_TRUE(gNotes.empty());
  EXPECT_FALSE(device.paused());
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 0);
  push(SDL_QUIT);  // closing the window still ends the run
  frame();
  EXPECT_TRUE(rt.quitRequested());
}

}  // namespace focus_test
}  // namespace app
