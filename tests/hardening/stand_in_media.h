// Plain BMP pictures under every picture name of the media manifest, at the
// sizes the screens' hit tests rely on, for builds that did not generate the
// real media folder. SDL_image recognises a picture by its contents, not its name, so
// a BMP called menu1.jpg loads like the real one.
#pragma once

#include <string>

// Writes the pictures into `folder` (which must exist). Sounds are left out:
// the game runs silent without them.
void writeStandInPictures(const std::string& folder);

// The media folder a test should link: the built one when there is one,
// else a folder of stand-in pictures created under `scratch`.
std::string mediaForTests(const std::string& scratch);
