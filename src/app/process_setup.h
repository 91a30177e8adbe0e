// What the process was given by whoever started it, made fit to run in
// before anything else opens a file or starts a thread.
#pragma once

#include <cstddef>
#include <string>

// Reopens on /dev/null whichever of descriptors 0 to 2 is closed, so that
// neither the log nor the X connection becomes one of them for a library's
// warning to be written into. Raises the soft limit on open files to the
// hard one. Asks sdl12-compat to let the game draw into the window's own
// buffer, unless the player chose the library's scaling. When no thread
// can be made, tells Mesa's software renderer, which would wait for its
// own threads forever, to use none; the game then plays without sound,
// since the sound device is opened on a thread of its own. Before any of
// that, bounds what each thread reserves of the address space: one heap
// for all, and a stack of a fixed size whatever the stack limit. Returns
// whether threads can be made.
bool prepareProcess();

// Why files in the game folder cannot be reached ("" when they can):
// its longest path, the folder followed by `longestName`, must stay within
// PATH_MAX.
std::string refusalOfFolder(const std::string& folder, std::size_t longestName);

// Why the process's address space is too small to play in ("" when it is
// not): below what the OpenGL driver, its threads, the pictures and the
// buffers of a fullscreen display over `screenPixels` take, the driver
// crashes or the pictures fail to load one by one. Read after
// prepareProcess, which bounds what each thread reserves and tells the
// renderer when it may start none.
std::string refusalOfAddressSpace(long long screenPixels);

// Why the main thread's stack is too small ("" when it is not): below it,
// opening the window overflows it.
std::string refusalOfStackLimit();

// Why the process may not open enough files at once ("" when it may): below
// what a run holds with a sound server, and one more file to read a picture
// or write opt.dat, a picture fails or Back cannot save. Read after
// prepareProcess has raised the soft limit to the hard one.
std::string refusalOfFileLimit();
