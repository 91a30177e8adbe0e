// tools/media/manifest.txt, the one list of the game's media files, as the
// C++ tests read it.
#pragma once

#include <string>
#include <vector>

struct MediaEntry {
    std::string file;
    std::string kind; // "picture", "music" or "effect"
    std::string when; // "start" or "later"
    int width = 0;    // of a picture; 0 for a sound
    int height = 0;
    int frameWidth = 0; // of a sheet's frames; 0 for a picture drawn whole
    int frameHeight = 0;
};

// The entries in file order, read once. An unreadable or malformed manifest
// stops the program: no test can mean anything without it.
const std::vector<MediaEntry>& mediaManifest();

// File names in manifest order, of one kind and load time when given.
std::vector<std::string> manifestFiles(const std::string& kind = "", const std::string& when = "");

// The entry of `file`; a file the manifest does not list stops the program.
const MediaEntry& manifestEntry(const std::string& file);
