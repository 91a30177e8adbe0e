// A shared library the game opens itself once the first frame is up, rather
// than having the loader open it before main. Loading a library costs its
// own time and makes every library loaded after it slower to link, the
// OpenGL driver among them, since each symbol is then looked up through one
// more library; so what the first frame does not need is not linked.
//
// The game reaches such a library only through a table of its own: a record
// of function pointers, one per function it calls, declared from one list
// and filled in one go when the library opens. A library or function that
// is missing leaves the table unusable as a whole, so the callers ask one
// question, never one per function.
//
// Each library states its list and its file name, and nothing else:
//
//     #define KALMORA_MIXER_FUNCTIONS(F) F(Mix_, OpenAudio) F(Mix_, PlayMusic)
//     struct MixerLibrary {
//         KALMORA_LATE_TABLE(KALMORA_MIXER_FUNCTIONS)
//     };
//     LateTable<MixerLibrary> late = {{"SDL_mixer"}, {}};
//     openLateTable(late, "libSDL_mixer-1.2.so.0");
//
// after which late.functions.PlayMusic is Mix_PlayMusic.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "SDL_loadso.h"

enum { lateUntried, lateOpened, lateMissing };

struct LateLibrary {
    const char* title; // as the log names it: "SDL_mixer"
    std::once_flag opening{};
    std::atomic<int> state{lateUntried};
    std::string failure{}; // why it is missing, written before state says so
};

// Opens the library from the file soname and fills its table with
// fill(object) the first time any thread asks; a thread that asks meanwhile
// waits for that one. True when every function was found; otherwise SDL's
// error says what is missing.
bool openLateLibrary(LateLibrary& library, const char* soname,
                     const std::function<bool(void* object)>& fill);

// Whether the table is filled, never opening the library. When not, SDL's
// error says why: the library is missing, or it was not opened yet.
bool lateLibraryOpen(const LateLibrary& library);

// The function called name in object, into function.
template <typename Function> bool findFunction(void* object, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
    return function != nullptr;
}

// The body of a table's record, from a list whose rows F(prefix, name) name
// the library's functions: a pointer of prefix##name's type called name for
// each, and fill, which finds them all in the opened library.
#define KALMORA_LATE_TABLE(FUNCTIONS)                                                              \
    FUNCTIONS(KALMORA_LATE_POINTER)                                                                \
    bool fill(void* object) {                                                                      \
        return FUNCTIONS(KALMORA_LATE_FIND) true;                                                  \
    }
#define KALMORA_LATE_POINTER(prefix, name) decltype(&prefix##name) name;
#define KALMORA_LATE_FIND(prefix, name) findFunction(object, #prefix #name, name)&&

// A library and its table, declared with KALMORA_LATE_TABLE.
template <typename Table> struct LateTable {
    LateLibrary library;
    Table functions;
};

// openLateLibrary for a table declared from its list.
template <typename Table> bool openLateTable(LateTable<Table>& late, const char* soname) {
    return openLateLibrary(late.library, soname,
                           [&late](void* object) { return late.functions.fill(object); });
}
