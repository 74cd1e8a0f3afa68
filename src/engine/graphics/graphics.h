#pragma once
// Makes the graphics component types (MeshRenderer) known to scenes and scripts.
namespace engine {
void registerGraphicsTypes();
}
