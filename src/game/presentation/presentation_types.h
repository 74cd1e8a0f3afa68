#pragma once
// Makes the ambient presentation components known to scenes and scripts.
namespace game {
void registerPresentationTypes();
}
