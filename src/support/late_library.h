// A shared library the game opens itself once the first frame is up, rather
// than having the loader open it before main. Loading a library costs its
// own time and makes every library loaded after it slower to link, the
// OpenGL driver among them, since each symbol is then looked up through one
// more library; so what the first frame does not need is not linked.
//
// The game reaches such a library only through a table of its own: a record
// of function pointers, one per function it calls, declared from one list
// (see sound/mixer_library.h) and filled in one go when the library opens.
// A library or function that is missing leaves the table unusable as a
// whole, so the callers ask one question, never one per function.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "SDL_loadso.h"

struct LateLibrary {
    const char* title; // as the log names it: "SDL_mixer"
    std::once_flag opening;
    std::atomic<int> state; // lateUntried, lateOpened or lateMissing
    std::string failure;    // why it is missing, written before state says so
};
enum { lateUntried, lateOpened, lateMissing };

// Opens the library from the file soname and fills its table with
// fill(object) the first time any thread asks; a thread that asks meanwhile
// waits for that one. True when every function was found; otherwise SDL's
// error says what is missing.
bool openLateLibrary(LateLibrary& library, const char* soname, bool (*fill)(void* object));

// Whether the table is filled, never opening the library. When not, SDL's
// error says why: the library is missing, or it was not opened yet.
bool lateLibraryOpen(const LateLibrary& library);

// For a table's fill: the function called name in object, into function.
template <typename Function> bool findFunction(void* object, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
    return function != nullptr;
}
