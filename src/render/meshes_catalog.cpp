// Simple authoring shapes and the lookup of every model by name.
#include "engine/core/log.h"
#include "render/meshes.h"

namespace render::meshes {
namespace {

// Turns a mesh spec into a finished model. build() clears the output, matches the name against a
// chain of exact strings and hands over to one shape function, passing on the seed or variant
// where that shape uses one. The five plain shapes start from a shared one-part model and draw
// into it, while terrain is put together here from generated heights, a palette and tiles with two
// coarser levels. names() is a separate list, so a new model has to be added both there and in the
// chain.
ModelData single(const char* name) {
  ModelData m;
  m.name = name;
  // The shape functions below draw into parts[0], so this has to stay the first part added.
  m.addPart("body");
  return m;
}

// Divisible by both coarsening steps used in build(): a full tile goes from 16 cells across to 8,
// then to 4.
constexpr int kTerrainTileCells = 16;
constexpr float kTerrainFarMetres = 80.0f;
constexpr float kTerrainDistantMetres = 170.0f;

enum class Palette { Grass, Desert, Snow };

// An empty name counts as grass, so a terrain spec needs no variant. An unknown name returns false
// and leaves out untouched.
bool parsePalette(std::string_view name, Palette& out) {
  if (name.empty() || name == "grass") {
    out = Palette::Grass;
  } else if (name == "desert") {
    out = Palette::Desert;
  } else if (name == "snow") {
    out = Palette::Snow;
  } else {
    return false;
  }
  return true;
}

}  // namespace

ModelData cube() {
  ModelData m = single("cube");
  MeshBuilder(m.parts[0].mesh).box({0, 0, 0}, engine::Vec3(1.0f));
  return m;
}

ModelData sphere() {
  ModelData m = single("sphere");
  MeshBuilder(m.parts[0].mesh).ellipsoid({0, 0, 0}, engine::Vec3(0.5f), 16, 10);
  return m;
}

ModelData plane() {
  ModelData m = single("plane");
  // The corners run so that the right-hand rule gives a normal along +y; listing them the other
  // way round would turn the face downwards.
  MeshBuilder(m.parts[0].mesh).quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
  return m;
}

ModelData cylinderShape() {
  ModelData m = single("cylinder");
  MeshBuilder(m.parts[0].mesh).cylinder({0, -1, 0}, {0, 1, 0}, 0.5f, 0.5f, 16);
  return m;
}

ModelData capsule() {
  ModelData m = single("capsule");
  MeshBuilder b(m.parts[0].mesh);
  // The ends stay open because the ellipsoids cover them. Each reaches 0.5 past its end of the
  // tube, so the capsule spans y from -1 to 1, as tall as the cylinder shape.
  b.cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0.5f, 16, false);
  b.ellipsoid({0, 0.5f, 0}, engine::Vec3(0.5f), 16, 8);
  b.ellipsoid({0, -0.5f, 0}, engine::Vec3(0.5f), 16, 8);
  return m;
}

const std::vector<std::string>& names() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> kNames = {
      "cube",           "sphere",        "plane",
      "cylinder",       "capsule",       "terrain",
      "tree_broadleaf", "tree_conifer",  "tree_conifer_snow",
      "cactus",         "shrub_dry",     "rock",
      "grass_tuft",     "bird",          "animal",
      "rifle_sniper",   "rifle_assault", "shotgun",
      "pistol",         "shell_casing",  "muzzle_flash",
      "impact_puff",    "bullet",        "smg",
      "rifle_ak47",     "rifle_m4",      "grenade_pack5",
      "grenade_pack10", "weapon_stand"};
  return kNames;
}

// On false, out is an empty model rather than its earlier contents: it is reset first, and each
// failing path returns before filling it.
bool build(const MeshSpec& meshSpec, ModelData& out) {
  out = {};
  const std::string& n = meshSpec.name;
  if (n == "cube")
    out = cube();
  else if (n == "sphere")
    out = sphere();
  else if (n == "plane")
    out = plane();
  else if (n == "cylinder")
    out = cylinderShape();
  else if (n == "capsule")
    out = capsule();
  else if (n == "tree_broadleaf")
    out = broadleafTree(meshSpec.seed);
  else if (n == "tree_conifer")
    out = conifer(meshSpec.seed, false);
  else if (n == "tree_conifer_snow")
    out = conifer(meshSpec.seed, true);
  else if (n == "cactus")
    out = cactus(meshSpec.seed);
  else if (n == "shrub_dry")
    out = dryShrub(meshSpec.seed);
  else if (n == "rock")
    out = rock(meshSpec.seed);
  else if (n == "grass_tuft")
    out = grassTuft(meshSpec.seed);
  else if (n == "rifle_sniper")
    out = sniperRifle();
  else if (n == "rifle_assault")
    out = assaultRifle();
  else if (n == "shotgun")
    out = shotgun();
  else if (n == "pistol")
    out = pistol();
  else if (n == "smg")
    out = smg();
  else if (n == "rifle_ak47")
    out = ak47();
  else if (n == "rifle_m4")
    out = m4();
  else if (n == "grenade_pack5")
    out = grenadePack(5);
  else if (n == "grenade_pack10")
    out = grenadePack(10);
  else if (n == "weapon_stand")
    out = weaponStand();
  else if (n == "shell_casing")
    out = shellCasing();
  else if (n == "bullet")
    out = bullet();
  else if (n == "muzzle_flash")
    out = muzzleFlash();
  else if (n == "impact_puff")
    out = impactPuff();
  else if (n == "bird") {
    BirdSpecies s = BirdSpecies::Crow;
    // An empty variant keeps the default crow, but a misspelt one fails instead of quietly giving
    // the default.
    if (!meshSpec.variant.empty() && !parseBirdSpecies(meshSpec.variant, s)) return false;
    out = bird(s);
  } else if (n == "animal") {
    AnimalSpecies s = AnimalSpecies::Deer;
    if (!meshSpec.variant.empty() && !parseAnimalSpecies(meshSpec.variant, s)) return false;
    out = animal(s);
  } else if (n == "terrain") {
    // Generated hills; the same call gives a terrain collider the same heights.
    Palette p = Palette::Grass;
    // Resolutions 2 and 1025 are both accepted. The negated comparison also turns away a NaN size,
    // which a test for <= 0 would let through.
    if (!parsePalette(meshSpec.variant, p) || meshSpec.terrainResolution < 2 ||
        meshSpec.terrainResolution > 1025 || !(meshSpec.terrainSize > 0.0f)) {
      return false;
    }
    std::vector<float> heights =
        generateHeights(meshSpec.terrainResolution, meshSpec.terrainSize, meshSpec.seed, meshSpec.terrainHeight);
    TerrainDesc desc{heights, meshSpec.terrainResolution, meshSpec.terrainSize,
                     p == Palette::Desert ? desertPalette()
                     : p == Palette::Snow ? snowPalette()
                                          : grassPalette()};
    out = {};
    out.name = "terrain";
    out.castsShadow = false;  // filling the whole shadow map with ground costs more than hills gain
    // In tiles of 16 cells, so a view draws the third of the ground in front of it, not all.
    // Tiles whose centre lies beyond kTerrainFarMetres are drawn with cells twice as wide:
    // there a cell is a few pixels across and the fog has begun to flatten it; beyond
    // kTerrainDistantMetres four times as wide, where only the broad hills still show.
    for (MeshData& tile : terrainTiles(desc, kTerrainTileCells)) {
      ModelPartData& part = out.addPart("tile");
      // Both coarse meshes are derived from the full tile, so they must be made before it is moved
      // into the part below.
      part.far = coarseTerrainTile(tile, 2);
      // A tile that yields no coarse triangles keeps the default distance, so no switch at 80
      // metres is set up to an empty mesh.
      if (!part.far.indices.empty()) part.farDistance = kTerrainFarMetres;
      part.distant = coarseTerrainTile(tile, 4);
      if (!part.distant.indices.empty()) part.distantDistance = kTerrainDistantMetres;
      part.mesh = std::move(tile);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace render::meshes
