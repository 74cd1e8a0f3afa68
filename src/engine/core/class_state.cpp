/*
 * Keeps the reset functions in one list built on first use, so registering during static
 * initialisation is order-independent.
 */
#include "engine/core/class_state.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

bool registerClassReset(std::function<void()> reset) {
  resets().push_back(std::move(reset));
  return true;
}

void resetClassState() {
  for (auto& r : resets()) r();
}

}  // namespace engine
