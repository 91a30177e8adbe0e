#include "support/late_library.h"

#include <dlfcn.h>

#include "SDL.h"

bool lateLibraryOpen(const LateLibrary& library) {
    return library.handle.load() != nullptr;
}

void* lateSymbol(LateLibrary& library, const char* name) {
    std::call_once(library.opening, [&library] {
        void* const handle = dlopen(library.soname, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr)
            library.failure = dlerror();
        library.handle.store(handle);
    });
    void* const handle = library.handle.load();
    if (handle == nullptr) {
        SDL_SetError("%s", library.failure.c_str());
        return nullptr;
    }
    void* const symbol = dlsym(handle, name);
    if (symbol == nullptr)
        SDL_SetError("%s has no %s", library.soname, name);
    return symbol;
}
