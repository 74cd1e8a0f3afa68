#pragma once
// Makes the front end's panels, cards and indicators known to scenes and scripts.
namespace game {
void registerMenuTypes();
}
