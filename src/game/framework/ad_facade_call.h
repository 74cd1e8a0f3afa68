#pragma once
// The ad kit sits above this layer (its facade is itself a Singleton), so framework code
// reaches the facade's operations by their reflected names.
#include <string_view>

namespace game {

// Calls a no-argument operation of the live ad facade ("AdManager"). With no facade
// alive the call is logged as "AdManager missing: <operation>" and skipped.
void callAdManager(std::string_view operation);

}  // namespace game
