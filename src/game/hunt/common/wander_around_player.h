#pragma once
// Shared by the walkers that roam around the player: far goals drawn around the player's
// position, and the step that turns and walks toward the current goal.
#include <optional>

#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace game {

// A goal (player x + a, 0, player z + b), a and b whole metres drawn uniformly from
// −400 to 399; nullopt when no entity is tagged "Player".
std::optional<engine::Vec3> goalAroundPlayer();

// Puts the goal at the walker's own height, blends its rotation toward the goal by
// `turnFactor` (normalised blend), moves it toward the goal by at most `step` metres and
// keeps it on the walkable ground.
void walkTowardGoal(engine::Transform& walker, engine::Vec3& goal, float turnFactor, float step);

// Moves the walker onto the nearest point of the navigation mesh, at the height of the
// terrain there when the scene has one, so that it climbs and descends the hills, skirts
// trunks and rocks and stops at the edge of the world instead of keeping one height over
// rolling ground. Far from any mesh (or with none) it stays where it is.
void keepOnWalkableGround(engine::Transform& walker);

}  // namespace game
