// A shared library the game opens the first time it calls into it, rather
// than having the loader open it before main. Loading a library costs its
// own time and makes every library loaded after it slower to link, the
// OpenGL driver among them, since each symbol is then looked up through one
// more library; so what the first frame does not need is not linked.
//
// The functions the game calls are defined in the game under the library's
// own names (see sound/mixer_library.cpp), each forwarding to the real one.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

struct LateLibrary {
    const char* soname;
    std::once_flag opening;
    std::atomic<void*> handle;
    std::string failure; // why it could not be opened
};

// Whether the library has been opened (never opens it).
bool lateLibraryOpen(const LateLibrary& library);

// The address of name in the library, opening it first if need be; nullptr
// when the library or the name is missing, with SDL's error saying which.
void* lateSymbol(LateLibrary& library, const char* name);

// The real function behind one of the game's stand-ins, looked up once.
#define LATE_FUNCTION(library, function)                                                           \
    static const auto real = reinterpret_cast<decltype(&function)>(lateSymbol(library, #function))
