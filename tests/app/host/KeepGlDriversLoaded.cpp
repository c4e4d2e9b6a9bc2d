#include <dlfcn.h>

#include <initializer_list>

namespace {

// NOTE: Mesa's GL drivers keep allocations in their globals and are unloaded when the last GL
// context goes, so the leak checker of sanitizer builds reports them as leaks of this program.
// Loading them once for good keeps those allocations reachable. Missing libraries are skipped.
struct KeepGlDriversLoaded {
    KeepGlDriversLoaded() {
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
} keepGlDriversLoaded;

} // namespace
