#pragma once
// One place that makes every module's types and script steps known.
namespace app {
void registerEverything();
}
