// Linked into the test programs and the game in AddressSanitizer builds only.
//
// LeakSanitizer reports at exit, after SDL has unloaded the libraries it opened at run time
// (the GL driver among them). What such a library still holds from its own globals then
// reads as a leak from an unnamed module, which no suppression can match. With dlclose a
// no-op they stay mapped to the end: their allocations stay reachable, or, if one is truly
// lost, its stack names the library. Nothing that runs depends on a library going away.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
