// Damaged files under every media name: the game logs each one, runs on,
// and every screen still draws, with the mixer thread playing whatever the
// damaged tracks hold.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

#include "app/app_state.h"
#include "app/assets.h"
#include "app/main_loop.h"
#include "events.h"
#include "media_manifest.h"
#include "program_state.h"
#include "render/texture_size.h"
#include "rules/progress.h"
#include "support/paths.h"
#include "test_window.h"
#include "text.h"

#ifndef KALMORA_HARDENING_FIXTURES
#error "KALMORA_HARDENING_FIXTURES must name tests/hardening/fixtures"
#endif

namespace {
// The picture slots and the sounds loaded at start-up.
const int startUpPictures = static_cast<int>(manifestFiles("picture", "start").size());
const int startUpSounds = static_cast<int>(manifestFiles("", "start").size()) - startUpPictures;

std::string fixture(const char* name) {
    return readFile(std::string(KALMORA_HARDENING_FIXTURES) + "/" + name);
}

std::string extensionOf(const std::string& name) {
    return name.substr(name.rfind('.') + 1);
}

// An intact file in the named file's own format: the built media file when
// the build made one, else a fixture.
std::string intactFile(const std::string& name) {
    if (!builtMediaDir().empty()) {
        const std::string built = readFile(builtMediaDir() + "/" + name);
        if (!built.empty())
            return built;
    }
    const std::string extension = extensionOf(name);
    return fixture(extension == "png" ? "picture.png"
                                      : (extension == "jpg" ? "picture.jpg" : "sound.ogg"));
}

std::string randomBytes(std::mt19937& rng, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(rng() & 0xFF);
    return bytes;
}

// tooLarge: every picture and effect is refused, the music streams.
// budgetFilled: as many pictures load as the start-up budget holds.
// picturesRefused: every picture is refused, every sound loads.
enum Outcome { everyLoadFails, picturesLoad, tooLarge, budgetFilled, picturesRefused, anyOutcome };

struct Damage {
    const char* what;
    Outcome outcome;
    // The contents put under `name`; none (null) puts a folder there
    // instead, or a pipe when `pipe` is set.
    std::string (*contents)(const std::string& name, std::mt19937& rng);
    bool pipe = false;
};

std::string empty(const std::string&, std::mt19937&) {
    return "";
}
std::string cutInHalf(const std::string& name, std::mt19937&) {
    const std::string whole = intactFile(name);
    return whole.substr(0, whole.size() / 2);
}
std::string headerOnly(const std::string& name, std::mt19937&) {
    return intactFile(name).substr(0, 100);
}
std::string lastByteMissing(const std::string& name, std::mt19937&) {
    const std::string whole = intactFile(name);
    return whole.substr(0, whole.size() - 1);
}
// A PNG named .jpg, a JPEG named .png: pictures are told apart by their
// contents. A sound file holds a JPEG, a picture holds Ogg Vorbis.
std::string otherFormat(const std::string& name, std::mt19937&) {
    const std::string extension = extensionOf(name);
    if (extension == "jpg")
        return fixture("picture.png");
    if (extension == "png")
        return fixture("picture.jpg");
    return fixture("picture.jpg");
}
std::string noise(const std::string&, std::mt19937& rng) {
    return randomBytes(rng, 1 + rng() % 65536);
}
// The right signature, then noise: past the format check into the decoder.
std::string signatureThenNoise(const std::string& name, std::mt19937& rng) {
    const std::string extension = extensionOf(name);
    const std::string head = extension == "png"   ? std::string("\x89PNG\r\n\x1a\n", 8)
                             : extension == "jpg" ? std::string("\xFF\xD8\xFF\xE0", 4)
                                                  : std::string("OggS\0\x02", 6);
    return head + randomBytes(rng, 1 + rng() % 4096);
}
// Intact up to a point, then every later byte flipped.
std::string corruptTail(const std::string& name, std::mt19937& rng) {
    std::string bytes = intactFile(name);
    if (bytes.size() < 3)
        return bytes;
    for (std::size_t i = bytes.size() / 3 + rng() % (bytes.size() / 3); i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    return bytes;
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
}

// Small files declaring an 8000 by 30000 picture. The JPEG decodes to that
// size, the rows past its data filled in grey: 720 MB before padding. Any
// effect is three minutes long, 30 MB once decoded.
std::string hugeDeclaredSize(const std::string& name, std::mt19937&) {
    const std::string extension = extensionOf(name);
    if (extension == "ogg")
        return fixture("silence_3min.ogg");
    std::string bytes = fixture(extension == "png" ? "picture.png" : "picture.jpg");
    if (extension == "png") {
        putBigEndian(bytes, 16, 8000, 4);
        putBigEndian(bytes, 20, 30000, 4);
        putBigEndian(bytes, 29, crc32(bytes.substr(12, 17)), 4);
    } else {
        const std::size_t frame = bytes.find("\xFF\xC0");
        putBigEndian(bytes, frame + 5, 30000, 2);
        putBigEndian(bytes, frame + 7, 8000, 2);
    }
    return bytes;
}

// Every picture as large as one may be, every sound intact.
std::string largestPictures(const std::string& name, std::mt19937&) {
    return extensionOf(name) == "ogg" ? intactFile(name) : fixture("largest.png");
}

// Every picture 4096 by 2048: past the limit of one picture, though two of
// them would fit the start-up budget. Every sound intact.
std::string tooWidePictures(const std::string& name, std::mt19937&) {
    return extensionOf(name) == "ogg" ? intactFile(name) : fixture("too_wide.png");
}

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.what;
}

const Damage damages[] = {
    {"zero-byte files", everyLoadFails, empty},
    {"files cut in half", anyOutcome, cutInHalf},
    {"files cut after 100 bytes", anyOutcome, headerOnly},
    {"files missing their last byte", anyOutcome, lastByteMissing},
    {"files in another format", picturesLoad, otherFormat},
    {"random bytes", everyLoadFails, noise},
    {"a valid signature followed by noise", anyOutcome, signatureThenNoise},
    {"files corrupted past a point", anyOutcome, corruptTail},
    {"folders in place of files", everyLoadFails, nullptr},
    // Opening a pipe for reading waits for a writer that never comes.
    {"pipes in place of files", everyLoadFails, nullptr, true},
    {"pictures and effects too large to hold", tooLarge, hugeDeclaredSize},
    {"every picture as large as one may be", budgetFilled, largestPictures},
    {"every picture past the limit of one but within the budget", picturesRefused, tooWidePictures},
};

void writeDamagedMedia(const std::string& folder, const Damage& damage, std::mt19937& rng) {
    std::filesystem::create_directories(folder);
    const auto place = [&](const std::string& name) {
        if (damage.pipe)
            mkfifo((folder + name).c_str(), 0644);
        else if (damage.contents == nullptr)
            std::filesystem::create_directory(folder + name);
        else
            writeFile(folder + name, damage.contents(name, rng));
    };
    for (const std::string& name : manifestFiles())
        place(name);
}

long peakKilobytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void runTicks(int count) {
    for (int i = 0; i < count; ++i) {
        runTick();
        presentFrame();
    }
}

// A few ticks of each screen and dialog, with the pointer over the places
// that react, then the loads that happen only later in a game: the band
// backgrounds, the instructions page, the game-over track and the menu
// track again.
void visitEveryScreen() {
    const int spots[][2] = {{400, 300}, {300, 280}, {340, 250}, {470, 350},
                            {400, 470}, {700, 560}, {100, 100}, {330, 310}};
    for (const char* name : {menuScreen, creditsScreen, optionsScreen, gameOverScreen}) {
        screen = name;
        overlay = noOverlay;
        for (const auto& spot : spots) {
            pushMotion(spot[0], spot[1]);
            runTicks(2);
        }
        screen = name;
        pushPress(0, 0);
        runTicks(2);
    }
    for (const char* dialog : {noOverlay, quitQuestion, levelSolvedBanner}) {
        screen = gameScreen;
        overlay = dialog;
        startNewGame();
        for (const auto& spot : spots) {
            pushMotion(spot[0], spot[1]);
            runTicks(2);
        }
    }

    screen = menuScreen;
    overlay = noOverlay;
    pushMotion(300, 385); // Instructions
    runTicks(1);
    pushPress(0, 0);
    runTicks(3);
    screen = gameScreen;
    for (int32_t bandEnd : {19, 39, 54, 69, 84, 99, 114, 129, 139}) {
        level = bandEnd;
        overlay = levelSolvedBanner;
        advanceLevel();
        runTicks(2);
    }
    EXPECT_EQ(screen, gameOverScreen) << "solving the last level ends the game";
    pushPress(0, 0);
    runTicks(2);
    EXPECT_EQ(screen, menuScreen);
    // Let the mixer thread decode whatever the tracks and effects hold.
    playSound(clickSound, 0, 0);
    for (int i = 0; i < 20; ++i) {
        runTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Pictures only: every load replaces a sound's handle, failed or not.
void forgetPictures() {
    for (const PictureSlot& slot : pictureSlots)
        *slot.sprite = Sprite{};
}

// One window and mixer for the whole run: SDL_Quit would close the audio
// device under a mixer that still believes it open, and no later window
// would get the mixer's playback thread back. Each case loads from its own
// media folder and reads its own part of the log.
TestWindow* window = nullptr;

struct OneWindow : ::testing::Environment {
    void SetUp() override { window = new TestWindow(false); }
    void TearDown() override {
        delete window;
        window = nullptr;
    }
};
::testing::Environment* const oneWindow = ::testing::AddGlobalTestEnvironment(new OneWindow);

struct MediaCase {
    std::string logBefore;
    std::string folder;

    explicit MediaCase(const std::string& name) {
        resetProgramState();
        pauseProgram = [](uint32_t) {};
        forgetPictures(); // as in a process that starts with these files
        mediaDir = "media-" + name + "/";
        folder = window->folder.path + mediaDir;
        logBefore = window->log();
    }
    std::string log() const { return window->log().substr(logBefore.size()); }
};

std::string caseName(const char* what) {
    std::string name;
    for (const char* c = what; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

struct BadMedia : ::testing::TestWithParam<Damage> {};

TEST_P(BadMedia, StartUpLogsEachFileAndEveryScreenRunsOn) {
    const Damage& damage = GetParam();
    MediaCase media(caseName(damage.what));
    std::mt19937 rng(1234);
    writeDamagedMedia(media.folder, damage, rng);

    [[maybe_unused]] const long peakBefore = peakKilobytes();
    loadAllAssets();
    screen = menuScreen;
    playMusic(menuMusic);
    const std::string log = media.log();
    EXPECT_EQ(occurrences(log, "Texture "), startUpPictures) << log;
    // A missing effect's error text names Mix_LoadWAV_RW too.
    EXPECT_EQ(occurrences(log, "\nMix_LoadMUS ") + occurrences(log, "\nMix_LoadWAV "),
              startUpSounds)
        << log;
    const int picturesLoaded = occurrences(log, " loading ok\n");
    const int soundsLoaded = occurrences(log, " OK\n") - occurrences(log, "initialize OK\n");
    switch (damage.outcome) {
    case everyLoadFails:
        EXPECT_EQ(picturesLoaded, 0) << log;
        EXPECT_EQ(soundsLoaded, 0) << log;
        break;
    case picturesLoad:
        EXPECT_EQ(picturesLoaded, startUpPictures) << log;
        EXPECT_EQ(soundsLoaded, 0) << log;
        break;
    case tooLarge:
        EXPECT_EQ(picturesLoaded, 0) << log;
        EXPECT_EQ(occurrences(log, " Sound effect too long: "), startUpSounds - 2) << log;
        EXPECT_EQ(soundsLoaded, 2) << log;
        break;
    case budgetFilled:
        EXPECT_EQ(picturesLoaded, startUpPicturePixels / largestPicturePixels) << log;
        EXPECT_EQ(soundsLoaded, startUpSounds) << log;
        break;
    case picturesRefused:
        EXPECT_EQ(picturesLoaded, 0) << log;
        EXPECT_EQ(soundsLoaded, startUpSounds) << log;
        break;
    case anyOutcome:
        break;
    }
    for (const PictureSlot& slot : pictureSlots) {
        // Whatever loaded is a real picture; whatever did not left the
        // empty slot as it was.
        EXPECT_GE(slot.sprite->imageWidth, 0);
        EXPECT_GE(slot.sprite->imageHeight, 0);
        EXPECT_EQ(slot.sprite->textureId == 0, slot.sprite->imageWidth == 0) << damage.what;
    }

    visitEveryScreen();
    EXPECT_TRUE(running);
    // Whatever a damaged file declares, it costs no more than this. Under
    // AddressSanitizer freed blocks wait in a quarantine of up to 256 MB,
    // so the peak there tells nothing about the game.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(peakKilobytes() - peakBefore, 300 * 1024) << "kilobytes of peak growth";
#endif
    const std::string finalLog = media.log();
    EXPECT_EQ(occurrences(finalLog, "Texture back"), 9) << finalLog;
    EXPECT_EQ(occurrences(finalLog, "Mix_LoadMUS gameover.ogg"), 1) << finalLog;
    EXPECT_EQ(occurrences(finalLog, "Mix_LoadMUS m1.ogg"), 3) << finalLog;
}

INSTANTIATE_TEST_SUITE_P(EachDamage, BadMedia, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return caseName(info.param.what);
                         });

// A reload over pictures and sounds that loaded keeps every picture that
// now fails, so a damaged file met after a display rebuild costs nothing
// but its own slot.
TEST(BadMediaReload, DamagedFilesLeaveThePicturesLoadedBefore) {
    MediaCase mediaCase("reload");
    std::mt19937 rng(99);
    const std::string media = mediaCase.folder;
    writeDamagedMedia(media, damages[4], rng); // every picture loads
    loadAllAssets();
    Sprite before[pictureSlotCount];
    for (int i = 0; i < pictureSlotCount; ++i) {
        ASSERT_NE(pictureSlots[i].sprite->textureId, 0u) << i;
        before[i] = *pictureSlots[i].sprite;
    }

    std::filesystem::remove_all(media);
    writeDamagedMedia(media, damages[0], rng); // zero-byte files
    loadAllAssets();
    for (int i = 0; i < pictureSlotCount; ++i) {
        EXPECT_EQ(pictureSlots[i].sprite->textureId, before[i].textureId) << i;
        EXPECT_EQ(pictureSlots[i].sprite->imageWidth, before[i].imageWidth) << i;
        EXPECT_EQ(pictureSlots[i].sprite->frame.right, before[i].frame.right) << i;
    }
    EXPECT_EQ(menuMusic.handle, nullptr);
    screen = menuScreen;
    visitEveryScreen();
}
} // namespace
