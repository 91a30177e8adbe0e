#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "app/app_state.h"
#include "app/assets.h"
#include "app/main_loop.h"
#include "events.h"
#include "media_manifest.h"
#include "program_state.h"
#include "render/display.h"
#include "render/gl.h"
#include "render/picture_file.h"
#include "render/present.h"
#include "sound/audio_device.h"
#include "support/layout.h"
#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"
#include "test_window.h"

#ifndef KALMORA_RENDER_FIXTURES
#error "KALMORA_RENDER_FIXTURES must name tests/render/fixtures"
#endif
#ifndef KALMORA_SOUND_FIXTURES
#error "KALMORA_SOUND_FIXTURES must name tests/sound/fixtures"
#endif

namespace fs = std::filesystem;

namespace {
// Every slot as a fresh process has it. The textures went with the display
// that made them; the mixer handles are freed here.
void clearSlots() {
    for (const PictureSlot& slot : pictureSlots)
        *slot.sprite = Sprite{};
    Mix_HaltMusic();
    for (const MusicSlot& slot : musicSlots) {
        Mix_FreeMusic(slot.track->handle);
        slot.track->handle = nullptr;
    }
    for (const EffectSlot& slot : effectSlots) {
        Mix_FreeChunk(slot.effect->handle);
        slot.effect->handle = nullptr;
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

const std::string displayLines = "Video initialize OK\n"
                                 "SDL video initialize OK\n"
                                 "SDL audio initialize OK\n"
                                 "Mix_open_audio 0\n";

// What loading the catalogue logs, from the manifest: the order in which it
// lists what start-up loads is the order of the log.
std::string pictureLines() {
    std::string text;
    for (const std::string& file : manifestFiles("picture", "start"))
        text += "Texture " + file + " loading ok\n";
    return text;
}
std::string soundLines(const std::string& ending = "OK") {
    std::string text;
    for (const std::string& file : manifestFiles("music", "start"))
        text += "Mix_LoadMUS " + file + " " + ending + "\n";
    for (const std::string& file : manifestFiles("effect", "start"))
        text += "Mix_LoadWAV " + file + " " + ending + "\n";
    return text;
}
std::string loadedLines() {
    return pictureLines() + soundLines();
}

// The catalogue's geometry. `whole` stands for the loaded picture's own
// width or height, which the catalogue leaves as loadSprite set it;
// `byTheMenu` for the height of the menu strips, which the menu moves from
// item to item.
const int whole = -1;
const float byTheMenu = -2;
struct Geometry {
    Sprite* sprite;
    const char* name;
    int frameRight, frameBottom;
    float width, height;
    float x, y;
};
const Geometry geometry[] = {
    {&backgroundSprite, "background", whole, whole, whole, whole, 0, 0},
    {&blockSprite, "block", 40, 40, 40, 40, 0, 0},
    {&cursorSprite, "cursor", 40, 40, 40, 40, 0, 0},
    {&digitSprite, "digit", 32, 32, 32, 32, 0, 0},
    {&menuSprite, "menu", whole, menuItemHeight, whole, menuItemHeight, menuLeft, byTheMenu},
    {&menuLitSprite, "menuLit", whole, menuItemHeight, whole, menuItemHeight, menuLeft, byTheMenu},
    {&introSprite, "intro", whole, whole, whole, whole, 0, 0},
    {&creditsSprite, "credits", whole, whole, whole, whole, 0, 0},
    {&gameOverSprite, "gameOver", whole, whole, whole, whole, 0, 0},
    {&optionsSprite, "options", whole, whole, whole, whole, 0, 0},
    {&askSprite, "ask", whole, whole, whole, whole, askLeft, askTop},
    {&wellDoneSprite, "wellDone", whole, whole, whole, whole, bannerLeft, bannerTop},
    {&yesSprite, "yes", yesWidth, buttonHeight, yesWidth, buttonHeight, yesLeft, yesTop},
    {&noSprite, "no", noWidth, buttonHeight, noWidth, buttonHeight, noLeft, noTop},
    {&arrowLeftSprite, "arrowLeft", 64, 64, 64, 64, 0, 0},
    {&arrowRightSprite, "arrowRight", 64, 64, 64, 64, 0, 0},
    {&fullscreenSprite, "fullscreen", switchSize, switchSize, switchSize, switchSize, switchLeft,
     switchTop},
};

void expectCatalogueGeometry() {
    for (const Geometry& g : geometry) {
        const Sprite& s = *g.sprite;
        const int width = g.frameRight == whole ? s.imageWidth : g.frameRight;
        const int height = g.frameBottom == whole ? s.imageHeight : g.frameBottom;
        EXPECT_EQ(s.frame.left, 0) << g.name;
        EXPECT_EQ(s.frame.top, 0) << g.name;
        EXPECT_EQ(s.frame.right, width) << g.name;
        EXPECT_EQ(s.frame.bottom, height) << g.name;
        EXPECT_EQ(s.drawWidth, g.width == whole ? s.imageWidth : g.width) << g.name;
        EXPECT_EQ(s.drawHeight, g.height == whole ? s.imageHeight : g.height) << g.name;
        EXPECT_EQ(s.x, g.x) << g.name;
        if (g.y != byTheMenu) {
            EXPECT_EQ(s.y, g.y) << g.name;
        }
        if (s.textureWidth > 0) {
            // A rectangle texture's coordinates count texels.
            const bool texels = s.texelCoordinates == 1;
            EXPECT_FLOAT_EQ(s.texLeft, 0.0f) << g.name;
            EXPECT_FLOAT_EQ(s.texRight, width / (texels ? 1.0f : s.textureWidth)) << g.name;
            EXPECT_FLOAT_EQ(s.texTop, 0.0f) << g.name;
            EXPECT_FLOAT_EQ(s.texBottom, height / (texels ? 1.0f : s.textureHeight)) << g.name;
        }
    }
}

// A media folder of fixtures under the catalogue's names: every JPEG name
// holds an 800 by 600 JPEG, every PNG name a 65 by 64 PNG, every sound a
// tone. The two pictures the screens load later are 64 by 64 PNGs (the
// loader goes by the contents, not the name), so their size tells them
// apart from the catalogue's.
void makeFixtureMedia(const std::string& base) {
    const fs::path media = base + "media";
    const fs::path render = KALMORA_RENDER_FIXTURES;
    fs::create_directory(media);
    for (const PictureSlot& slot : pictureSlots) {
        const bool jpeg = fs::path(slot.file).extension() == ".jpg";
        fs::copy_file(render / (jpeg ? "full_800x600.jpg" : "size_65x64.png"), media / slot.file);
    }
    for (const char* file : {bandBackgroundFiles[2], instructionsFile})
        fs::copy_file(render / "size_64x64.png", media / file);
    for (const MusicSlot& slot : musicSlots)
        fs::copy_file(fs::path(KALMORA_SOUND_FIXTURES) / "tone.ogg", media / slot.file);
    for (const EffectSlot& slot : effectSlots)
        fs::copy_file(fs::path(KALMORA_SOUND_FIXTURES) / "tone.ogg", media / slot.file);
}

void closeEverything() {
    shutDown();
    logStream.clear();
}

// The whole start-up of the game, from the executable's path in `folder`.
std::string startUpIn(const TempFolder& folder) {
    resetProgramState();
    clearSlots();
    logStream.clear();
    startUp((folder.path + "kalmora").c_str());
    finishLoadingAssets(); // what the first ticks do
    logStream.flush();
    return readFile(folder.file("log.txt"));
}

TEST(LoadAllAssets, LoadsEverySlotInOrderAndAppliesTheGeometry) {
    TestWindow window(false);
    makeFixtureMedia(window.folder.path);
    clearSlots();
    loadAllAssets();
    EXPECT_EQ(window.log(), displayLines + loadedLines());
    expectCatalogueGeometry();
    EXPECT_EQ(menuSprite.frame.right, 800);
    EXPECT_EQ(askSprite.drawWidth, 65.0f);
    for (const MusicSlot& slot : musicSlots)
        EXPECT_NE(slot.track->handle, nullptr) << slot.file;
    for (const EffectSlot& slot : effectSlots)
        EXPECT_NE(slot.effect->handle, nullptr) << slot.file;

    // The screens reload two slots; a display rebuild then reloads the
    // whole catalogue, which puts them back and gives every slot a texture
    // of the new context.
    playMusic(menuMusic);
    loadSprite(backgroundSprite, mediaDir, bandBackgroundFiles[2]);
    loadSprite(creditsSprite, mediaDir, instructionsFile);
    ASSERT_EQ(backgroundSprite.imageWidth, 64);
    const std::string beforeRebuild = window.log();
    resetVideoMode("Kalmora", 0);
    displayRebuilt();
    loadAllAssets();
    EXPECT_EQ(window.log().substr(beforeRebuild.size()), loadedLines());
    EXPECT_EQ(backgroundSprite.imageWidth, 800);
    EXPECT_EQ(creditsSprite.imageWidth, 800);
    expectCatalogueGeometry();
    EXPECT_EQ(Mix_PlayingMusic(), 1); // the rebuild's reload left the music on

    glClearColor(0, 0, 0, 1);
    beginFrame();
    drawSprite(backgroundSprite);
    drawSprite(askSprite);
    const uint32_t back = readPixel(100, 100);
    EXPECT_NEAR(red(back), 40, 6);
    EXPECT_NEAR(green(back), 120, 6);
    EXPECT_NEAR(blue(back), 200, 6);
    EXPECT_EQ(readPixel(310, 268), 0xFFFFFFu);
}

// Pictures are read on a helper thread and uploaded here in turn: gaps and
// damaged files among good ones must still land in their own slots, with
// their lines in catalogue order.
TEST(LoadAllAssets, BadPicturesAmongGoodOnesKeepTheirPlaces) {
    TestWindow window(false);
    makeFixtureMedia(window.folder.path);
    const fs::path media = window.folder.path + "media";
    std::string expected;
    for (size_t i = 0; i < std::size(pictureSlots); ++i) {
        const bool bad = i % 3 != 1;
        if (i % 3 == 0)
            fs::remove(media / pictureSlots[i].file);
        else if (i % 3 == 2)
            std::ofstream(media / pictureSlots[i].file, std::ios::trunc) << "not a picture";
        expected +=
            std::string("Texture ") + pictureSlots[i].file + (bad ? " ERROR\n" : " loading ok\n");
    }
    clearSlots();
    loadAllAssets();
    EXPECT_EQ(window.log().substr(displayLines.size(), expected.size()), expected);
    for (size_t i = 0; i < std::size(pictureSlots); ++i) {
        const Sprite& sprite = *pictureSlots[i].sprite;
        const bool jpeg = fs::path(pictureSlots[i].file).extension() == ".jpg";
        EXPECT_EQ(sprite.imageWidth, i % 3 == 1 ? (jpeg ? 800 : 65) : 0) << pictureSlots[i].file;
        EXPECT_EQ(sprite.textureId != 0, i % 3 == 1) << pictureSlots[i].file;
    }
}

// A media folder that lost its files (a half-removed install): each file
// is skipped and logged, and the game runs on.
TEST(StartUp, WithAnEmptyMediaFolderEveryLoadFailsAndStartUpGoesOn) {
    TempFolder folder;
    fs::create_directory(folder.path + "media");
    const std::vector<std::string> log = lines(startUpIn(folder));
    const size_t slots = pictureSlotCount + musicSlotCount + effectSlotCount;
    ASSERT_EQ(log.size(), 4u + slots);
    for (size_t i = 0; i < pictureSlotCount; ++i)
        EXPECT_EQ(log[4 + i], std::string("Texture ") + pictureSlots[i].file + " ERROR");
    std::vector<std::string> soundLoads;
    for (const MusicSlot& slot : musicSlots)
        soundLoads.push_back(std::string("Mix_LoadMUS ") + slot.file + " ");
    for (const EffectSlot& slot : effectSlots)
        soundLoads.push_back(std::string("Mix_LoadWAV ") + slot.file + " ");
    for (size_t i = 0; i < soundLoads.size(); ++i) {
        const std::string& line = log[4 + pictureSlotCount + i];
        EXPECT_EQ(line.rfind(soundLoads[i], 0), 0u) << line;
        EXPECT_GT(line.size(), soundLoads[i].size()) << "no SDL error text: " << line;
        EXPECT_NE(line, soundLoads[i] + "OK");
    }

    EXPECT_EQ(screen, menuScreen);
    for (const PictureSlot& slot : pictureSlots) {
        EXPECT_EQ(slot.sprite->textureId, 0u) << slot.file;
        EXPECT_EQ(slot.sprite->imageWidth, 0) << slot.file;
    }
    EXPECT_EQ(menuMusic.handle, nullptr);
    expectCatalogueGeometry(); // applied to the empty slots all the same
    for (int tick = 0; tick < 5; ++tick)
        runTick();
    EXPECT_TRUE(running);
    closeEverything();
}

// Without a media folder at all (the executable copied elsewhere) the game
// could show only a black window: it refuses before opening one, with one
// line saying where it looked and how to start it, in the log and on the
// terminal.
TEST(StartUp, WithoutAMediaFolderTheGameRefusesBeforeAnyWindow) {
    struct Case {
        const char* what;
        void (*plant)(const std::string& media);
        const char* problem;
    };
    const Case cases[] = {
        {"no media", [](const std::string&) {}, "does not exist"},
        {"a file named media", [](const std::string& media) { writeFile(media, ""); },
         "is not a folder"},
        {"a link to nothing",
         [](const std::string& media) { fs::create_symlink(media + "-gone", media); },
         "is a link to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.plant(folder.path + "media");
        resetProgramState();
        logStream.clear();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(startUp((folder.path + "kalmora").c_str()));
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        logStream.flush();
        const std::string log = readFile(folder.file("log.txt"));
        const std::string problem = "No media folder: " + folder.path + "media " + c.problem + ". ";
        EXPECT_EQ(log.rfind(problem, 0), 0u) << log;
        EXPECT_NE(log.find("bash scripts/play.sh"), std::string::npos) << log;
        EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
        EXPECT_EQ(terminal, "kalmora: " + log);
        logStream.clear();
    }
}

// The catalogue and tools/media/manifest.txt name the same files: the slots
// are the manifest's start-up entries in its order, and the files loaded by
// name are its other entries, each of the kind it is loaded as.
TEST(AssetCatalogue, NamesExactlyTheFilesOfTheManifest) {
    std::vector<std::string> slotPictures, slotMusic, slotEffects;
    for (const PictureSlot& slot : pictureSlots)
        slotPictures.push_back(slot.file);
    for (const MusicSlot& slot : musicSlots)
        slotMusic.push_back(slot.file);
    for (const EffectSlot& slot : effectSlots)
        slotEffects.push_back(slot.file);
    EXPECT_EQ(slotPictures, manifestFiles("picture", "start"));
    EXPECT_EQ(slotMusic, manifestFiles("music", "start"));
    EXPECT_EQ(slotEffects, manifestFiles("effect", "start"));

    std::set<std::string> laterPictures(std::begin(bandBackgroundFiles) + 2,
                                        std::end(bandBackgroundFiles));
    laterPictures.insert(instructionsFile);
    const std::vector<std::string> listedLater = manifestFiles("picture", "later");
    EXPECT_EQ(laterPictures, std::set<std::string>(listedLater.begin(), listedLater.end()));
    EXPECT_EQ(manifestFiles("music", "later"), std::vector<std::string>{gameOverTuneFile});
    EXPECT_EQ(manifestFiles("effect", "later"), std::vector<std::string>{});

    // The names loaded again by hand are those of their slots.
    EXPECT_STREQ(bandBackgroundFiles[1], pictureSlots[0].file);
    EXPECT_EQ(pictureSlots[0].sprite, &backgroundSprite);
    EXPECT_EQ(std::count(slotPictures.begin(), slotPictures.end(), creditsFile), 1);
    EXPECT_STREQ(menuTuneFile, musicSlots[0].file);
    EXPECT_EQ(musicSlots[0].track, &menuMusic);
}

TEST(StartUp, TheBuiltMediaAllLoad) {
    if (builtMediaDir().empty() || !fs::is_directory(builtMediaDir()))
        GTEST_SKIP() << "this build made no media folder";
    TempFolder folder;
    fs::create_directory_symlink(builtMediaDir(), folder.path + "media");
    EXPECT_EQ(startUpIn(folder), displayLines + loadedLines());
    // The frame sizes (the first frame has already walked the menu strips
    // down their items).
    // The manifest's sizes are the real pictures', and its frame sizes the
    // frames the catalogue cuts from them.
    for (const PictureSlot& slot : pictureSlots) {
        const MediaEntry& entry = manifestEntry(slot.file);
        const Sprite& sprite = *slot.sprite;
        EXPECT_EQ(sprite.imageWidth, entry.width) << slot.file;
        EXPECT_EQ(sprite.imageHeight, entry.height) << slot.file;
        EXPECT_EQ(sprite.frame.right - sprite.frame.left,
                  entry.frameWidth != 0 ? entry.frameWidth : entry.width)
            << slot.file;
        EXPECT_EQ(sprite.frame.bottom - sprite.frame.top,
                  entry.frameHeight != 0 ? entry.frameHeight : entry.height)
            << slot.file;
    }
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    for (int tick = 0; tick < 5; ++tick)
        runTick();
    closeEverything();
}

// The menu goes up with only its own pictures in; the rest come a step a
// tick, and a click on an item before they are all in waits for them, so
// the next screen never lacks a picture or the click its sound.
TEST(StartUp, TheMenuShowsFirstAndAClickOnItWaitsForTheRest) {
    if (builtMediaDir().empty() || !fs::is_directory(builtMediaDir()))
        GTEST_SKIP() << "this build made no media folder";
    TempFolder folder;
    fs::create_directory_symlink(builtMediaDir(), folder.path + "media");
    resetProgramState();
    clearSlots();
    logStream.clear();
    ASSERT_TRUE(startUp((folder.path + "kalmora").c_str()));
    for (const PictureSlot& slot : pictureSlots)
        EXPECT_EQ(slot.sprite->textureId != 0, slot.onMenu) << slot.file;
    EXPECT_EQ(menuSound.handle, nullptr);
    // The sound device opens on a helper thread; its lines come in once it
    // is open, and the pictures' lines wait for the catalogue's first, the
    // background.
    checkSoundDevice(soundDeviceBoundMs);
    logStream.flush();
    EXPECT_EQ(readFile(folder.file("log.txt")), displayLines);

    // What the window system queued so far would take ticks of its own.
    for (SDL_Event dropped; SDL_PollEvent(&dropped) == 1;)
        continue;
    pushMotion(menuLeft + menuWidth / 2, menuTop + menuItemHeight / 2); // over New game
    runTick();
    ASSERT_EQ(fullscreenSprite.textureId, 0u) << "loaded before the click";
    pushPress(menuLeft + menuWidth / 2, menuTop + menuItemHeight / 2);
    runTick();
    EXPECT_EQ(screen, gameScreen);
    for (const PictureSlot& slot : pictureSlots)
        EXPECT_NE(slot.sprite->textureId, 0u) << slot.file;
    EXPECT_NE(menuSound.handle, nullptr);
    EXPECT_NE(gameMusic.handle, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    logStream.flush();
    // New game loads the first band's background again, as it always does.
    EXPECT_EQ(readFile(folder.file("log.txt")),
              displayLines + loadedLines() + "Texture " + bandBackgroundFiles[1] + " loading ok\n");
    closeEverything();
}

// The first frame goes up before anything of the sound is started: each
// library loaded before it makes the OpenGL driver slower to load.
bool audioStartedAtFirstFrame = true;
bool recordFirstFrame() {
    audioStartedAtFirstFrame =
        soundDevice.state != SoundDeviceState::closed || SDL_WasInit(SDL_INIT_AUDIO) != 0;
    return presentDisplayList();
}

TEST(StartUp, TheSoundDeviceOpensOnlyAfterTheFirstFrame) {
    TempFolder folder;
    fs::create_directory(folder.path + "media"); // with nothing in it
    resetProgramState();
    clearSlots();
    logStream.clear();
    presentFrame = recordFirstFrame;
    const bool started = startUp((folder.path + "kalmora").c_str());
    presentFrame = presentDisplayList;
    ASSERT_TRUE(started);
    EXPECT_FALSE(audioStartedAtFirstFrame);
    EXPECT_EQ(checkSoundDevice(soundDeviceBoundMs).state, SoundDeviceState::ready);
    logStream.flush();
    EXPECT_EQ(readFile(folder.file("log.txt")), displayLines);
    finishLoadingAssets();
    closeEverything();
}

// The loading's stand-ins for a picture reader that counts, and for a
// sound device that answers when the test says so; put back at the end.
std::vector<std::string> picturesRead;
size_t stopAtRead = 0;
PreparedPicture readAndCount(const std::string& folder, const char* file, int64_t pixelsAllowed) {
    picturesRead.push_back(file);
    if (picturesRead.size() == stopAtRead)
        stopSignalled = 1;
    return preparePicture(folder, file, pixelsAllowed);
}

SoundDevice standInDevice = {SoundDeviceState::opening, true, 0};
SoundDevice slowDevice(unsigned) {
    return standInDevice;
}
// The stand-in device as the real one would be after an answer.
void answerAs(SoundDeviceState state) {
    if (state == SoundDeviceState::ready && standInDevice.state != SoundDeviceState::ready)
        ++standInDevice.openings;
    standInDevice.state = state;
}

int afterLoadingRuns = 0;
void countAfterLoading() {
    ++afterLoadingRuns;
}

struct StandIns {
    StandIns() {
        picturesRead.clear();
        stopAtRead = 0;
        standInDevice = {SoundDeviceState::opening, true, 0};
        afterLoadingRuns = 0;
        readPicture = readAndCount;
        askSoundDevice = slowDevice;
    }
    ~StandIns() {
        readPicture = preparePicture;
        askSoundDevice = checkSoundDevice;
        stopSignalled = 0;
        running = true;
    }
};

bool anySoundLoaded() {
    for (const MusicSlot& slot : musicSlots)
        if (slot.track->handle != nullptr)
            return true;
    for (const EffectSlot& slot : effectSlots)
        if (slot.effect->handle != nullptr)
            return true;
    return false;
}

// A stop signal that comes while the pictures are read leaves the rest
// unread: the game is about to end.
TEST(Loading, AStopLeavesThePicturesNotYetReadUnread) {
    TestWindow window(false);
    makeFixtureMedia(window.folder.path);
    clearSlots();
    StandIns standIns;
    answerAs(SoundDeviceState::ready);
    stopAtRead = 5;
    startLoadingAssets(countAfterLoading);
    finishLoadingAssets();

    // The menu's pictures, then the others in catalogue order, up to the
    // read during which the signal came.
    std::vector<std::string> expected;
    for (bool menu : {true, false})
        for (const PictureSlot& slot : pictureSlots)
            if (slot.onMenu == menu && expected.size() < stopAtRead)
                expected.push_back(slot.file);
    EXPECT_EQ(picturesRead, expected);
    // A picture read before the signal may still have been adopted; none
    // after it has a texture or a line in the log.
    const std::string log = window.log();
    for (const PictureSlot& slot : pictureSlots) {
        if (std::count(expected.begin(), expected.end(), slot.file) != 0)
            continue;
        EXPECT_EQ(slot.sprite->textureId, 0u) << slot.file;
        EXPECT_EQ(log.find(slot.file), std::string::npos) << slot.file;
    }
    for (const PictureSlot& slot : pictureSlots) {
        if (slot.onMenu) {
            EXPECT_NE(slot.sprite->textureId, 0u) << slot.file;
        }
    }
    EXPECT_FALSE(anySoundLoaded());
    EXPECT_EQ(afterLoadingRuns, 0);
    EXPECT_FALSE(loadNextAsset());
}

// A sound device that is late holds nothing: the pictures all come when a
// screen needs them, the game plays silently, and the sounds load (and the
// music starts) on the tick the device answers, a display rebuild between
// or not.
TEST(Loading, ALateSoundDeviceGetsTheSoundsOnTheTickItAnswers) {
    TestWindow window(false);
    makeFixtureMedia(window.folder.path);
    clearSlots();
    StandIns standIns;
    startLoadingAssets(countAfterLoading);
    finishLoadingAssets();
    for (const PictureSlot& slot : pictureSlots)
        EXPECT_NE(slot.sprite->textureId, 0u) << slot.file;
    EXPECT_EQ(window.log(), displayLines + pictureLines());
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_TRUE(loadNextAsset());
    EXPECT_FALSE(anySoundLoaded());

    resetVideoMode("Kalmora", 0);
    displayRebuilt();
    loadAllAssets();
    EXPECT_NE(fullscreenSprite.textureId, 0u);
    EXPECT_FALSE(anySoundLoaded());
    EXPECT_EQ(afterLoadingRuns, 0);

    // Then a sound a frame, so that a slow disk holds each frame for one
    // file only: the first track on the tick the device answers.
    answerAs(SoundDeviceState::ready);
    EXPECT_TRUE(loadNextAsset());
    EXPECT_NE(musicSlots[0].track->handle, nullptr);
    EXPECT_EQ(musicSlots[1].track->handle, nullptr);
    EXPECT_EQ(afterLoadingRuns, 0);
    for (int step = 1; step < musicSlotCount + effectSlotCount; ++step)
        EXPECT_TRUE(loadNextAsset());
    for (const MusicSlot& slot : musicSlots)
        EXPECT_NE(slot.track->handle, nullptr) << slot.file;
    for (const EffectSlot& slot : effectSlots)
        EXPECT_NE(slot.effect->handle, nullptr) << slot.file;
    EXPECT_EQ(afterLoadingRuns, 1);
    EXPECT_EQ(window.log(), displayLines + pictureLines() + pictureLines() + soundLines());
    EXPECT_FALSE(loadNextAsset());
}

// A game that ends (Exit, a close request) reads nothing more, however
// slow the disk: what the loading had not reached is logged as not read,
// the sounds with why, and never loaded afterwards.
TEST(Loading, AGameEndingReadsNothingMoreAndLogsWhatItLeftUnread) {
    for (const SoundDeviceState state : {SoundDeviceState::opening, SoundDeviceState::ready}) {
        const bool answered = state == SoundDeviceState::ready;
        SCOPED_TRACE(answered ? "the sound device answered" : "the sound device is late");
        TestWindow window(false);
        makeFixtureMedia(window.folder.path);
        clearSlots();
        StandIns standIns;
        answerAs(state);
        startLoadingAssets(countAfterLoading);
        const std::vector<std::string> menuPictures = picturesRead;
        running = false;
        finishLoadingAssets();
        EXPECT_EQ(picturesRead, menuPictures);
        std::string pictures;
        for (const PictureSlot& slot : pictureSlots)
            pictures += std::string("Texture ") + slot.file +
                        (slot.onMenu ? " loading ok\n" : " not read: the game was ending\n");
        EXPECT_EQ(window.log(), displayLines + pictures +
                                    soundLines(answered ? "Not read: the game was ending"
                                                        : "The sound device did not answer"));
        answerAs(SoundDeviceState::ready);
        EXPECT_FALSE(loadNextAsset());
        EXPECT_FALSE(anySoundLoaded());
        EXPECT_EQ(afterLoadingRuns, 0);
    }
}

// Ending while the sounds load, after the tracks: the effects are not read.
TEST(Loading, AGameEndingAmongTheSoundsLogsTheRestUnread) {
    TestWindow window(false);
    makeFixtureMedia(window.folder.path);
    clearSlots();
    StandIns standIns;
    answerAs(SoundDeviceState::ready);
    startLoadingAssets(countAfterLoading);
    while (musicSlots[musicSlotCount - 1].track->handle == nullptr)
        ASSERT_TRUE(loadNextAsset());
    running = false;
    finishLoadingAssets();
    std::string sounds;
    for (const MusicSlot& slot : musicSlots)
        sounds += std::string("Mix_LoadMUS ") + slot.file + " OK\n";
    for (const EffectSlot& slot : effectSlots) {
        sounds += std::string("Mix_LoadWAV ") + slot.file + " Not read: the game was ending\n";
        EXPECT_EQ(slot.effect->handle, nullptr) << slot.file;
    }
    EXPECT_EQ(window.log(), displayLines + pictureLines() + sounds);
    EXPECT_FALSE(loadNextAsset());
    EXPECT_EQ(afterLoadingRuns, 0);
}

// The real device, opened afresh, answering at the read the test names:
// until then the main thread does not look.
size_t answerAtRead = 0;
SoundDevice deviceAnsweringAtRead(unsigned) {
    if (picturesRead.size() < answerAtRead)
        return {SoundDeviceState::opening, false, 0};
    return checkSoundDevice(soundDeviceBoundMs);
}

// A screen that needs every asset, with a device that answers at some
// point of the loading: the log holds the device's lines, then the
// pictures', then the sounds loaded for the device, never a sound the
// device is said not to have answered for.
TEST(Loading, ADeviceAnsweringAtAnyPointOfTheLoadingGetsTheSounds) {
    for (const size_t read : {size_t(1), size_t(pictureSlotCount / 2), size_t(pictureSlotCount)}) {
        SCOPED_TRACE("the device answers after read " + std::to_string(read));
        TestWindow window(false);
        makeFixtureMedia(window.folder.path);
        clearSlots();
        StandIns standIns;
        ASSERT_TRUE(closeSoundDevice(soundDeviceBoundMs));
        openSoundDevice();
        answerAtRead = read;
        askSoundDevice = deviceAnsweringAtRead;
        startLoadingAssets(countAfterLoading);
        finishLoadingAssets();
        EXPECT_EQ(window.log(), displayLines + "SDL audio initialize OK\nMix_open_audio 0\n" +
                                    pictureLines() + soundLines());
        EXPECT_EQ(picturesRead.size(), size_t(pictureSlotCount));
        EXPECT_EQ(afterLoadingRuns, 1);
        EXPECT_FALSE(loadNextAsset());
    }
}

// A device lost and back, or found after start-up, may play another format:
// the sounds are loaded afresh for it once, each track from the file it
// held (the game-over tune in the menu's slot), and the music plays again.
TEST(Loading, ADeviceThatComesUpAgainGetsItsSoundsAfreshAndTheMusicAgain) {
    TestWindow window(false);
    makeFixtureMedia(window.folder.path);
    fs::copy_file(fs::path(KALMORA_SOUND_FIXTURES) / "tone.ogg",
                  window.folder.path + "media/" + gameOverTuneFile);
    clearSlots();
    StandIns standIns;
    answerAs(SoundDeviceState::ready);
    loadAllAssets();
    loadMusic(menuMusic, mediaDir, gameOverTuneFile);
    playMusic(menuMusic);
    const std::string before = window.log();

    answerAs(SoundDeviceState::failed);
    followSoundDevice(catalogueSounds, mediaDir);
    Mix_HaltMusic(); // as the lost device fell silent
    answerAs(SoundDeviceState::ready);
    followSoundDevice(catalogueSounds, mediaDir);
    followSoundDevice(catalogueSounds, mediaDir);
    std::string reloaded = std::string("Mix_LoadMUS ") + gameOverTuneFile + " OK\n";
    for (const MusicSlot& slot : musicSlots)
        if (slot.track != &menuMusic)
            reloaded += std::string("Mix_LoadMUS ") + slot.file + " OK\n";
    for (const EffectSlot& slot : effectSlots)
        reloaded += std::string("Mix_LoadWAV ") + slot.file + " OK\n";
    EXPECT_EQ(window.log().substr(before.size()), reloaded);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}
} // namespace
