#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "sanitizer.h"
#include "sound/audio_device.h"
#include "sound/sound.h"
#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"
#include "test_window.h"

#ifndef KALMORA_SOUND_FIXTURES
#error "KALMORA_SOUND_FIXTURES must name tests/sound/fixtures"
#endif

namespace {
const std::string fixtureFolder = "fixtures/";

void linkFixtures(const TempFolder& folder) {
    std::filesystem::create_directory_symlink(KALMORA_SOUND_FIXTURES, folder.path + "fixtures");
}

// A window with the mixer open on SDL's disk driver, which writes every
// mixed sample to SDL_DISKAUDIOFILE in real time.
struct SoundWindow : ::testing::Test {
    TestWindow window{false};
    SoundWindow() {
        linkFixtures(window.folder);
        configureAudio(0, 0, 128, 128);
    }
    std::string logSince(const std::string& before) const {
        return window.log().substr(before.size());
    }
};

// The game's holders live as long as the process; a test's own holders
// die with the test, so it frees what they still hold.
void release(MusicTrack& track) {
    haltMusic(track);
    Mix_FreeMusic(track.handle);
    track.handle = nullptr;
}

void release(SoundEffect& effect) {
    Mix_FreeChunk(effect.handle);
    effect.handle = nullptr;
}

std::string audioFile() {
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    return path != nullptr ? path : "";
}

// Waits until the device has written `bytes` more after `from`, then says
// whether any of those samples is audible. The wait follows the device's
// own progress, so a slow machine only takes longer.
bool audibleAfter(std::uintmax_t from, std::uintmax_t bytes = 8 * 8192) {
    for (int wait = 0; wait < 400 && std::filesystem::file_size(audioFile()) < from + bytes; ++wait)
        SDL_Delay(50);
    const std::string samples = readFile(audioFile());
    EXPECT_GE(samples.size(), from + bytes) << "the audio device stalled";
    for (std::size_t i = from & ~std::uintmax_t(1); i + 1 < samples.size(); i += 2) {
        const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(samples[i]) |
                                                    static_cast<uint8_t>(samples[i + 1]) << 8);
        if (sample > 1000 || sample < -1000)
            return true;
    }
    return false;
}

std::uintmax_t audioWritten() {
    return std::filesystem::file_size(audioFile());
}

TEST_F(SoundWindow, EachLoadWritesOneLineWithTheBareFileName) {
    std::filesystem::create_directory(window.folder.file("junk"));
    writeFile(window.folder.file("junk/noise.ogg"), "this is not an Ogg Vorbis stream\n");
    struct LoadCase {
        bool music;
        const char* folder;
        const char* file;
        bool loads;
    };
    const LoadCase cases[] = {
        {true, "fixtures/", "tone.ogg", true},    {false, "fixtures/", "tone.ogg", true},
        {true, "fixtures/", "absent.ogg", false}, {false, "fixtures/", "absent.ogg", false},
        {true, "junk/", "noise.ogg", false},      {false, "junk/", "noise.ogg", false},
    };
    for (const LoadCase& c : cases) {
        const std::string prefix = c.music ? "Mix_LoadMUS " : "Mix_LoadWAV ";
        const std::string before = window.log();
        MusicTrack track = {};
        SoundEffect effect = {};
        if (c.music)
            loadMusic(track, c.folder, c.file);
        else
            loadSound(effect, c.folder, c.file);
        const std::string error = SDL_GetError();
        const bool loaded = (c.music ? static_cast<void*>(track.handle) : effect.handle) != nullptr;
        release(track);
        release(effect);

        EXPECT_EQ(loaded, c.loads) << prefix << c.file;
        if (c.loads) {
            EXPECT_EQ(logSince(before), prefix + c.file + " OK\n");
        } else {
            EXPECT_FALSE(error.empty()) << prefix << c.file;
            EXPECT_EQ(logSince(before), prefix + c.file + " " + error + "\n");
        }
    }
}

TEST_F(SoundWindow, APlayingTrackReachesTheDeviceAndHaltingSilencesIt) {
    MusicTrack track = {};
    loadMusic(track, fixtureFolder, "tone.ogg");
    ASSERT_NE(track.handle, nullptr);
    // Nothing plays yet: the device writes silence.
    const std::uintmax_t start = audioWritten();
    EXPECT_FALSE(audibleAfter(0, start + 4 * 8192));

    const std::uintmax_t played = audioWritten();
    playMusic(track);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    EXPECT_TRUE(audibleAfter(played));

    haltMusic(track);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Allow for buffers mixed before the halt, then expect silence.
    const std::uintmax_t halted = audioWritten() + 3 * 8192;
    EXPECT_FALSE(audibleAfter(halted, 4 * 8192));
    release(track);
}

TEST_F(SoundWindow, EffectsShareChannelZeroAndTheLatestWins) {
    SoundEffect first = {};
    SoundEffect second = {};
    loadSound(first, fixtureFolder, "tone.ogg");
    loadSound(second, fixtureFolder, "tone.ogg");
    ASSERT_NE(first.handle, nullptr);
    ASSERT_NE(second.handle, nullptr);

    const std::uintmax_t before = audioWritten();
    playSound(first, 0, 0);
    EXPECT_EQ(Mix_GetChunk(0), first.handle);
    playSound(second, 0, 0);
    EXPECT_EQ(Mix_GetChunk(0), second.handle);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Volume(0, -1), 128);
    EXPECT_TRUE(audibleAfter(before, 4 * 8192));

    haltSound(first, 0); // stops the channel whatever sounds on it
    EXPECT_EQ(Mix_Playing(0), 0);
    release(first);
    release(second);
}

TEST_F(SoundWindow, DisabledMusicAndSoundOnlySetVolumes) {
    MusicTrack track = {};
    SoundEffect effect = {};
    loadMusic(track, fixtureFolder, "tone.ogg");
    loadSound(effect, fixtureFolder, "tone.ogg");

    configureAudio(1, 1, 64, 32);
    playMusic(track);
    playSound(effect, 0, 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(Mix_Volume(0, -1), 32);

    // Music already playing goes on when a disabled start is asked for.
    configureAudio(0, 0, 128, 128);
    playMusic(track);
    configureAudio(1, 1, 100, 100);
    MusicTrack other = {};
    playMusic(other);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 100);

    // A track without a handle is refused and the old music plays on.
    configureAudio(0, 0, 128, 128);
    playMusic(other);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    release(track);
    release(effect);
}

// A reload replaces the handle; the one it replaces may still be sounding
// and must be neither cut off nor freed under the mixer.
TEST_F(SoundWindow, AReloadNeverCutsWhatIsSounding) {
    MusicTrack track = {};
    loadMusic(track, fixtureFolder, "tone.ogg");
    playMusic(track);
    const auto* playingHandle = track.handle;
    loadMusic(track, fixtureFolder, "tone.ogg");
    ASSERT_NE(track.handle, nullptr);
    EXPECT_NE(track.handle, playingHandle);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(audibleAfter(audioWritten()));

    SoundEffect effect = {};
    loadSound(effect, fixtureFolder, "tone.ogg");
    playSound(effect, 0, 0);
    Mix_Chunk* const soundingChunk = effect.handle;
    loadSound(effect, fixtureFolder, "tone.ogg");
    EXPECT_NE(effect.handle, soundingChunk);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_GetChunk(0), soundingChunk);

    // The new handles play in turn, replacing the old sounds; then many
    // reloads of silent holders follow, as display rebuilds would make.
    playMusic(track);
    playSound(effect, 0, 0);
    EXPECT_EQ(Mix_GetChunk(0), effect.handle);
    haltMusic(track);
    haltSound(effect, 0);
    for (int i = 0; i < 40; ++i) {
        loadMusic(track, fixtureFolder, "tone.ogg");
        loadSound(effect, fixtureFolder, "tone.ogg");
    }
    const std::uintmax_t before = audioWritten();
    playMusic(track);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(audibleAfter(before));
    release(track);
    release(effect);
}

// Before the display opens the mixer, and after it is closed, every
// operation is called as usual and must do no harm.
TEST(ClosedMixer, EveryOperationIsHarmless) {
    TempFolder folder;
    linkFixtures(folder);
    executableDir(folder.path + "kalmora");
    logStream.clear();
    openLog();

    MusicTrack track = {};
    SoundEffect effect = {};
    configureAudio(0, 0, 128, 128);
    loadMusic(track, fixtureFolder, "tone.ogg");
    loadSound(effect, fixtureFolder, "tone.ogg");
    playMusic(track);
    playSound(effect, 0, 0);
    loadMusic(track, fixtureFolder, "tone.ogg");
    loadSound(effect, fixtureFolder, "tone.ogg");
    haltMusic(track);
    haltSound(effect, 0);
    logStream.flush();
    const std::string log = readFile(folder.file("log.txt"));
    // One line per load, whatever the mixer made of it.
    int lines = 0;
    std::size_t at = 0;
    for (std::size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
        EXPECT_TRUE(log.compare(at, 21, "Mix_LoadMUS tone.ogg ") == 0 ||
                    log.compare(at, 21, "Mix_LoadWAV tone.ogg ") == 0)
            << log.substr(at, end - at);
    EXPECT_EQ(lines, 4) << log;
    logStream.clear();

    // Opened, loaded, playing, then closed under the holders.
    {
        TestWindow window(false);
        linkFixtures(window.folder);
        loadMusic(track, fixtureFolder, "tone.ogg");
        loadSound(effect, fixtureFolder, "tone.ogg");
        ASSERT_NE(track.handle, nullptr);
        ASSERT_NE(effect.handle, nullptr);
        playMusic(track);
        playSound(effect, 0, 0);
        ASSERT_TRUE(closeSoundDevice(soundDeviceBoundMs));
        configureAudio(0, 0, 128, 128);
        playMusic(track);
        playSound(effect, 0, 0);
        loadMusic(track, fixtureFolder, "tone.ogg");
        loadSound(effect, fixtureFolder, "tone.ogg");
        haltMusic(track);
        haltSound(effect, 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        release(track);
        release(effect);
    }
}

// The address space this process has mapped now.
rlim_t mappedBytes() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// A device lost when no thread can be had to open it again: the game plays
// on silently, and the log says so once rather than nothing.
TEST(SoundDevice, ALossWithNoThreadToOpenItAgainIsSaidOnce) {
#if defined(KALMORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit in these limits";
#endif
    TestWindow window(false);
    ASSERT_EQ(soundDevice.state, SoundDeviceState::ready);
    const std::string before = window.log();
    Mix_CloseAudio(); // as a device whose server went away: SDL says it stopped
    // No room left for a thread's stack. The C library keeps the stacks of
    // threads that ended, the helper's among them, for the next thread: a
    // few threads that wait take them first.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> holders;
    for (int i = 0; i < 8; ++i)
        holders.emplace_back([released] { released.wait(); });
    rlimit space = {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &space), 0);
    const rlimit tight = {mappedBytes() + (1 << 20), space.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    SoundDeviceState states[3];
    for (SoundDeviceState& state : states)
        state = checkSoundDevice(0).state;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &space), 0);
    release.set_value();
    for (std::thread& holder : holders)
        holder.join();
    for (SoundDeviceState state : states)
        EXPECT_EQ(state, SoundDeviceState::failed);
    const std::string said = window.log().substr(before.size());
    const std::string lost = "Sound device lost: playing silently until it is back\n"
                             "Sound device not tried again: no thread for it: ";
    EXPECT_EQ(said.compare(0, lost.size(), lost), 0) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}
} // namespace
