/*
 * Copies each leader's visibility to the follower at the same index, late in each frame.
 */
#include "game/presentation/match_active.h"

namespace game {

void MatchActive::describe(engine::Describe<MatchActive>& d) {
  d.field("leaders", &MatchActive::leaders).field("followers", &MatchActive::followers);
}

void MatchActive::onLateUpdate() {
  // Stops at the end of the shorter list, so entries without a partner are left alone.
  for (std::size_t i = 0; i < leaders.size() && i < followers.size(); ++i) {
    const engine::Entity* leader = leaders[i].get();
    engine::Entity* follower = followers[i].get();
    if (leader && follower) follower->setActive(leader->activeInHierarchy());
  }
}

}  // namespace game
