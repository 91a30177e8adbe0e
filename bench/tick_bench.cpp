// Steady-state costs of the game, in process on a real window:
//
//   kalmora_tick_bench MEDIA alloc [TICKS]      heap allocations per tick, per screen
//   kalmora_tick_bench MEDIA callgrind SCREEN [TICKS]
//                                              TICKS ticks of one screen with
//                                              callgrind's instrumentation on
//   kalmora_tick_bench MEDIA memory [REBUILDS]  resident memory over display rebuilds
//   kalmora_tick_bench MEDIA startup            where start-up time goes, step by step
//   kalmora_tick_bench MEDIA heap-owners        who holds the heap that grows over rebuilds
//
// MEDIA is the generated media folder. The program starts the way the game
// does (startUp in a scratch folder that links MEDIA), puts each screen in
// a typical steady state and runs the real runTick and present; every tick gets one
// pointer motion to the same spot, as from a hand resting on the mouse.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/app_state.h"
#include "app/assets.h"
#include "app/main_loop.h"
#include "app/screens.h"
#include "app/settings.h"
#include "events.h"
#include "render/display.h"
#include "render/gl.h"
#include "render/picture_file.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render/texture_size.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "sound/audio_device.h"
#include "support/log.h"
#include "support/paths.h"

// ---- Allocation counting ------------------------------------------------
// glibc's allocator stays underneath; these wrappers count the calls made on
// the main thread while `counting` is set. The mixer's thread decodes music
// with allocations of its own and is left out.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
bool counting = false;
thread_local bool mainThread = false;
long gameAllocations = 0;    // made by the game's own code
long libraryAllocations = 0; // made by OpenGL, X, SDL and the rest for their own needs
const int sampleCount = 4;
const int sampleFrames = 12;
void* samples[sampleCount][sampleFrames];
int sampleDepth[sampleCount];
const char* ownModule = nullptr;

const char* moduleOf(void* address) {
    Dl_info info;
    return dladdr(address, &info) != 0 ? info.dli_fname : "";
}

// Whose allocation it is: walking out of the allocator and the C and C++
// runtimes (operator new, string growth), the first frame met is in the
// game's executable or in a library. Frames 0 and 1 are countAllocation
// and the wrapper that called it.
bool madeByTheGame(void* const* frames, int depth) {
    for (int i = 2; i < depth; ++i) {
        const char* module = moduleOf(frames[i]);
        if (std::strstr(module, "libstdc++") != nullptr ||
            std::strstr(module, "libc.so") != nullptr)
            continue;
        return std::strcmp(module, ownModule) == 0;
    }
    return false;
}

[[maybe_unused]] __attribute__((noinline)) void countAllocation() {
    if (!counting || !mainThread)
        return;
    counting = false; // the walk below may allocate itself
    void* frames[sampleFrames];
    const int depth = backtrace(frames, sampleFrames);
    if (madeByTheGame(frames, depth)) {
        if (gameAllocations < sampleCount) {
            std::memcpy(samples[gameAllocations], frames, sizeof frames);
            sampleDepth[gameAllocations] = depth;
        }
        ++gameAllocations;
    } else {
        ++libraryAllocations;
    }
    counting = true;
}

// ---- Live heap by origin ----------------------------------------------------
// While `tracking` is set, main-thread blocks are filed under the module
// whose code asked for them (as above) until they are freed, so what stays
// allocated over many display rebuilds can be put at its owner's door.
struct LiveBlock {
    void* address; // null: never used; `this` of the table: freed
    size_t size;
    int origin;
};
const size_t liveSlots = size_t(1) << 21;
LiveBlock liveBlocks[liveSlots];
const int maxOrigins = 96;
char originNames[maxOrigins][96]; // copies: a module may be unloaded later
int originCount = 0;
long long liveBytes[maxOrigins];
bool tracking = false;
bool anyTracked = false;
void* const freedSlot = &liveBlocks;

size_t slotOf(const void* address) {
    return (reinterpret_cast<uintptr_t>(address) >> 4) * 0x9E3779B97F4A7C15ULL >> 43;
}

int originOf(void* const* frames, int depth) {
    const char* name = "(unknown)";
    for (int i = 2; i < depth; ++i) {
        const char* module = moduleOf(frames[i]);
        if (std::strstr(module, "libstdc++") != nullptr ||
            std::strstr(module, "libc.so") != nullptr)
            continue;
        name = std::strcmp(module, ownModule) == 0 ? "the game's own code" : module;
        break;
    }
    if (*name == '\0')
        name = "(no module: JIT code or an unloaded library)";
    for (int i = 0; i < originCount; ++i)
        if (std::strncmp(originNames[i], name, sizeof originNames[i] - 1) == 0)
            return i;
    if (originCount == maxOrigins)
        return maxOrigins - 1;
    std::strncpy(originNames[originCount], name, sizeof originNames[originCount] - 1);
    return originCount++;
}

[[maybe_unused]] __attribute__((noinline)) void trackBlock(void* address, size_t size) {
    if (!tracking || !mainThread || address == nullptr)
        return;
    tracking = false;
    void* frames[sampleFrames];
    const int origin = originOf(frames, backtrace(frames, sampleFrames));
    for (size_t slot = slotOf(address);; slot = (slot + 1) % liveSlots) {
        if (liveBlocks[slot].address == nullptr || liveBlocks[slot].address == freedSlot) {
            liveBlocks[slot] = {address, size, origin};
            break;
        }
    }
    liveBytes[origin] += static_cast<long long>(size);
    anyTracked = true;
    tracking = true;
}

[[maybe_unused]] void untrackBlock(void* address) {
    if (!anyTracked || address == nullptr)
        return;
    for (size_t slot = slotOf(address); liveBlocks[slot].address != nullptr;
         slot = (slot + 1) % liveSlots) {
        if (liveBlocks[slot].address == address) {
            liveBytes[liveBlocks[slot].origin] -= static_cast<long long>(liveBlocks[slot].size);
            liveBlocks[slot].address = freedSlot;
            return;
        }
    }
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__) // AddressSanitizer owns the allocator there
extern "C" {
void* malloc(size_t size) {
    countAllocation();
    void* block = __libc_malloc(size);
    trackBlock(block, size);
    return block;
}
void* calloc(size_t count, size_t size) {
    countAllocation();
    void* block = __libc_calloc(count, size);
    trackBlock(block, count * size);
    return block;
}
void* realloc(void* block, size_t size) {
    countAllocation();
    untrackBlock(block);
    void* moved = __libc_realloc(block, size);
    trackBlock(moved, size);
    return moved;
}
void* memalign(size_t alignment, size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) {
    countAllocation();
    *result = __libc_memalign(alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
void free(void* block) {
    untrackBlock(block);
    __libc_free(block);
}
}
#endif

namespace {
// ---- Scenarios ------------------------------------------------------------
struct Scenario {
    const char* name;
    void (*enter)();
    int pointerX;
    int pointerY;
    bool paintEveryTick; // as if the window lost its picture before each tick
};

// Every play-area cell non-zero on a top-value-9 level: the most tiles a
// game frame ever draws.
void fullBoard() {
    level = 130;
    lives = 5;
    movesLeft = levelScrambleCount[level];
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            board[x][y] = 1 + (x * 3 + y * 5) % levelTopValue[level];
}

void enterMenu() {
    screen = menuScreen;
    overlay = noOverlay;
}
void enterGame() {
    screen = gameScreen;
    overlay = noOverlay;
    fullBoard();
}
void enterQuitDialog() {
    enterGame();
    overlay = quitQuestion;
}
void enterBanner() {
    enterGame();
    overlay = levelSolvedBanner;
}
void enterOptions() {
    screen = optionsScreen;
    fadeAlpha = 0.0f;
}
void enterCredits() {
    screen = creditsScreen;
    fadeAlpha = 0.0f;
}
void enterGameOver() {
    screen = gameOverScreen;
    overlay = noOverlay;
}

// A frame is painted only when it changes: the menu, the board with the
// pointer off it and the dialogs stay the same from tick to tick; the
// cursor cross moves on every fifth tick; the pages fade in for 50 ticks.
const Scenario scenarios[] = {
    {"menu", enterMenu, 400, 385, false},           // over a lit item
    {"game", enterGame, 300, 300, false},           // full board, cursor cross on it
    {"game-resting", enterGame, 620, 300, false},   // full board, pointer beside it
    {"game-painted", enterGame, 300, 300, true},    // full board painted every tick
    {"game+ays", enterQuitDialog, 330, 315, false}, // pointer on Yes
    {"game+goodwork", enterBanner, 400, 300, false},
    {"options", enterOptions, 360, 270, false}, // over an arrow
    {"credits", enterCredits, 400, 300, false},
    {"gameover", enterGameOver, 400, 300, false},
};

void runTicks(const Scenario& scenario, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        pushMotion(scenario.pointerX, scenario.pointerY);
        if (scenario.paintEveryTick)
            invalidateWindow();
        runTick();
        presentFrame();
    }
}

const Scenario* findScenario(const char* name) {
    for (const Scenario& scenario : scenarios)
        if (std::strcmp(scenario.name, name) == 0)
            return &scenario;
    return nullptr;
}

std::string scratch;

// A folder laid out like an installed game: the media linked in beside
// where the executable would be.
void makeScratchFolder(const std::string& media) {
    char folder[] = "/tmp/kalmora-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr)
        std::exit(1);
    scratch = folder;
    if (symlink(media.c_str(), (scratch + "/media").c_str()) != 0)
        std::exit(1);
}

void startLikeTheGame(const std::string& media) {
    makeScratchFolder(media);
    const std::string program = scratch + "/kalmora";
    startUp(program.c_str());
    pauseProgram = [](uint32_t) {};
}

void removeScratch() {
    for (const char* name : {"/media", "/log.txt", "/opt.dat"})
        unlink((scratch + name).c_str());
    rmdir(scratch.c_str());
}

void measureAllocations(int ticks) {
    Dl_info self;
    dladdr(reinterpret_cast<void*>(&measureAllocations), &self);
    ownModule = self.dli_fname;
    void* warmUp[2];
    backtrace(warmUp, 2); // loads the unwinder before anything is counted
    // The counter must see what the game's code would allocate.
    gameAllocations = 0;
    counting = true;
    std::string probe(100, 'x');
    counting = false;
    std::printf("self-check: a 100-character std::string built here counts %ld game "
                "allocation(s)\n",
                gameAllocations);
    std::printf("%-14s %8s %18s %24s\n", "screen", "ticks", "game allocations",
                "library allocations/tick");
    for (const Scenario& scenario : scenarios) {
        scenario.enter();
        runTicks(scenario, 100); // first draws may set up driver state
        scenario.enter();
        gameAllocations = libraryAllocations = 0;
        counting = true;
        runTicks(scenario, ticks);
        counting = false;
        std::printf("%-14s %8d %18ld %24.1f\n", scenario.name, ticks, gameAllocations,
                    static_cast<double>(libraryAllocations) / ticks);
        if (gameAllocations > 0) {
            for (int i = 0; i < sampleCount && i < gameAllocations; ++i) {
                std::printf("  allocation %d from:\n", i + 1);
                std::fflush(stdout);
                backtrace_symbols_fd(samples[i], sampleDepth[i], 1);
            }
        }
    }
}

void measureInstructions(const Scenario& scenario, int ticks) {
    scenario.enter();
    runTicks(scenario, 100);
    scenario.enter();
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    runTicks(scenario, ticks);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Heap in use tells a leak (it grows) from a fragmented heap or mappings
// of the driver (it does not, while the resident set does).
void printMemory(const char* when) {
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%-20s VmRSS %7ld kB   VmHWM %7ld kB   heap in use %7zu kB\n", when,
                statusKilobytes("VmRSS"), statusKilobytes("VmHWM"), heap.uordblks / 1024);
}

void toggleDisplay() {
    fullscreenSetting = fullscreenSetting == 1 ? 0 : 1;
    rebuildDisplay(fullscreenSetting);
    runTicks(scenarios[0], 3);
}

// Blocks allocated from rebuild `first` on that are still held, by owner, at
// rebuild `middle` and at rebuild `last`: both hold the latest generation of
// assets and contexts, so the difference is what piles up, per rebuild.
void measureHeapOwners(int first, int middle, int last) {
    Dl_info self;
    dladdr(reinterpret_cast<void*>(&measureHeapOwners), &self);
    ownModule = self.dli_fname;
    void* warmUp[2];
    backtrace(warmUp, 2);
    long long atMiddle[maxOrigins] = {};
    for (int i = 1; i <= last; ++i) {
        tracking = i >= first;
        toggleDisplay();
        tracking = false;
        if (i == middle)
            std::memcpy(atMiddle, liveBytes, sizeof atMiddle);
    }
    std::printf("heap still held that piles up per display rebuild, by owner "
                "(rebuilds %d to %d):\n",
                middle, last);
    for (int i = 0; i < originCount; ++i) {
        const double perRebuild = static_cast<double>(liveBytes[i] - atMiddle[i]) / (last - middle);
        if (perRebuild >= 16.0 || perRebuild <= -16.0)
            std::printf("  %9.0f bytes  %s\n", perRebuild, originNames[i]);
    }
}

void measureMemory(int rebuilds) {
    runTicks(scenarios[0], 10);
    printMemory("after start-up");
    long firstRss = 0;
    for (int i = 1; i <= rebuilds; ++i) {
        toggleDisplay();
        if (i == 1 || i % 25 == 0)
            printMemory(("after rebuild " + std::to_string(i)).c_str());
        if (i == 1) {
            firstRss = statusKilobytes("VmRSS");
        }
    }
    const long lastRss = statusKilobytes("VmRSS");
    std::printf("growth from rebuild 1 to %d: %.1f%%\n", rebuilds,
                100.0 * static_cast<double>(lastRss - firstRss) / static_cast<double>(firstRss));
}
double millisecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) * 1e3 +
           static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e6;
}

timespec clockNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

// The steps of startUp, one by one with their times, then each picture's
// two halves: reading it into an image and uploading it, which the game
// does on one tick.
void measureStartUp(const std::string& media) {
    makeScratchFolder(media);
    timespec step = clockNow();
    const timespec start = step;
    const auto report = [&step](const char* what) {
        std::printf("  %-40s %8.2f ms\n", what, millisecondsSince(step));
        step = clockNow();
    };
    settingsPath = executableDir(scratch + "/kalmora") + "opt.dat";
    mediaDir = "media/";
    openLog();
    readSettings();
    configureAudio(0, 0, 128, 128);
    report("log, settings, audio defaults");
    initDisplay("Kalmora", fullscreenSetting);
    displayRebuilt();
    report("initDisplay");
    prepareDrawing();
    report("prepareDrawing");
    screen = menuScreen;
    startLoadingAssets(nullptr);
    report("the menu's pictures read and uploaded");
    drawMenuBackdrop();
    presentDisplayList();
    glFinish();
    report("first frame and swap");
    openSoundDevice();
    checkSoundDevice(10000);
    report("the sound device opened, on its helper");
    finishLoadingAssets();
    report("the rest, a step a tick in the game");
    playMusic(menuMusic);
    std::printf("  %-40s %8.2f ms\n", "total in process", millisecondsSince(start));

    double reading = 0.0;
    double uploading = 0.0;
    std::printf("  %-16s %12s %12s %12s\n", "picture", "read", "upload", "size");
    for (const PictureSlot& slot : pictureSlots) {
        const char* const name = slot.file;
        timespec begin = clockNow();
        const PreparedPicture picture = preparePicture(mediaDir, name, largestPicturePixels);
        const double read = millisecondsSince(begin);
        Sprite sprite{};
        begin = clockNow();
        uploadPicture(sprite, name, picture);
        glFinish();
        const double upload = millisecondsSince(begin);
        reading += read;
        uploading += upload;
        std::printf("  %-16s %9.2f ms %9.2f ms %5dx%-5d\n", name, read, upload, sprite.imageWidth,
                    sprite.imageHeight);
    }
    std::printf("  all %-12d %9.2f ms %9.2f ms\n", pictureSlotCount, reading, uploading);
    // A tick that loads a picture reads, decodes and uploads it: the
    // largest picture's cost is the longest such tick.
    const PictureSlot* largest = &pictureSlots[0];
    for (const PictureSlot& slot : pictureSlots)
        if (slot.sprite->imageWidth * slot.sprite->imageHeight >
            largest->sprite->imageWidth * largest->sprite->imageHeight)
            largest = &slot;
    std::vector<double> loads;
    for (int round = 0; round < 21; ++round) {
        Sprite sprite{};
        const timespec begin = clockNow();
        uploadPicture(sprite, largest->file,
                      preparePicture(mediaDir, largest->file, largestPicturePixels));
        glFinish();
        loads.push_back(millisecondsSince(begin));
    }
    std::sort(loads.begin(), loads.end());
    std::printf("  %s read and uploaded, 21 times: median %.2f ms, fastest %.2f, slowest %.2f\n",
                largest->file, loads[10], loads.front(), loads.back());
    double effects = 0.0;
    for (const EffectSlot& slot : effectSlots) {
        SoundEffect effect{};
        const timespec begin = clockNow();
        loadSound(effect, mediaDir, slot.file);
        effects += millisecondsSince(begin);
    }
    MusicTrack track{};
    const timespec begin = clockNow();
    for (const MusicSlot& slot : musicSlots)
        loadMusic(track, mediaDir, slot.file);
    std::printf("  %-16s %8.2f ms (5 effects, decoded whole)\n", "loadSound", effects);
    std::printf("  %-16s %8.2f ms (2 tracks, streamed)\n", "loadMusic", millisecondsSince(begin));
}
} // namespace

int main(int argc, char** argv) {
    mainThread = true;
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s MEDIA alloc [TICKS] | callgrind SCREEN [TICKS] | memory "
                     "[REBUILDS]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    const Scenario* scenario = nullptr;
    if (mode == "callgrind") {
        scenario = argc > 3 ? findScenario(argv[3]) : nullptr;
        if (scenario == nullptr) {
            std::fprintf(stderr, "screens:");
            for (const Scenario& known : scenarios)
                std::fprintf(stderr, " %s", known.name);
            std::fprintf(stderr, "\n");
            return 2;
        }
    }
    if (mode == "startup")
        measureStartUp(argv[1]);
    else
        startLikeTheGame(argv[1]);
    if (mode == "alloc")
        measureAllocations(argc > 3 ? std::atoi(argv[3]) : 1000);
    else if (mode == "callgrind")
        measureInstructions(*scenario, argc > 4 ? std::atoi(argv[4]) : 200);
    else if (mode == "memory")
        measureMemory(argc > 3 ? std::atoi(argv[3]) : 100);
    else if (mode == "heap-owners")
        measureHeapOwners(10, 30, 60);
    std::fflush(stdout);
    removeScratch();
    // The game's own ending, without the exit handlers of the libraries.
    shutDown();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check(); // _exit skips the check at exit
#endif
    _exit(0);
}
