/*
 * Parses the manifest named at build time into a list on the first request and keeps it for the
 * life of the process. The lookups walk that list from the start, and a fault in the file ends in
 * giveUp, which names the manifest and aborts.
 */
#include "media_manifest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef KALMORA_MEDIA_MANIFEST
#error "KALMORA_MEDIA_MANIFEST must name tools/media/manifest.txt"
#endif

namespace {
[[noreturn]] void giveUp(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", KALMORA_MEDIA_MANIFEST, why.c_str());
    std::abort();
}

// "800x600" into its two numbers; "-" leaves them 0.
void readPair(const std::string& text, int& first, int& second) {
    if (text == "-")
        return;
    // "800x600" reads as 800, 'x' and 600; a text such as "800" runs out before the letter and is
    // refused.
    char by = 0;
    std::istringstream in(text);
    if (!(in >> first >> by >> second) || by != 'x')
        giveUp("not a width x height: " + text);
}

std::vector<MediaEntry> readManifest() {
    std::ifstream in(KALMORA_MEDIA_MANIFEST);
    if (!in)
        giveUp("cannot read it");
    std::vector<MediaEntry> entries;
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and the whole line is kept. A line left blank is skipped
        // below.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        MediaEntry entry;
        std::string size, frame, frames;
        if (!(words >> entry.file))
            continue;
        // The last column is read only to require that it is there; its value is not kept.
        if (!(words >> entry.kind >> entry.when >> size >> frame >> frames))
            giveUp("short line: " + line);
        // Other kinds must still fill the size column, but its text is not parsed.
        if (entry.kind == "picture")
            readPair(size, entry.width, entry.height);
        readPair(frame, entry.frameWidth, entry.frameHeight);
        entries.push_back(entry);
    }
    return entries;
}
} // namespace

const std::vector<MediaEntry>& mediaManifest() {
    static const std::vector<MediaEntry> entries = readManifest();
    return entries;
}

// An empty kind or when matches every entry, so calling with neither lists all files.
std::vector<std::string> manifestFiles(const std::string& kind, const std::string& when) {
    std::vector<std::string> files;
    for (const MediaEntry& entry : mediaManifest())
        if ((kind.empty() || entry.kind == kind) && (when.empty() || entry.when == when))
            files.push_back(entry.file);
    return files;
}

// The reference stays valid because the list is never changed after loading. No return is needed
// at the end, as giveUp does not come back.
const MediaEntry& manifestEntry(const std::string& file) {
    for (const MediaEntry& entry : mediaManifest())
        if (entry.file == file)
            return entry;
    giveUp(file + " is not listed");
}
