// Linked into the test programs and the game in sanitizer builds only.
//
// SDL unloads the libraries it opened at run time (the GL driver among them) before the
// process ends. LeakSanitizer reports after that: what such a library still holds from its
// own globals then reads as a leak from an unnamed module, which no suppression can match.
// ThreadSanitizer stops the process when a library its suppressions name is unloaded. With
// dlclose a no-op they stay mapped to the end: their allocations stay reachable (or, if one
// is truly lost, its stack names the library) and the suppressions keep holding. Nothing
// that runs depends on a library going away.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
