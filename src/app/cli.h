#pragma once
// The command line of the wildscope binary.
#include <optional>
#include <string>
#include <vector>

#include "app/options/options.h"

namespace app {

// Parses argv. On a bad option or value returns nullopt and sets `error` to one line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usage();

}  // namespace app
