#include <dlfcn.h>

#include <initializer_list>

namespace {

// NOTE: Mesa's GL drivers keep allocations in globals and unload with the last GL context, which
// the leak checker of sanitizer builds reports; loading them for good keeps those reachable.
struct GlDriversStayLoaded {
    GlDriversStayLoaded() {
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
} glDriversStayLoaded;

} // namespace
