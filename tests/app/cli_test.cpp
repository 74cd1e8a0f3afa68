/*
 * Runs app::parseOptions on argument lists held in memory, once with a full set of valid options
 * and then on lists it must refuse. A good list comes back as filled-in options; a bad one comes
 * back empty, with the reason in the string passed by reference.
 */
#include <gtest/gtest.h>

#include "app/cli.h"

using app::parseOptions;

TEST(Cli, ReadsEveryOption) {
  std::string err;
  auto o = parseOptions({"--headless", "--scene", "ForestEnv01", "--frames", "10", "--dt", "0.02",
                         "--seed", "7", "--data-dir", "/tmp/x", "--mode", "animals", "--env", "2",
                         "--level", "3", "--tier", "8", "--platform", "ios"},
                        err);
  // Stops the test here when parsing failed, since the lines below dereference the result; the
  // message then shows which option was refused.
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "ForestEnv01");
  EXPECT_EQ(*o->frames, 10);
  EXPECT_DOUBLE_EQ(o->dt, 0.02);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->mode, "animals");
  EXPECT_EQ(*o->env, 2);
  EXPECT_EQ(*o->tier, 8);
  EXPECT_EQ(o->platform, "ios");
}

// Covers unknown names, missing values, values of the wrong type or range, and options that clash.
TEST(Cli, BadInputGivesOneLineError) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--nope"}, "unknown option '--nope' (see --help)"},
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "ten"}, "bad value 'ten' for --frames"},
      {{"--dt", "0"}, "bad value '0' for --dt"},
      {{"--env", "4"}, "bad value '4' for --env"},
      {{"--mode", "fish"}, "bad value 'fish' for --mode"},
      {{"--window", "80"}, "bad value '80' for --window"},
      {{"--seconds", "inf"}, "bad value 'inf' for --seconds"},
      {{"--seconds", "nan"}, "bad value 'nan' for --seconds"},
      {{"--headless", "--screenshot", "a.png"},
       "--headless never draws; drop --window/--screenshot/--fullscreen"},
  };
  for (const auto& c : cases) {
    // A new string for every row, so a message left by an earlier row cannot satisfy the
    // comparison.
    std::string err;
    EXPECT_FALSE(parseOptions(c.args, err));
    EXPECT_EQ(err, c.error);
  }
}
