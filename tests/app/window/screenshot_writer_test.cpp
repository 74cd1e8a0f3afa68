// The screenshot thread: pictures queued in one frame are written later, in order, and a
// failure is reported by finish() rather than lost.
#include "app/window/screenshot_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/log.h"

namespace app {
namespace {

class ScreenshotWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("shots-" + std::to_string(std::random_device{}()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static render::Image picture(int w, int h, std::uint8_t alpha) {
    render::Image image;
    image.resize(w, h);
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
      image.rgba[i] = i % 4 == 3 ? alpha : static_cast<std::uint8_t>(i);
    return image;
  }
  std::filesystem::path dir_;
};

TEST_F(ScreenshotWriterTest, QueuedPicturesAreAllWrittenOpaque) {
  ScreenshotWriter writer;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(writer.save(picture(32 + i, 16, 40), dir_ / "a" / (std::to_string(i) + ".png")));
  ASSERT_TRUE(writer.finish());
  for (int i = 0; i < 5; ++i) {
    render::Image back;
    ASSERT_TRUE(render::readPicture((dir_ / "a" / (std::to_string(i) + ".png")).string(), back));
    EXPECT_EQ(back.width, 32 + i);
    EXPECT_EQ(back.rgba[3], 255) << "a screenshot is opaque";
    EXPECT_EQ(back.rgba[4], 4);
  }
}

TEST_F(ScreenshotWriterTest, FailuresAreReportedOnceAndLogged) {
  ScreenshotWriter writer;
  std::filesystem::create_directories(dir_ / "taken.png");  // a folder where the file would go
  std::ofstream(dir_ / "plain-file") << "x";
  const std::size_t mark = engine::log::lineCount();
  // A folder that cannot be made fails at once; a file that cannot be written, later.
  EXPECT_FALSE(writer.save(picture(8, 8, 255), dir_ / "plain-file" / "x.png"));
  EXPECT_TRUE(writer.save(picture(8, 8, 255), dir_ / "taken.png"));
  EXPECT_TRUE(writer.save(picture(8, 8, 255), dir_ / "fine.png"));
  EXPECT_FALSE(writer.finish());
  EXPECT_TRUE(engine::log::containsSince(mark, "taken.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "fine.png")) << "one failure stops no other";
  EXPECT_TRUE(writer.finish()) << "a failure is reported once";
}

TEST_F(ScreenshotWriterTest, ClosingWritesWhatIsStillQueued) {
  {
    ScreenshotWriter writer;
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(writer.save(picture(64, 64, 255), dir_ / (std::to_string(i) + ".png")));
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(std::filesystem::exists(dir_ / (std::to_string(i) + ".png")));
}

}  // namespace
}  // namespace app
