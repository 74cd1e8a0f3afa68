#pragma once
// What a shot throws up where it strikes this entity (or anything under it): a surface of
// its own that outranks the firer's table of tags. Targets that share one tag can so
// answer differently — feathers from a bird, a puff of fur from a deer.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace sdk {

class ImpactSurface final : public engine::Component {
 public:
  std::string impact;  // effect template; empty: the firer's choice by tag

  static void describe(engine::Describe<ImpactSurface>& d);
};

}  // namespace sdk
