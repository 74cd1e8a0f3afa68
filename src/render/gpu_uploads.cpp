#include "render/gpu_uploads.h"

namespace render {
namespace {
GpuUploads counts;
}  // namespace

GpuUploads& gpuUploads() { return counts; }

}  // namespace render
