#pragma once
// Still props merged per square of ground. A forest is thousands of copies of a few small
// models; drawn one by one, the software rasteriser pays for every copy on top of its
// triangles. Props that have stood still for a few frames are baked into one mesh per
// material per tile (and a second of their far meshes), so a tile costs one draw and is
// culled whole. A tile part near and part beyond a switch distance draws its props one by
// one instead, each choosing its own mesh as before, so nothing pops at a tile's edge.
// A prop that moves, changes its look, hides, is disabled or destroyed leaves its batch at
// once (the batch is rebuilt without it); a prop that moved is drawn alone from then on.
// Far meshes are merged for every tile, full-detail ones only for the tiles near the eye.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/model.h"

namespace engine {
class MeshRenderer;
}

namespace render {

class Renderer;
class Texture;

// Appends `mesh` placed by `transform` to `out` in world space: positions, and normals
// turned the way the lit shader turns them (the merged mesh is drawn unplaced).
void appendPlaced(MeshData& out, const MeshData& mesh, const engine::Mat4& transform);

struct PropBatchStats {
  int batches = 0;       // tile batches holding props
  int merged = 0;        // props held by batches
  int drawnAlone = 0;    // of those, drawn one by one this frame (tiles across a switch)
  int rebuilt = 0;       // batches rebuilt this frame
};

class PropBatches {
 public:
  // Metres per side of a tile of ground.
  static constexpr float kTileMetres = 16.0f;
  // Frames a prop must stand still before it is merged.
  static constexpr std::int64_t kSettleFrames = 3;
  // Frames a tile's full-detail mesh is kept once the tile is no longer near (about ten
  // seconds): only the tiles round the player hold one, which bounds the memory.
  static constexpr std::int64_t kKeepNearFrames = 600;

  PropBatches();
  ~PropBatches();
  PropBatches(const PropBatches&) = delete;
  PropBatches& operator=(const PropBatches&) = delete;

  // Starts a frame seen from `eye` (world metres).
  void beginFrame(const engine::Vec3& eye);
  // Offers a visible renderer of the world drawn with `model` and `texture`: true when its
  // batch draws it this frame; false when the caller must draw it itself (not a still
  // prop, still settling, or moved since it was merged).
  bool absorb(const engine::MeshRenderer& renderer, const Model& model, const Texture* texture);
  // Drops the props that were not offered this frame, merges the settled ones, rebuilds
  // what changed and submits every batch to `renderer` (which culls each against the view
  // and the sun's shadow square). Call inside the renderer's pass, after the offers.
  void draw(Renderer& renderer);
  // Frees every batch (needs the GL context that made them).
  void clear();

  const PropBatchStats& stats() const { return stats_; }
  // Keeps a CPU copy of every merged mesh, for mergedNear() and mergedFar().
  void keepMergedData(bool keep) { keepMergedData_ = keep; }
  // The merged meshes of the batch holding the prop of entity-component `id`, or nullptr
  // when the prop is not merged (tests compare them with the props' own meshes).
  const MeshData* mergedNear(engine::ObjectId id) const;
  const MeshData* mergedFar(engine::ObjectId id) const;

 private:
  struct Member {
    engine::ObjectId id = engine::kNullId;  // kNullId: a free slot
    const Model* model = nullptr;
    const Texture* texture = nullptr;
    engine::Vec4 colour{1.0f};
    bool castsShadow = true;
    bool loose = false;  // moved after it was merged: its owner draws it from now on
    std::int32_t batch = -1;
    std::uint64_t stamp = 0;  // the transform's pose stamp when it was placed
    engine::Mat4 world{1.0f};
    std::int64_t stillSince = 0;
    std::int64_t seenFrame = -1;
  };
  // What props must share to be merged: a tile, everything that picks their material,
  // and the distances they switch at.
  struct BatchKey {
    int tileX = 0, tileZ = 0;
    const Texture* texture = nullptr;
    engine::Vec4 colour{1.0f};
    bool castsShadow = true;
    bool unlit = false;
    float farDistance = 0.0f, cullDistance = 0.0f, nearestCull = 0.0f;
    bool operator<(const BatchKey& other) const;
    Material material() const;
  };
  struct Batch {
    BatchKey key;
    std::uint32_t index = 0;  // in batches_
    bool used = false;
    bool dirty = false;
    std::vector<std::uint32_t> members;
    Mesh near, far;
    MeshData nearData, farData;  // kept only when keepMergedData()
    bool nearBuilt = false;
    std::int64_t nearUsed = 0;  // the last frame the full-detail mesh was drawn
    // The sphere round the props' origins, which their switch distances are measured
    // from, and the nearest and farthest any of them is culled at.
    engine::Vec3 centre{0.0f};
    float radius = 0.0f;
    float minCull = 0.0f, maxCull = 0.0f;
  };
  enum class Reach : std::uint8_t { Near, Far, Culled, Mixed };

  std::uint32_t newSlot(engine::ObjectId id);
  Batch& batchFor(const Member& member);
  void leave(std::uint32_t slot);
  void releaseSlot(std::uint32_t slot);
  void rebuild(Batch& batch);
  const Mesh& nearMesh(Batch& batch);
  Reach reachOf(const Batch& batch) const;

  std::vector<Member> members_;
  std::vector<std::uint32_t> freeSlots_;
  std::unordered_map<engine::ObjectId, std::uint32_t> slotOf_;
  std::deque<Batch> batches_;  // a deque: the renderer holds pointers to their meshes
  std::vector<std::uint32_t> freeBatches_;
  std::map<BatchKey, std::uint32_t> batchIndex_;
  std::vector<std::uint32_t> joining_;
  int liveMembers_ = 0;
  int seenMembers_ = 0;  // this frame
  bool keepMergedData_ = false;
  std::int64_t frame_ = 0;
  engine::Vec3 eye_{0.0f};
  PropBatchStats stats_;
};

}  // namespace render
