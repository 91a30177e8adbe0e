#include "support/late_library.h"

#include "SDL.h"

bool openLateLibrary(LateLibrary& library, const char* soname,
                     const std::function<bool(void* object)>& fill) {
    std::call_once(library.opening, [&library, soname, &fill] {
        void* const object = SDL_LoadObject(soname);
        if (object != nullptr && fill(object)) {
            library.state.store(lateOpened);
            return;
        }
        // The object stays loaded when a function is missing: the ones
        // found before it point into it, though nothing calls them.
        library.failure = SDL_GetError();
        library.state.store(lateMissing);
    });
    return lateLibraryOpen(library);
}

bool lateLibraryOpen(const LateLibrary& library) {
    switch (library.state.load()) {
    case lateOpened:
        return true;
    case lateMissing:
        SDL_SetError("%s", library.failure.c_str());
        return false;
    default:
        SDL_SetError("%s is not open yet", library.title);
        return false;
    }
}
