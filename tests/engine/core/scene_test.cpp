/*
 * Covers the path from JSON text to live entities: loading scenes, instantiating templates,
 * cloning, and refusing bad input without touching the scene already active. The first tests feed
 * text straight to the fixture's runtime and follow references through Linker. The SceneFiles
 * tests write a small asset folder under the temp directory, point a Runtime of their own at it
 * and delete it at the end. Errors are checked by the text they leave in the log.
 */
#include <filesystem>
#include <fstream>

#include "fixtures.h"

using namespace engine;
using namespace enginetest;

namespace {
// Holder refers forward to entity 2, which comes later in the list, and back to itself in the
// second point, so references can be resolved only when every entity in the text is known. A
// component reference gives the id of the entity that holds it.
const char* kScene = R"([
  {"id": 1, "name": "Holder", "tag": "Player", "position": [1, 2, 3],
   "components": [{"type": "Linker", "other": {"entity": 2}, "probe": {"component": 2, "type": "Probe"},
                   "points": [{"transform": 2}, {"transform": 1}], "count": 7}]},
  {"id": 2, "name": "Target", "parent": 1, "components": [{"type": "Probe", "label": "t"}]}
])";
}

TEST_F(RuntimeTest, SceneTextBuildsEntitiesWithResolvedReferences) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Test", kScene, "test.json"));
  Entity* holder = rt.findByPath("Holder");
  ASSERT_NE(holder, nullptr);
  auto* link = holder->getComponent<Linker>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->count, 7);
  EXPECT_EQ(link->other->name(), "Target");
  EXPECT_EQ(link->probe->label, "t");
  ASSERT_EQ(link->points.size(), 2u);
  // The second point names transform 1, Holder's own.
  EXPECT_EQ(&link->points[1]->entity(), holder);
  EXPECT_EQ(rt.findByPath("Holder/Target"), link->other.get());
  EXPECT_EQ(holder->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(rt.scenes().activeSceneName(), "Test");
}

TEST_F(RuntimeTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Test", kScene, "test.json"));
  Entity& outside = rt.createEntity("Outside");
  Entity* holder = rt.findByPath("Holder");
  // Redirects one point out of the tree about to be cloned; other and probe still lead inside it.
  // The copy must follow its own child for those two but keep this link to the same outside
  // entity.
  holder->getComponent<Linker>()->points[1] = outside.transform();
  Entity& copy = rt.clone(*holder, Vec3(0), Quat(1, 0, 0, 0));
  auto* link = copy.getComponent<Linker>();
  EXPECT_NE(link->other.get(), holder->getComponent<Linker>()->other.get());
  EXPECT_EQ(link->other.get(), &copy.transform().child(0)->entity());
  EXPECT_EQ(link->probe.get(), copy.transform().child(0)->entity().getComponent<Probe>());
  EXPECT_EQ(&link->points[1]->entity(), &outside);
  EXPECT_EQ(link->count, 7);
}

TEST_F(RuntimeTest, TemplateInstancesRemapAndPlaceTheirRoot) {
  ASSERT_TRUE(rt.scenes().addTemplateFromText("Pair", kScene));
  Entity* a = rt.instantiate("Pair", Vec3(10, 0, 0), euler(0, 90, 0));
  Entity* b = rt.instantiate("Pair", Vec3(20, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  // Each instance must refer to its own child, not to the other instance's, although both come
  // from one template.
  EXPECT_EQ(a->getComponent<Linker>()->other.get(), &a->transform().child(0)->entity());
  EXPECT_EQ(b->getComponent<Linker>()->other.get(), &b->transform().child(0)->entity());
  EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3f);
  // Holder's tag comes with each instance. The count is 2, not 3, so the stored template itself is
  // not counted as a live entity.
  EXPECT_EQ(rt.countWithTag("Player"), 2u);
  EXPECT_EQ(rt.instantiate("Nope", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}

// A scene text that must be refused, paired with the text the log must then contain.
struct BadCase {
  const char* json;
  const char* message;
};

class SceneErrors : public RuntimeTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneErrors, MalformedSceneIsRefusedNamingFileEntityAndField) {
  // A good scene goes in first, so the checks below can show that the refused load left both its
  // name and its entities in place.
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Good", kScene, "good.json"));
  EXPECT_FALSE(rt.scenes().loadSceneFromText("Bad", GetParam().json, "bad.json"));
  EXPECT_TRUE(logged(GetParam().message)) << GetParam().message;
  EXPECT_EQ(rt.scenes().activeSceneName(), "Good");
  EXPECT_NE(rt.findByPath("Holder"), nullptr);  // nothing half-loaded
}

// Cases that get as far as an entity name the file, entity, id and field; a wrong top-level shape
// or broken JSON names just the file. Among the numbers, 4294967296 is 2^32 and would wrap to 0 in
// 32 bits, 3e9 is above the largest 32-bit int, 2147483647, and 1e300 is far above the largest
// float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Probe", "hits": "x"}]}])",
                "bad.json: entity 'A' (id 1): field 'hits': expected a number"},
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Probe", "nope": 1}]}])",
                "bad.json: entity 'A' (id 1): field 'nope': no such field on Probe"},
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Ghost"}]}])",
                "bad.json: entity 'A' (id 1): field 'type': unknown component type 'Ghost'"},
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "other": {"entity": 9}}]}])",
                "bad.json: entity 'A' (id 1): field 'other': reference to unknown entity id 9"},
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "probe": {"component": 1}}]}])",
                "bad.json: entity 'A' (id 1): field 'probe': entity id 1 has no Probe"},
        BadCase{R"([{"id": 1, "name": "A", "parent": 5}])",
                "bad.json: entity 'A' (id 1): field 'parent': unknown parent id"},
        BadCase{R"([{"id": 1, "name": "A"}, {"id": 1, "name": "B"}])",
                "bad.json: entity 'B' (id 1): field 'id': duplicate id"},
        BadCase{R"({"entities": 3})", "bad.json: expected a list of entities"},
        // Numbers that do not fit the field are refused, not wrapped or overflowed.
        BadCase{R"([{"id": 1, "name": "A", "layer": 4294967296}])",
                "bad.json: entity 'A' (id 1): field 'layer': integer out of range"},
        BadCase{R"([{"id": 1, "name": "A", "layer": -1e300}])",
                "bad.json: entity 'A' (id 1): field 'layer': integer out of range"},
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "count": 3e9}]}])",
                "bad.json: entity 'A' (id 1): field 'count': integer out of range"},
        BadCase{R"([{"id": 1, "name": "A", "components": [{"type": "Probe", "hits": 1e300}]}])",
                "bad.json: entity 'A' (id 1): field 'hits': number out of range"},
        BadCase{R"([{"id": 1,)", "bad.json: not valid JSON"}));

TEST_F(RuntimeTest, SurvivorsKeepStateAndRoutinesAcrossLoads) {
  struct Keeper : Component {
    int ticks = 0;
    Routine count() {
      for (;;) {
        co_await nextFrame();
        ++ticks;
      }
    }
    // Marked on creation, so the entity is already protected when the first scene load clears the
    // others.
    void onCreate() override { entity().keepAcrossLoads(); }
  };
  Keeper& k = rt.createEntity("keeper").addComponent<Keeper>();
  k.startRoutine(k.count());
  ASSERT_TRUE(rt.scenes().loadSceneFromText("One", kScene, "one.json"));
  frames(3);
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Two", R"([{"id": 1, "name": "Other"}])", "two.json"));
  frames(2);
  // Three frames after the first load and two after the second make five ticks: the routine
  // started before both loads neither stops nor gains an extra tick from them.
  EXPECT_EQ(k.ticks, 5);
  EXPECT_EQ(rt.findByPath("Holder"), nullptr);
  EXPECT_NE(rt.findByPath("keeper"), nullptr);
}

TEST_F(RuntimeTest, DeeplyNestedSceneIsRefusedNamingTheFile) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Good", kScene, "good.json"));
  // The brackets sit where a label value belongs, but the depth limit refuses the text while it is
  // being read. The log therefore reports invalid JSON and not a wrong field type.
  const std::string deep = R"([{"id": 1, "name": "A", "components": [{"type": "Probe", "label": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}]}]";
  EXPECT_FALSE(rt.scenes().loadSceneFromText("Deep", deep, "deep.json"));
  EXPECT_TRUE(logged("deep.json: not valid JSON"));
  EXPECT_TRUE(logged("nested deeper than 512 levels"));
  EXPECT_EQ(rt.scenes().activeSceneName(), "Good");
}

TEST(SceneFiles, AsyncLoadIsDoneOnlyAfterTheSceneIsInPlace) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "ws_scene_test";
  fs::create_directories(dir / "scenes");
  // In a plain list of names the position is the build index: Start is 0 and Level is 1. Each
  // stream here is a temporary that closes at the end of its statement, so the files are complete
  // before the Runtime looks for them.
  std::ofstream(dir / "scenes" / "index.json") << R"(["Start", "Level"])";
  std::ofstream(dir / "scenes" / "Start.json") << R"([{"id": 1, "name": "S"}])";
  std::ofstream(dir / "scenes" / "Level.json") << R"([{"id": 1, "name": "L"}])";
  RuntimeOptions o;
  o.assetDir = dir;
  Runtime rt(o);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Start"));
  auto op = rt.scenes().loadSceneAsync(1);
  // Asking for the load changes nothing yet: the old scene stays until the next step, and whoever
  // polls isDone can rely on the new entities being there once it is true.
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(rt.findByPath("S"), nullptr);
  rt.step(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_NE(rt.findByPath("L"), nullptr);
  EXPECT_EQ(rt.scenes().activeSceneIndex(), 1);

  // These tests do not use the fixture, so they take their own log mark.
  const std::size_t mark = log::lineCount();
  rt.scenes().loadScene("Missing");
  rt.step(1.0 / 60);
  EXPECT_TRUE(log::containsSince(mark, "scene 'Missing' does not exist"));
  EXPECT_EQ(rt.scenes().activeSceneName(), "Level");
  fs::remove_all(dir);
}

// Build indexes size the scene table: negative, fractional, huge or missing ones are
// refused entry by entry with the file named, and the good entries still count.
TEST(SceneFiles, SceneListEntriesOutOfBoundsAreSkipped) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "ws_scene_index_test";
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "index.json") << R"([{"name": "Start", "index": 0}, {"name": "Bad", "index": -1},
      {"name": "Huge", "index": 3e9}, {"name": "Huger", "index": 1e12}, {"name": "Half", "index": 1.5},
      {"index": 2}, {"name": 7, "index": 3}, {"name": "Level", "index": 1}])";
  // Taken before the Runtime exists, so whatever it logs about the scene list falls after the
  // mark.
  const std::size_t mark = log::lineCount();
  RuntimeOptions o;
  o.assetDir = dir;
  Runtime rt(o);
  // Just Start at 0 and Level at 1 are kept, so the count is 2; Level comes last in the file,
  // which shows that the given index decides the place and not the order of entries.
  EXPECT_EQ(rt.scenes().sceneCount(), 2);
  EXPECT_EQ(rt.scenes().sceneNameAt(0), "Start");
  EXPECT_EQ(rt.scenes().sceneNameAt(1), "Level");
  int skipped = 0;
  for (const auto& line : log::linesSince(mark))
    skipped += line.text.find("index.json: entry ") != std::string::npos;
  // One line each for Bad, Huge, Huger, Half, the entry without a name and the one whose name is a
  // number.
  EXPECT_EQ(skipped, 6);
  fs::remove_all(dir);
}

// Templates that name themselves, directly or through another, are refused with the chain
// named; the scene that uses them is not loaded and the current one stays.
TEST(SceneFiles, TemplatesThatIncludeThemselvesAreRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "ws_template_cycle_test";
  // Clears what an interrupted earlier run may have left behind.
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates" / "Self.json") << R"([{"id": 1, "name": "S", "template": "Self"}])";
  // A and B name each other, so the loop closes only at the second step; a check for a template
  // naming itself directly would miss it.
  std::ofstream(dir / "templates" / "A.json") << R"([{"id": 1, "name": "A", "template": "B"}])";
  std::ofstream(dir / "templates" / "B.json") << R"([{"id": 1, "name": "B", "template": "A"}])";
  std::ofstream(dir / "scenes" / "Start.json") << R"([{"id": 1, "name": "Start"}])";
  std::ofstream(dir / "scenes" / "UsesSelf.json") << R"([{"id": 1, "template": "Self"}])";
  std::ofstream(dir / "scenes" / "UsesA.json") << R"([{"id": 1, "template": "A"}])";
  RuntimeOptions o;
  o.assetDir = dir;
  Runtime rt(o);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Start"));
  const std::size_t mark = log::lineCount();
  EXPECT_FALSE(rt.scenes().loadSceneNow("UsesSelf"));
  EXPECT_TRUE(log::containsSince(mark, "template 'Self' includes itself (Self -> Self)"));
  EXPECT_FALSE(rt.scenes().loadSceneNow("UsesA"));
  // The chain starts at the template the scene asked for and ends where that name comes up again.
  EXPECT_TRUE(log::containsSince(mark, "template 'A' includes itself (A -> B -> A)"));
  // Instantiating from code meets the same refusal, here entering the loop at B, and reports it as
  // null.
  EXPECT_EQ(rt.instantiate("B", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(rt.scenes().activeSceneName(), "Start");
  EXPECT_NE(rt.findByPath("Start"), nullptr);
  fs::remove_all(dir);
}
