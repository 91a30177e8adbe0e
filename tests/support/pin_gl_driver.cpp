// Mesa unloads its DRI driver when SDL closes the X display, so a leak
// report at exit shows the driver's frames as "<unknown module>", which no
// suppression can name. Under the sanitizers the driver is loaded once more
// here, for good, so that its frames keep their module name to the end.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
struct PinnedDriver {
    PinnedDriver() {
        const char* const paths[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                     "/usr/lib/dri/swrast_dri.so"};
        for (const char* path : paths)
            if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr)
                return;
    }
};
const PinnedDriver pinnedDriver;
} // namespace
#endif
