/*
 * Checks which links count as web URLs and what the device does with them: refuse and log, record
 * while headless, or hand over to an external opener program. The fixture gives each test a
 * runtime, its device service, a scratch directory and a mark in the log, so that only lines
 * logged since set-up count. Opener tests must first leave headless mode and name an opener, then
 * look for the file that the opener script leaves behind. The remaining tests follow pause, focus,
 * the busy indicator and quitting through the runtime, and the parsing of platform names.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/device/web_url.h"

using namespace engine;
namespace fs = std::filesystem;

// The scheme is matched at the very start and without regard to case. Shell characters such as ; $
// ' and & are accepted in a link, so the opener has to receive it without a shell in between,
// which a later test checks.
TEST(WebUrl, OnlyWellFormedHttpAndHttpsLinksPass) {
  for (const char* ok : {"https://example.com", "HTTP://Example.com/path?q=1&r=2#frag",
                         "https://user@host:8080/a%20b", "https://a.com/?q=1;x$IFS'y'&r=$(id)"})
    EXPECT_TRUE(isWebUrl(ok)) << ok;
  struct Bad {
    const char* url;
    const char* why;
  };
  // Each row also names a piece of the expected reason, so a link refused on the wrong grounds
  // still fails. The row starting with -h would look like an option to an opener program.
  for (const Bad& b : {Bad{"file:///etc/passwd", "only http and https"},
                       Bad{"javascript:alert(1)", "only http and https"},
                       Bad{"ftp://example.com", "only http and https"},
                       Bad{"-h https://example.com", "only http and https"},
                       Bad{"", "only http and https"},
                       Bad{"https://", "no host"},
                       Bad{"http:///path", "no host"},
                       Bad{"https://exa mple.com", "character"},
                       Bad{"https://a.com/\nrm", "character"},
                       Bad{"https://a.com/\"x\"", "character"},
                       Bad{"https://a.com/`id`", "character"},
                       Bad{"https://a.com/%zz", "%-escape"}}) {
    std::string why;
    EXPECT_FALSE(isWebUrl(b.url, &why)) << b.url;
    EXPECT_NE(why.find(b.why), std::string::npos) << b.url << ": " << why;
  }
  // The 14 characters of the prefix put this link over the length limit, though each character in
  // it is acceptable.
  EXPECT_FALSE(isWebUrl("https://a.com/" + std::string(kMaxUrlLength, 'a')));
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("ws_device_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    mark = log::lineCount();
  }
  void TearDown() override { fs::remove_all(dir); }

  // An opener that writes its argument count and first argument where the test looks.
  std::string writeOpener() {
    const fs::path script = dir / "opener.sh";
    // The script writes to args.tmp and then renames it, so a poll that sees args finds it
    // complete. The temporary stream closes at the end of this statement, before the script is
    // made executable.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir / "args.tmp").string()
                          << "' && mv '" << (dir / "args.tmp").string() << "' '"
                          << (dir / "args").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  // The opener runs on its own, so this polls for up to 5 s (500 waits of 10 ms). On a timeout the
  // file cannot be opened and the result is an empty string, which fails the comparison instead of
  // hanging.
  std::string waitForArgs() {
    for (int i = 0; i < 500 && !fs::exists(dir / "args"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Runtime rt;
  // Must stay below rt, since members are initialised in order of declaration.
  Device& device = rt.service<Device>();
  fs::path dir;
  std::size_t mark = 0;
};

TEST_F(DeviceTest, RefusedLinksAreLoggedAndNeverStarted) {
  device.setHeadless(false);
  device.setUrlOpener(writeOpener());
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  // The escape character must reach the log as a question mark, so that a refused link cannot send
  // control sequences to a terminal showing the log.
  EXPECT_FALSE(device.openUrl("https://a.com/\x1b[2J"));
  EXPECT_TRUE(log::containsSince(mark, "open URL refused: 'file:///etc/passwd': only http and https"));
  EXPECT_TRUE(log::containsSince(mark, "open URL refused: 'https://a.com/?[2J'"));
  EXPECT_TRUE(device.openedUrls().empty());
  // An opener started by mistake would need a moment to write its file, so checking at once could
  // miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST_F(DeviceTest, LinkGoesToTheOpenerAsOneArgumentWithoutAShell) {
  device.setHeadless(false);
  device.setUrlOpener(writeOpener());
  // $IFS stands in for a space, which the URL check would refuse. If a shell read this link, the
  // touch commands would create the two files.
  const std::string url = "https://example.com/a;touch$IFS" + (dir / "pwned").string() +
                          "&b=$(touch$IFS" + (dir / "pwned2").string() + ")";
  ASSERT_TRUE(device.openUrl(url));
  // The first line is the argument count, the second the link unchanged.
  EXPECT_EQ(waitForArgs(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned2"));
}

// Headless is the starting state: the link is recorded and the call succeeds without an opener.
// Outside it, a program that cannot be started makes the call return false.
TEST_F(DeviceTest, HeadlessRecordsAndAMissingOpenerIsReported) {
  EXPECT_TRUE(device.headless());
  EXPECT_TRUE(device.openUrl("https://example.com/store"));
  EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://example.com/store"}));
  device.setHeadless(false);
  device.setUrlOpener((dir / "no-such-opener").string());
  EXPECT_FALSE(device.openUrl("https://example.com/"));
  EXPECT_TRUE(log::containsSince(mark, "open URL failed"));
}

// A device starts focused and not paused, so two of the five calls change nothing and only three
// events are heard.
TEST_F(DeviceTest, PauseAndFocusReachComponentsOnlyOnChange) {
  struct Listener : Component {
    std::vector<std::string> heard;
    void onAppPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
    void onAppFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
  };
  auto& l = rt.createEntity("L").addComponent<Listener>();
  device.setFocused(true);  // already focused
  device.setPaused(true);
  device.setPaused(true);
  device.setFocused(false);
  device.setPaused(false);
  EXPECT_EQ(l.heard, (std::vector<std::string>{"pause", "blur", "resume"}));
}

// Loading a scene hides the indicator without a frame having to run, but the chosen style stays
// for the next time.
TEST_F(DeviceTest, BusyIndicatorEndsWithTheLoadAndQuitReachesTheRuntime) {
  device.setBusyStyle(BusyStyle::InvertedSmall);
  device.startBusyIndicator();
  EXPECT_TRUE(device.busyIndicatorShown());
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Next", "[]", "next.json"));
  EXPECT_FALSE(device.busyIndicatorShown());
  EXPECT_EQ(device.busyStyle(), BusyStyle::InvertedSmall);
  device.setSleepTimeout(Device::kNeverSleep);
  EXPECT_EQ(device.sleepTimeout(), -1);
  device.quit();
  EXPECT_TRUE(rt.quitRequested());
}

TEST(PlatformSetting, DefaultsToAndroidAndParsesItsNames) {
  Runtime rt;
  EXPECT_EQ(rt.service<Device>().platform(), Platform::Android);
  Platform p = Platform::Android;
  EXPECT_TRUE(parsePlatform("ios", p));
  EXPECT_EQ(p, Platform::Ios);
  EXPECT_TRUE(parsePlatform("desktop", p));
  EXPECT_EQ(p, Platform::Desktop);
  // A name that does not parse leaves the output as it was, here Desktop from the call before.
  EXPECT_FALSE(parsePlatform("Windows", p));
  EXPECT_EQ(p, Platform::Desktop);
}
