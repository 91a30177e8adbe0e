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
// own threads forever, to use none; the game's own helpers then do their
// work in place. Returns whether threads can be made.
bool prepareProcess();

// Why files in the game folder cannot be reached ("" when they can):
// its longest path, the folder followed by `longestName`, must stay within
// PATH_MAX.
std::string refusalOfFolder(const std::string& folder, std::size_t longestName);

// Why the process's address space is too small to play in ("" when it is
// not): below what the OpenGL driver and the pictures take, the driver
// crashes or the pictures fail to load one by one.
std::string refusalOfAddressSpace();

// Why the process may not open enough files at once ("" when it may): below
// what a run holds with a sound server, and one more file to read a picture
// or write opt.dat, a picture fails or Back cannot save. Read after
// prepareProcess has raised the soft limit to the hard one.
std::string refusalOfFileLimit();
