// g++ 12 mishandles lambda closures created inside a co_await expression: their captures
// are released twice, which corrupts shared pointers and crashes later, far from the
// cause. This scan keeps such expressions out of the code base.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

TEST(RoutineSourceRule, NoLambdaInsideACoAwaitExpression) {
  const fs::path root = fs::path(WS_ASSET_DIR).parent_path();
  const std::regex lambdaInAwait(R"(co_await[^;]*\[[^\]]*\]\s*(\([^)]*\))?\s*(mutable\s*)?\{)");
  std::string offenders;
  for (const char* dir : {"src", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      // Statements may span lines; join code lines (comments dropped) so the pattern sees
      // the whole expression.
      std::string text, line;
      while (std::getline(in, line)) text += line.substr(0, line.find("//")) + ' ';
      if (std::regex_search(text, lambdaInAwait))
        offenders += entry.path().string() + "\n";
    }
  }
  EXPECT_TRUE(offenders.empty()) << "name the predicate before co_await in:\n" << offenders;
}
