#pragma once
// The procedural model library: everything the hunt draws, built from code at load time.
// Models face +z with y up; ground props and animals stand on y = 0 at their origin,
// birds are centred on their body, guns hold their grip at the origin.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/mesh_builder.h"
#include "render/model.h"

namespace render::meshes {

// ----- terrain -----

struct TerrainPalette {
  Rgba low, mid, high, steep;
  float midHeight = 4.0f;    // metres where `low` has fully turned to `mid`
  float highHeight = 12.0f;  // metres where `mid` has fully turned to `high`
};
TerrainPalette grassPalette();
TerrainPalette desertPalette();
TerrainPalette snowPalette();

struct TerrainDesc {
  std::span<const float> heights;  // resolution * resolution metres, row by row along +z
  int resolution = 0;              // samples per side (>= 2)
  float size = 100.0f;             // metres per side; the mesh spans [0, size] in x and z
  TerrainPalette palette = grassPalette();
};
// Smooth-shaded grid; an invalid description gives an empty mesh (and a logged error).
MeshData terrain(const TerrainDesc& desc);
// The same grid cut into square tiles of `tileCells` cells a side (the last row and column
// of tiles may be narrower), each its own mesh in the same coordinates, so that a view
// draws only the tiles it sees. Shared edges repeat their vertices exactly: no cracks.
std::vector<MeshData> terrainTiles(const TerrainDesc& desc, int tileCells);
// A coarser copy of a tile of terrainTiles() (rows along +z) for viewing from afar: the same
// vertices, joined every `step` cells inside, while its border keeps every vertex, so it
// meets a fine or coarse neighbour without cracks. Empty when the cells do not divide.
MeshData coarseTerrainTile(const MeshData& tile, int step);
// Rolling hills from layered value noise: heights in metres, 0 .. `amplitude`.
std::vector<float> generateHeights(int resolution, float size, std::uint32_t seed, float amplitude);
// Height of a height field at (x, z) metres from its corner, bilinear.
float sampleHeight(std::span<const float> heights, int resolution, float size, float x, float z);

// ----- nature props (one part each; `seed` varies the shape) -----
ModelData broadleafTree(std::uint32_t seed);
ModelData conifer(std::uint32_t seed, bool snowy);
ModelData cactus(std::uint32_t seed);
ModelData dryShrub(std::uint32_t seed);
ModelData rock(std::uint32_t seed);
ModelData grassTuft(std::uint32_t seed);

// ----- creatures -----
enum class BirdSpecies { Crow, Duck, Eagle, Pigeon, Seagull, Owl, Sparrow };
// Parts "body", "wing_left", "wing_right" (pose with flapDegrees).
ModelData bird(BirdSpecies species);

enum class AnimalSpecies { Deer, Fox, Bear, Wolf, Boar };
// Parts "body", "head", "tail" and four legs "leg_fl", "leg_fr", "leg_bl", "leg_br"
// (pose with strideDegrees).
ModelData animal(AnimalSpecies species);

// ----- weapons and effects -----
// Parts "body", "scope", "bolt", "magazine"; anchors "muzzle", "eject", "eye".
ModelData sniperRifle();
ModelData assaultRifle();  // parts "body", "bolt" (charging handle), "magazine"
ModelData shotgun();       // parts "body", "bolt" (the pump), anchors as above
ModelData pistol();        // parts "body", "bolt" (the slide), "magazine"
ModelData smg();           // the shop's guns: parts "body", "bolt", "magazine"
ModelData ak47();
ModelData m4();
ModelData grenadePack(int count);  // an open crate of 5 or 10 grenades
ModelData weaponStand();   // the shop's round pedestal, 1.1 m across, top at 0.13 m
ModelData shellCasing();
ModelData bullet();  // a rifle bullet in flight, 3.2 cm long, nose along +z
ModelData muzzleFlash();  // unlit
ModelData impactPuff();

// ----- simple shapes for scene authoring (centred on the origin) -----
ModelData cube();           // 1 m
ModelData sphere();         // 1 m across
ModelData plane();          // 10 m x 10 m, facing up
ModelData cylinderShape();  // 1 m across, 2 m tall
ModelData capsule();        // 1 m across, 2 m tall

// ----- lookup by name -----
struct MeshSpec {
  std::string name;     // one of names()
  std::string variant;  // species ("crow", "deer"), palette ("grass", "desert", "snow")
  std::uint32_t seed = 0;
  // "terrain" only: generated hills of this side (m), height (m) and samples per side.
  float terrainSize = 200.0f;
  float terrainHeight = 8.0f;
  int terrainResolution = 101;
};
// Every name build() knows.
const std::vector<std::string>& names();
// Builds the named model; false (and `out` empty) for an unknown name or variant.
bool build(const MeshSpec& meshSpec, ModelData& out);

bool parseBirdSpecies(std::string_view name, BirdSpecies& out);
bool parseAnimalSpecies(std::string_view name, AnimalSpecies& out);

}  // namespace render::meshes
