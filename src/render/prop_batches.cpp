/*
 * Merges props that stand still into shared world-space meshes, grouped by ground tile, look and
 * switch distances. Each frame runs as beginFrame(), then absorb() for the visible renderers, then
 * draw(). absorb() tracks every candidate in a member slot and queues the settled ones; draw()
 * releases slots that were not offered, moves the queue into batches, rebuilds the dirty ones and
 * submits them. Slots and batches are addressed by index and recycled through free lists, so a
 * change just marks a batch dirty and the rebuild waits for draw().
 */
#include "render/prop_batches.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "render/renderer.h"

namespace render {

void appendPlaced(MeshData& out, const MeshData& mesh, const engine::Mat4& transform) {
  // Indices in mesh count from its own first vertex, so they are shifted by what out already
  // holds: with 24 vertices present, index 3 becomes 27.
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  const glm::mat3 turn(transform);
  out.vertices.reserve(out.vertices.size() + mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    Vertex placed = v;
    placed.position = engine::Vec3(transform * engine::Vec4(v.position, 1.0f));
    placed.normal = glm::normalize(turn * v.normal);
    out.vertices.push_back(placed);
  }
  out.indices.reserve(out.indices.size() + mesh.indices.size());
  for (std::uint32_t i : mesh.indices) out.indices.push_back(base + i);
}

// The order itself has no meaning and serves the map alone. A field left out of the tie would let
// props that differ in it share one batch.
bool PropBatches::BatchKey::operator<(const BatchKey& o) const {
  auto tied = [](const BatchKey& k) {
    return std::tie(k.tileX, k.tileZ, k.texture, k.colour.x, k.colour.y, k.colour.z, k.colour.w,
                    k.castsShadow, k.unlit, k.farDistance, k.cullDistance, k.nearestCull);
  };
  return tied(*this) < tied(o);
}

Material PropBatches::BatchKey::material() const {
  Material m;
  m.color = colour;
  m.texture = texture;
  m.castsShadow = castsShadow;
  m.unlit = unlit;
  return m;
}

PropBatches::PropBatches() = default;
PropBatches::~PropBatches() = default;

void PropBatches::clear() {
  members_.clear();
  freeSlots_.clear();
  slotOf_.clear();
  batches_.clear();
  freeBatches_.clear();
  batchIndex_.clear();
  joining_.clear();
  liveMembers_ = 0;
  stats_ = {};
}

void PropBatches::beginFrame(const engine::Vec3& eye) {
  ++frame_;
  eye_ = eye;
  seenMembers_ = 0;
  stats_.drawnAlone = 0;
  stats_.rebuilt = 0;
}

bool PropBatches::absorb(const engine::MeshRenderer& r, const Model& model, const Texture* texture) {
  // Animated props are turned away before they are marked as seen, so one that was merged earlier
  // loses its slot in the next draw().
  if (!model.nearData() || r.poseCycle != 0.0f || !r.tumbleClip.empty() || !r.fallClip.empty())
    return false;
  const std::uint64_t stamp = r.transform().poseStamp();
  const engine::Vec4 colour(r.colour.r, r.colour.g, r.colour.b, r.colour.a);
  auto [it, added] = slotOf_.try_emplace(r.id(), 0u);
  if (added) it->second = newSlot(r.id());
  const std::uint32_t slot = it->second;
  Member& m = members_[slot];
  // Counted once per frame even if the renderer is offered twice, which keeps the comparison with
  // liveMembers_ in draw() exact. Loose props count too, so they keep their slot and their loose
  // mark while they are offered.
  if (m.seenFrame != frame_) ++seenMembers_;
  m.seenFrame = frame_;
  if (m.loose) return false;
  const bool same = !added && m.stamp == stamp && m.model == &model && m.texture == texture &&
                    m.colour == colour && m.castsShadow == r.castShadows;
  if (!same) {
    if (m.batch >= 0) {
      // Moved or restyled after it was merged: out of its batch, and on its own for good.
      leave(slot);
      m.loose = true;
      return false;
    }
    // Still settling (or new): start the wait again from this pose.
    m.model = &model;
    m.texture = texture;
    m.colour = colour;
    m.castsShadow = r.castShadows;
    m.stamp = stamp;
    // The batch is baked from this copy of the matrix, so it has to be taken together with the
    // stamp that later reveals a move.
    m.world = r.transform().localToWorld();
    m.stillSince = frame_;
    return false;
  }
  if (m.batch < 0) {
    // A prop first seen in frame 10 and left untouched waits through frames 11 and 12 and joins in
    // frame 13.
    if (frame_ - m.stillSince < kSettleFrames) return false;
    joining_.push_back(slot);
    return true;  // merged below, in draw()
  }
  return true;
}

std::uint32_t PropBatches::newSlot(engine::ObjectId id) {
  std::uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(members_.size());
    members_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  members_[slot] = Member{};
  members_[slot].id = id;
  ++liveMembers_;
  return slot;
}

PropBatches::Batch& PropBatches::batchFor(const Member& m) {
  BatchKey key;
  const engine::Vec3 at(m.world[3]);
  // floor rather than a plain cast keeps tiles equal in size across zero: x = -5 gives tile -1,
  // where truncation would give 0 and merge it with x = 5.
  key.tileX = static_cast<int>(std::floor(at.x / kTileMetres));
  key.tileZ = static_cast<int>(std::floor(at.z / kTileMetres));
  key.texture = m.texture;
  key.colour = m.colour;
  key.castsShadow = m.castsShadow && m.model->castsShadow();
  key.unlit = m.model->unlit();
  // Zero stands for no far mesh: rebuild() then skips the far upload and reachOf() never answers
  // Far.
  key.farDistance = m.model->farData() ? m.model->farDistance() : 0.0f;
  key.cullDistance = m.model->cullDistance();
  key.nearestCull = m.model->nearestCull();
  auto [it, added] = batchIndex_.try_emplace(key, 0u);
  if (added) {
    std::uint32_t index;
    if (freeBatches_.empty()) {
      index = static_cast<std::uint32_t>(batches_.size());
      batches_.emplace_back();
    } else {
      index = freeBatches_.back();
      freeBatches_.pop_back();
    }
    it->second = index;
    Batch& b = batches_[index];
    b.key = key;
    b.index = index;
    b.used = true;
  }
  return batches_[it->second];
}

void PropBatches::leave(std::uint32_t slot) {
  Member& m = members_[slot];
  if (m.batch < 0) return;
  Batch& b = batches_[static_cast<std::size_t>(m.batch)];
  // The last member fills the gap, which avoids shifting the rest; member order does not matter to
  // the merged mesh.
  auto at = std::find(b.members.begin(), b.members.end(), slot);
  if (at != b.members.end()) {
    *at = b.members.back();
    b.members.pop_back();
  }
  b.dirty = true;
  m.batch = -1;
}

void PropBatches::releaseSlot(std::uint32_t slot) {
  // Leaving comes first because it needs the member's batch, and the id must be read before the
  // reset. The reset id marks the slot as free for the sweep and the joining loop in draw().
  leave(slot);
  slotOf_.erase(members_[slot].id);
  members_[slot] = Member{};
  freeSlots_.push_back(slot);
  --liveMembers_;
}

void PropBatches::rebuild(Batch& b) {
  b.dirty = false;
  ++stats_.rebuilt;
  if (b.members.empty()) {
    // The map entry goes while the key is still intact. The cleared batch keeps its index for
    // reuse and has used = false, so draw() passes over it.
    batchIndex_.erase(b.key);
    const std::uint32_t index = b.index;
    b = Batch{};
    b.index = index;
    freeBatches_.push_back(index);
    return;
  }
  MeshData far;
  engine::Vec3 lo(1e30f), hi(-1e30f);
  b.minCull = 1e30f;
  b.maxCull = 0.0f;
  for (std::uint32_t slot : b.members) {
    const Member& m = members_[slot];
    if (b.key.farDistance > 0.0f) appendPlaced(far, *m.model->farData(), m.world);
    const engine::Vec3 at(m.world[3]);
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
    const float cull = m.model->cullDistanceAt(at);
    b.minCull = std::min(b.minCull, cull);
    b.maxCull = std::max(b.maxCull, cull);
  }
  b.centre = (lo + hi) * 0.5f;
  // Half the diagonal of the box round the origins: origins at (0,0,0) and (6,0,8) give centre
  // (3,0,4) and radius 5. Mesh extents are not included.
  b.radius = glm::length(hi - lo) * 0.5f;
  // The upload must come before the move below, which empties the local data.
  if (b.key.farDistance > 0.0f) b.far.upload(far);
  if (keepMergedData_) b.farData = std::move(far);
  // The full-detail mesh is built when the tile first comes near (see nearMesh).
  b.near = Mesh{};
  b.nearData = MeshData{};
  b.nearBuilt = false;
}

const Mesh& PropBatches::nearMesh(Batch& b) {
  b.nearUsed = frame_;
  if (b.nearBuilt) return b.near;
  MeshData near;
  for (std::uint32_t slot : b.members) {
    const Member& m = members_[slot];
    appendPlaced(near, *m.model->nearData(), m.world);
  }
  b.near.upload(near);
  if (keepMergedData_) b.nearData = std::move(near);
  b.nearBuilt = true;
  return b.near;
}

PropBatches::Reach PropBatches::reachOf(const Batch& b) const {
  const float d = glm::length(eye_ - b.centre);
  // The nearest and farthest an origin can be from the eye, with zero as the floor when the eye is
  // inside the sphere. At distance 50 and radius 10 the span is 40 to 60, so a far distance of 30
  // gives Far, 70 gives Near and 45 gives Mixed.
  const float lo = std::max(d - b.radius, 0.0f);
  const float hi = d + b.radius;
  if (b.key.cullDistance > 0.0f) {
    // Culling is decided before the mesh choice. The whole tile goes when even its nearest point
    // lies beyond the largest cull distance; a span that passes the smallest one is left to the
    // single props.
    if (lo > b.maxCull) return Reach::Culled;
    if (hi > b.minCull) return Reach::Mixed;
  }
  if (b.key.farDistance > 0.0f) {
    if (lo > b.key.farDistance) return Reach::Far;
    if (hi > b.key.farDistance) return Reach::Mixed;
  }
  return Reach::Near;
}

void PropBatches::draw(Renderer& renderer) {
  // Props not offered this frame were hidden, disabled or destroyed.
  if (seenMembers_ < liveMembers_) {
    for (std::uint32_t slot = 0; slot < members_.size(); ++slot) {
      const Member& m = members_[slot];
      if (m.id != engine::kNullId && m.seenFrame != frame_) releaseSlot(slot);
    }
  }
  for (std::uint32_t slot : joining_) {
    Member& m = members_[slot];
    // A slot can be queued twice in a frame or released by the sweep above, and neither may add it
    // to a batch again.
    if (m.id == engine::kNullId || m.batch >= 0 || m.loose) continue;
    Batch& b = batchFor(m);
    m.batch = static_cast<std::int32_t>(b.index);
    b.members.push_back(slot);
    b.dirty = true;
  }
  joining_.clear();
  stats_.batches = 0;
  stats_.merged = 0;
  const engine::Mat4 unplaced(1.0f);
  for (Batch& b : batches_) {
    // Rebuilding comes before the used test because it may find the batch empty and free it.
    if (b.dirty) rebuild(b);
    if (!b.used) continue;
    if (b.nearBuilt && frame_ - b.nearUsed > kKeepNearFrames) {
      b.near = Mesh{};  // a tile left far behind gives its full-detail mesh back
      b.nearData = MeshData{};
      b.nearBuilt = false;
    }
    ++stats_.batches;
    stats_.merged += static_cast<int>(b.members.size());
    const Material material = b.key.material();
    switch (reachOf(b)) {
      case Reach::Culled:
        break;
      case Reach::Near:
        renderer.draw(nearMesh(b), material, unplaced);
        break;
      case Reach::Far:
        renderer.draw(b.far, material, unplaced);
        break;
      case Reach::Mixed:
        // Goes through the Model overload, which tests the cull distance and picks the mesh for
        // each prop from its own position.
        for (std::uint32_t slot : b.members) {
          const Member& m = members_[slot];
          renderer.draw(*m.model, material, m.world);
        }
        stats_.drawnAlone += static_cast<int>(b.members.size());
        break;
    }
  }
}

const MeshData* PropBatches::mergedNear(engine::ObjectId id) const {
  auto it = slotOf_.find(id);
  if (it == slotOf_.end() || members_[it->second].batch < 0) return nullptr;
  const Batch& b = batches_[static_cast<std::size_t>(members_[it->second].batch)];
  // Null as well until the tile has first been drawn near, and again once its full-detail mesh is
  // given back.
  return b.nearBuilt ? &b.nearData : nullptr;
}

const MeshData* PropBatches::mergedFar(engine::ObjectId id) const {
  auto it = slotOf_.find(id);
  if (it == slotOf_.end() || members_[it->second].batch < 0) return nullptr;
  // Points at empty data if copies were not being kept at the last rebuild or the props have no
  // far mesh.
  return &batches_[static_cast<std::size_t>(members_[it->second].batch)].farData;
}

}  // namespace render
