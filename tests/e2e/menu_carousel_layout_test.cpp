// The menu's carousels as the real scene lays them out: whichever card a row opens on, at
// the screen sizes a player uses, the cards that show stay on screen, never cover one
// another (so no caption hides behind a neighbour), and the centred card is drawn on top.
// A locked card's two lines sit apart.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_service.h"
#include "game/state/data_centre.h"
#include "sdk/carousel/carousel.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge count as apart: x spans [0,
// 100] and [100, 200] do not overlap.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Gives the horizontal extent only, left edge then right, for the failure messages.
std::string describe(const engine::Rect& r) {
  return "[" + std::to_string(r.min.x) + ", " + std::to_string(r.max.x) + "]";
}

class MenuCarouselLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    app::registerEverything();
    engine::prefs::open(data.path());
    ASSERT_TRUE(rt.scenes().loadSceneNow("MainMenu"));
    rt.step(1.0 / 60);
  }
  // DataCentre's values are static and outlive the fixture, so they are reset here to keep one
  // test's state out of the next. The runtime is a member and still exists at this point.
  void TearDown() override {
    engine::prefs::close();
    game::DataCentre::ResetToDefaults();
  }
  // Cards join a carousel when it first comes up.
  static void showWithItsPanel(engine::Entity& e) {
    // Collects the entity and its ancestors up to the root, then activates them in reverse. The
    // carousel itself is switched on last, when every parent above it is already active.
    std::vector<engine::Entity*> line;
    for (engine::Transform* t = &e.transform(); t; t = t->parent()) line.push_back(&t->entity());
    for (auto it = line.rbegin(); it != line.rend(); ++it) (*it)->setActive(true);
  }
  engine::Rect rectOf(const engine::Entity& e) {
    return *rt.service<engine::UiService>().screenRect(e);
  }

  // Declared before the runtime so that it is destroyed after it: the folder outlasts everything
  // that runs on top of it.
  e2e::TempDir data;
  engine::Runtime rt;
};

TEST_F(MenuCarouselLayout, ShownCardsStayApartOnScreenWithTheCentredOneOnTop) {
  struct Row {
    const char* path;
    int cards;
    // The most neighbours visible on either side of the centred card; fewer show near the ends of
    // the row.
    int shownEachSide;
  };
  const Row rows[] = {{"MenuCanvas/Main/Environments", 3, 2},
                      {"MenuCanvas/Birds/BirdsEnv01/Carousel", 7, 3},
                      {"MenuCanvas/Levels/Levels01/CrowLevels", 10, 3}};
  const engine::Vec2 screens[] = {{1280, 720}, {1920, 1080}};
  for (const engine::Vec2 screen : screens) {
    rt.service<engine::UiService>().setScreenSize(screen);
    for (const Row& row : rows) {
      engine::Entity* e = rt.findByPath(row.path);
      ASSERT_NE(e, nullptr) << row.path;
      showWithItsPanel(*e);
      auto& carousel = *e->getComponent<sdk::Carousel>();
      ASSERT_EQ(carousel.cardCount(), row.cards) << row.path;
      // The first, middle and last card, so both ends are covered: 0, 3 and 6 in a row of seven.
      for (const int centre : {0, row.cards / 2, row.cards - 1}) {
        const std::string where = std::string(row.path) + " centred on " + std::to_string(centre) +
                                  " at " + std::to_string(static_cast<int>(screen.x));
        // Set before reinitialise(), which lays the row out again around the new centre without
        // reloading the scene.
        carousel.startCenterIndex = centre;
        carousel.reinitialise();
        std::vector<std::pair<int, engine::Rect>> shown;
        for (int i = 0; i < row.cards; ++i) {
          const engine::Entity& card = carousel.card(i)->entity();
          // A card scaled to zero is hidden; it takes no part in the edge and overlap checks or in
          // the count below.
          if (card.getComponent<engine::UiRect>()->scale <= 0) continue;
          const engine::Rect r = rectOf(card);
          EXPECT_GE(r.min.x, 0) << where << ", card " << i << " " << describe(r);
          EXPECT_LE(r.max.x, screen.x) << where << ", card " << i << " " << describe(r);
          // Comparing only with the cards already gathered tests each pair once.
          for (const auto& [j, other] : shown)
            EXPECT_FALSE(overlap(r, other)) << where << ": cards " << j << " and " << i << " "
                                            << describe(other) << " " << describe(r);
          shown.emplace_back(i, r);
        }
        // As many cards as the row shows on each side, where it has them; none left out.
        const int side = row.shownEachSide;
        // With ten cards and three a side, centre 5 gives 1 + 3 + 3 = 7, while centre 0 gives 1 +
        // 0 + 3 = 4.
        EXPECT_EQ(static_cast<int>(shown.size()),
                  1 + std::min(centre, side) + std::min(row.cards - 1 - centre, side))
            << where;
        // Later siblings are drawn over earlier ones, so the centred card must be the last child.
        EXPECT_EQ(e->transform().children().back(), &carousel.card(centre)->transform()) << where;
      }
    }
  }
}

TEST_F(MenuCarouselLayout, ALockedCardSaysLockedAndWhatOpensItOnSeparateLines) {
  for (const char* card : {"MenuCanvas/Main/Environments/Desert", "MenuCanvas/Birds/BirdsEnv01/Carousel/Owl"}) {
    engine::Entity* root = rt.findByPath(card);
    ASSERT_NE(root, nullptr) << card;
    const std::string path(card);
    const engine::Rect plate = rectOf(*rt.findByPath(path + "/Locked"));
    const engine::Rect locked = rectOf(*rt.findByPath(path + "/Locked/Label"));
    const engine::Rect note = rectOf(*rt.findByPath(path + "/Info"));
    const engine::Rect band = rectOf(*rt.findByPath(path + "/Band"));
    EXPECT_FALSE(overlap(locked, note)) << card;
    EXPECT_FALSE(overlap(plate, band)) << card;
    // Screen y grows upwards here, so the upper line has the larger y; one unit of slack is
    // allowed.
    EXPECT_GT(locked.min.y, note.max.y - 1) << card << ": \"Locked\" comes first";
    EXPECT_TRUE(plate.contains(note.center())) << card;
  }
}

}  // namespace
