// Linked into every benchmark program: points the runtime's default asset folder at the
// build tree's data folder before main() runs.
#include "engine/core/data_location.h"

namespace {
[[maybe_unused]] const bool kDataFolderSet = (engine::setDefaultAssetDir(WS_BENCH_DATA_DIR), true);
}  // namespace
