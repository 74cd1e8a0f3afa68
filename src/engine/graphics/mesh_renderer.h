#pragma once
// What an entity looks like: a model of the renderer's procedural library by name, with
// the parameters that pick its variant, a material colour and an optional texture. Pure
// data, so scenes load and run headless; the renderer reads it every frame and draws it
// with the entity's world transform.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  // Library name: "tree_broadleaf", "bird", "animal", "rifle_sniper", "terrain", "cube", ...
  std::string mesh;
  // Species for "bird" ("crow" … "sparrow") and "animal" ("deer", "fox", "bear", "wolf",
  // "boar"); palette for "terrain" ("grass", "desert", "snow").
  std::string variant;
  int seed = 0;         // shape variation of nature props and terrain hills
  Color colour;         // multiplies the model's own colours
  std::string texture;  // optional: assets/textures/<name>.png
  bool visible = true;
  bool castShadows = true;

  // Terrain only: side length and hill height (metres), samples per side.
  float terrainSize = 200;
  float terrainHeight = 8;
  int terrainResolution = 101;

  // Pose of posable models: wings flap this many cycles per second of game time (0 = rest
  // pose) and this far (degrees). Legs stride with the ground the entity covers, through
  // this amplitude at a walk. Guns: bolt and magazine travel, 0..1.
  float poseCycle = 0;
  float poseAmplitude = 30;
  float boltPull = 0;
  float magazineOut = 0;
  // A falling body tumbles while the entity's animation plays this clip (empty: never):
  // it rolls and pitches at this many degrees per second, its wings held still.
  std::string tumbleClip;
  float tumbleSpeed = 0;
  // A four-legged body falls onto its side while the entity's animation plays this clip
  // (empty: never), and stays down.
  std::string fallClip;

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<MeshRenderer>& d);

 private:
  friend class MeshRendererSet;
  std::size_t slot_ = 0;  // index in the runtime's MeshRendererSet while enabled
};

// Every enabled MeshRenderer on an active entity, kept up to date by their enable and
// disable hooks so the renderer walks them each frame without a query.
class MeshRendererSet final : public Service {
 public:
  explicit MeshRendererSet(Runtime&) {}
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);

 private:
  std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
