// Without SDL_mixer and SDL_image installed the game starts, plays silently
// and shows blank pictures, each failure in its log line. Its own process:
// the two libraries are named by files that do not exist before anything
// opens them.
#include <gtest/gtest.h>

#include <string>

#include "app/assets.h"
#include "media_manifest.h"
#include "render/image_library.h"
#include "sound/mixer_library.h"
#include "sound/sound.h"
#include "support/paths.h"
#include "test_window.h"
#include "text.h"

namespace {
const char* const absentMixer = "libkalmora-absent-mixer.so.0";
const char* const absentImages = "libkalmora-absent-image.so.0";

TEST(MissingLibraries, EveryPictureAndSoundFailsInItsLineAndTheGamePlaysOn) {
    mixerLibraryName = absentMixer;
    imageLibraryName = absentImages;
    TestWindow window;
    loadAllAssets();
    configureAudio(0, 0, 128, 128);
    playMusic(menuMusic);
    playSound(clickSound, 0, 0);
    haltSound(clickSound, 0);
    haltMusic(menuMusic);
    loadMusic(menuMusic, mediaDir, "gameover.ogg");
    playMusic(menuMusic);

    const std::string log = window.log();
    EXPECT_EQ(occurrences(log, "\nMix_open_audio -1\n"), 1) << log;
    for (const std::string& file : manifestFiles("picture", "start"))
        EXPECT_EQ(occurrences(log, "\nTexture " + file + " ERROR\n"), 1) << file << "\n" << log;
    // One line for each sound, saying the mixer is missing: the media are
    // all there.
    std::vector<std::string> sounds;
    for (const std::string& file : manifestFiles("music", "start"))
        sounds.push_back("Mix_LoadMUS " + file + " ");
    sounds.push_back("Mix_LoadMUS gameover.ogg ");
    for (const std::string& file : manifestFiles("effect", "start"))
        sounds.push_back("Mix_LoadWAV " + file + " ");
    for (const std::string& start : sounds) {
        EXPECT_EQ(occurrences(log, "\n" + start), 1) << start << "\n" << log;
        const std::size_t at = log.find("\n" + start);
        const std::string line = log.substr(at + 1, log.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(absentMixer), std::string::npos) << line;
    }
    EXPECT_EQ(menuMusic.handle, nullptr);
    EXPECT_EQ(clickSound.handle, nullptr);
    EXPECT_FALSE(mixerLibraryOpen());
    EXPECT_FALSE(openImageLibrary());
    EXPECT_NE(std::string(SDL_GetError()).find(absentImages), std::string::npos) << SDL_GetError();
}
} // namespace
