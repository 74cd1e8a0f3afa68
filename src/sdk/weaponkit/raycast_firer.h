#pragma once
// The hitscan part of a shot. fire() casts `rayCount` rays from this transform along its
// forward axis, each turned at random by up to ± `spread` degrees about its right and up axes, up
// to `range` metres on the layers of `layerMask` (triggers are passed through). For each
// ray that hits: a struck rigid body is pushed by `force` at the hit point, "Damage"
// (float) goes to the hit entity and its parents, an impact effect chosen by the hit
// entity's surface (impact_surface.h) or else its tag is spawned, "hitvector" (the hit point) goes to hits tagged "flesh", and
// the class-level shot-fired flag is raised. Messages need no receiver.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_state.h"
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics_types.h"

namespace sdk {

class RaycastFirer final : public engine::Component {
 public:
  static constexpr std::string_view kFleshTag = "flesh";

  float spread = 0.02f;  // ± deviation per axis, degrees
  float range = 100;     // metres
  float force = 500;     // newtons, over the next physics step
  float damage = 50;     // per ray
  int rayCount = 1;
  std::uint32_t layerMask = engine::kAllLayers;
  // Impact effects: the template at the same index as the hit entity's tag; other tags
  // get `defaultImpact` (none when empty). Effects face along the surface normal and go
  // after `impactLifetime` seconds (0 keeps them).
  std::vector<std::string> impactTags;
  std::vector<std::string> impactTemplates;
  std::string defaultImpact;
  float impactLifetime = 3;

  // Class-level: some ray has hit since the last firer started.
  static inline bool shotFired = false;

  // Casts the rays now; returns how many hit.
  int fire();
  // The impact template for a tag, or empty.
  const std::string& impactFor(std::string_view tag) const;
  // For a struck entity: its own or an ancestor's surface, else by its tag.
  const std::string& impactFor(const engine::Entity& struck) const;

  void onStart() override;

  static void describe(engine::Describe<RaycastFirer>& d);

 private:
  static inline const bool kFlagReset = engine::registerClassReset([] { shotFired = false; });
};

}  // namespace sdk
