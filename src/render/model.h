#pragma once
// Models made of named parts. Parts that move (wings, legs, the rifle's bolt and
// magazine) carry a joint and a pivot, so one pose value animates them without a
// skeleton: a flap angle for wings, a stride angle for legs, a travel for the bolt.
#include <memory>
#include <string>
#include <vector>

#include "render/mesh.h"

namespace render {

enum class Joint {
  Fixed,
  WingLeft,  // rotates about the body's forward axis at `pivot`
  WingRight,
  LegFrontLeft,  // swings about the side axis at the hip `pivot`
  LegFrontRight,
  LegBackLeft,
  LegBackRight,
  Head,      // nods with the stride
  Tail,      // sways with the stride
  Bolt,      // slides back along -z by `travel` metres at full pull
  Magazine,  // drops along -y by `travel` metres when removed
};

struct PoseParams {
  float flapDegrees = 0.0f;    // wing raise above the horizontal; negative lowers them
  float strideDegrees = 0.0f;  // leg swing; front-left and back-right move together
  float boltPull = 0.0f;       // 0 closed .. 1 fully back
  float magazineOut = 0.0f;    // 0 seated .. 1 removed
};

struct ModelPartData {
  std::string name;
  Joint joint = Joint::Fixed;
  engine::Vec3 pivot{0.0f};  // model space
  float travel = 0.0f;       // metres, for sliding joints
  MeshData mesh;
  // A cheaper mesh of this part alone drawn beyond `farDistance` metres from its centre
  // (0: none), for large models seen partly near and partly far (the terrain's tiles), and
  // a cheaper one still beyond `distantDistance` (0: none).
  MeshData far;
  float farDistance = 0.0f;
  MeshData distant;
  float distantDistance = 0.0f;
};

// A named point in model space (muzzle, shell ejection port, eye line).
struct Anchor {
  std::string name;
  engine::Vec3 position{0.0f};
};

struct ModelData {
  std::string name;
  std::vector<ModelPartData> parts;
  std::vector<Anchor> anchors;
  bool unlit = false;  // suggested material flags
  bool castsShadow = true;
  // Metres from the camera beyond which the model is not drawn at all (0: always drawn);
  // small props vanish into the grass long before this.
  float cullDistance = 0.0f;
  // Each placed copy vanishes at its own distance, up to this fraction nearer than
  // `cullDistance` (picked from its position), so a field thins out instead of ending at
  // a line (0: all at `cullDistance`).
  float cullSpread = 0.0f;
  // A cheaper single mesh drawn instead of the parts beyond `farDistance` metres (0: none).
  MeshData far;
  float farDistance = 0.0f;
  // A cheaper one still drawn instead of `far` beyond `distantDistance` metres (0: none),
  // each copy switching at its own distance, up to `distantSpread` of it nearer, so a
  // forest changes tree by tree rather than along a line.
  MeshData distant;
  float distantDistance = 0.0f;
  float distantSpread = 0.0f;

  // The part added last is returned; its mesh is filled by the caller.
  ModelPartData& addPart(std::string partName, Joint joint = Joint::Fixed,
                         const engine::Vec3& pivot = engine::Vec3(0.0f), float travel = 0.0f);
  // Position of the anchor called `anchor`, or false.
  bool findAnchor(const std::string& anchor, engine::Vec3& out) const;

  // Index of the part called `part`, or -1.
  int findPart(const std::string& part) const;
  // All parts merged in their rest pose (for collision shapes, bounds, tests).
  MeshData merged() const;
  std::size_t triangleCount() const;
};

// Model-space transform of a part for a pose.
engine::Mat4 partTransform(Joint joint, const engine::Vec3& pivot, float travel,
                           const PoseParams& pose);

// The uploaded model: one mesh per part.
class Model {
 public:
  struct Part {
    std::string name;
    Joint joint = Joint::Fixed;
    engine::Vec3 pivot{0.0f};
    float travel = 0.0f;
    Mesh mesh;
    Mesh far;  // invalid when the part has no far mesh
    float farDistance = 0.0f;
    Mesh distant;  // invalid when the part has no distant mesh
    float distantDistance = 0.0f;
    // The mesh this part is drawn with when its centre is sqrt(`distance2`) metres away.
    const Mesh& meshAt(float distance2) const;
  };

  Model() = default;
  explicit Model(const ModelData& data);
  const std::string& name() const { return name_; }
  const std::vector<Part>& parts() const { return parts_; }
  const Bounds& bounds() const { return bounds_; }
  const std::vector<Anchor>& anchors() const { return anchors_; }
  bool unlit() const { return unlit_; }
  bool castsShadow() const { return castsShadow_; }
  float cullDistance() const { return cullDistance_; }
  // The cull distance of the copy standing at `position` (see ModelData::cullSpread).
  float cullDistanceAt(const engine::Vec3& position) const;
  // The nearest any copy is culled at.
  float nearestCull() const { return cullDistance_ * (1.0f - cullSpread_); }
  // The low-detail mesh and the distance it takes over at; farMesh() invalid when none.
  const Mesh& farMesh() const { return farMesh_; }
  float farDistance() const { return farDistance_; }
  // The lowest-detail mesh (invalid when none) and the distance the copy at `position`
  // switches to it at.
  const Mesh& distantMesh() const { return distantMesh_; }
  float distantDistanceAt(const engine::Vec3& position) const;
  // What the copy at `position`, sqrt(`distance2`) metres from the eye, is drawn with
  // instead of its parts: the far or the distant mesh, or nullptr for the parts.
  const Mesh* coarseMeshAt(const engine::Vec3& position, float distance2) const;
  // Props of one fixed part keep their triangles on the CPU too, so copies standing still
  // can be merged into larger meshes (PropBatches); nullptr for every other model.
  const MeshData* nearData() const { return nearData_.get(); }
  const MeshData* farData() const { return farData_.get(); }

 private:
  std::string name_;
  std::vector<Part> parts_;
  std::vector<Anchor> anchors_;
  Bounds bounds_;
  bool unlit_ = false;
  bool castsShadow_ = true;
  float cullDistance_ = 0.0f;
  float cullSpread_ = 0.0f;
  std::shared_ptr<const MeshData> nearData_;
  std::shared_ptr<const MeshData> farData_;
  Mesh farMesh_;
  float farDistance_ = 0.0f;
  Mesh distantMesh_;
  float distantDistance_ = 0.0f;
  float distantSpread_ = 0.0f;
};

}  // namespace render
