#include <gtest/gtest.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <memory>

#include "engine/navigation/nav_corridor_window.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_query_defaults.h"
#include "nav_test_scene.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// One agent of a bare Detour crowd walking the slalom, shown either its whole path or a
// window of it, driven the way NavCrowd drives its crowd.
class Walker {
 public:
  Walker(const NavMesh& mesh, bool windowed)
      : mesh_(mesh.detour()), crowd_(dtAllocCrowd(), dtFreeCrowd), windowed_(windowed) {
    crowd_->init(1, 2.0f, mesh_.get());
    crowd_->getEditableFilter(0)->setIncludeFlags(nav::kWalkableFlag);
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2;
    p.maxAcceleration = 8;
    p.maxSpeed = 5;
    p.collisionQueryRange = 6;
    p.pathOptimizationRange = 15;
    p.separationWeight = 2;
    // Shortcut looks every update: the window's end must stay out of their reach.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    crowd_->addAgent(&test::kSlalomStart.x, &p);
    dtPolyRef ref = 0;
    Vec3 goal(0.0f);
    crowd_->getNavMeshQuery()->findNearestPoly(&test::kSlalomGoal.x, &nav::kSnapHalfExtents.x,
                                               crowd_->getFilter(0), &ref, &goal.x);
    crowd_->requestMoveTarget(0, ref, &goal.x);
  }

  void step(std::uint32_t update) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(0);
    if (windowed_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      window_.update(*ag, *crowd_->getNavMeshQuery(), 0, kDt, update);
    }
    crowd_->update(kDt, nullptr);
  }

  Vec3 position() const {
    const float* p = crowd_->getAgent(0)->npos;
    return Vec3(p[0], p[1], p[2]);
  }
  float speed() const {
    const float* v = crowd_->getAgent(0)->vel;
    return std::hypot(v[0], v[2]);
  }
  int corridorLength() const { return crowd_->getAgent(0)->corridor.getPathCount(); }
  bool windowOpen() const { return window_.active(); }

 private:
  std::shared_ptr<dtNavMesh> mesh_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  nav::CorridorWindow window_;
  bool windowed_;
};

using CorridorWindowTest = test::SharedMeshTest<test::longSlalom>;

// The window changes what the crowd walks per update, not where the agent goes: through
// every turn of the slalom and down the long straight the windowed agent keeps to the
// steps of the agent shown the whole path, at full speed, and arrives with it.
TEST_F(CorridorWindowTest, TheAgentSteersAsWithTheWholePath) {
  Walker whole(*mesh_, false);
  Walker windowed(*mesh_, true);
  float apart = 0;
  int framesOpen = 0, frames = 0, shownWhole = 0, shownWindowed = 0;
  int arrivedWhole = -1, arrivedWindowed = -1;
  for (std::uint32_t update = 1; update <= 60 * 60 && (arrivedWhole < 0 || arrivedWindowed < 0);
       ++update) {
    whole.step(update);
    windowed.step(update);
    apart = std::max(apart, glm::distance(whole.position(), windowed.position()));
    const auto arrived = [](const Walker& w) {
      return glm::distance(w.position(), test::kSlalomGoal) < 0.3f && w.speed() < 0.05f;
    };
    if (arrivedWhole < 0 && arrived(whole)) arrivedWhole = static_cast<int>(update);
    if (arrivedWindowed < 0 && arrived(windowed)) arrivedWindowed = static_cast<int>(update);
    if (arrivedWhole < 0) {
      ++frames;
      framesOpen += windowed.windowOpen() ? 1 : 0;
      shownWhole += whole.corridorLength();
      shownWindowed += windowed.corridorLength();
    }
  }
  ASSERT_GT(arrivedWhole, 0) << "the slalom is walkable";
  EXPECT_NEAR(arrivedWindowed, arrivedWhole, 3);
  EXPECT_LT(apart, 0.05f) << "metres between the two agents at worst";
  // Not a vacuous comparison: the window stood for most of the walk and kept the crowd's
  // corridor short.
  EXPECT_GT(framesOpen, frames / 2);
  EXPECT_LT(shownWindowed * 2, shownWhole);
}

}  // namespace
}  // namespace engine
