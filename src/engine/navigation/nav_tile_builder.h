#pragma once
// Voxelises the build input tile by tile and turns each tile into Detour tile data.
// Tiles are independent, so they are built on several threads; the result does not
// depend on the thread count.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/nav_build_input.h"

namespace engine::nav {

// Tile layout of one build, derived from the input alone (the cache checks it again).
struct TileGrid {
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
  float tileWorldSize = 0;  // metres along x and z
  int tilesX = 0;
  int tilesZ = 0;
  int maxTiles = 0;  // power of two ≥ tilesX × tilesZ
  int maxPolys = 0;  // per tile; tile bits + polygon bits stay within 22 (32-bit refs)
};

// Checks the input and lays out its tiles. On failure `error` says why.
std::optional<TileGrid> planTiles(const NavBuildInput& input, std::string& error);

// Detour data of every tile that has walkable area, in row-major tile order.
struct BuiltTile {
  int x = 0;
  int z = 0;
  std::vector<unsigned char> data;
};

// Builds every tile; false (with `error`) when Recast or Detour fails on one.
bool buildTiles(const NavBuildInput& input, const TileGrid& grid, std::vector<BuiltTile>& out,
                std::string& error);

}  // namespace engine::nav
