#pragma once
namespace app {
// Feeds the navigation mesh build with the scene's static colliders: terrain height fields
// as walkable ground, static boxes and capsules (rocks, trunks, walls) as obstacles.
void registerNavigationFromPhysics();
}  // namespace app
