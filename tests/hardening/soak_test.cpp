// A long run of random input through the real tick of the main loop, on a
// real window, across every screen. After every tick the program-wide state
// must still be one the game can go on from.
//
// Input is pushed into SDL's queue only while the queue is empty, so each
// pushed event is the first one polled in its tick and the driver knows the
// screen that takes it. Window close requests are sent only where the game
// ignores them (the game-over page, the game screen under a dialog); Exit on
// the menu is allowed and must be the only thing that ever stops the loop.
//
// KALMORA_SOAK_TICKS, KALMORA_SOAK_SEED and KALMORA_SOAK_REBUILDS override
// the length, the random seed and the cap on display rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "app/app_state.h"
#include "app/assets.h"
#include "app/main_loop.h"
#include "app/settings.h"
#include "app/tick_schedule.h"
#include "events.h"
#include "rules/board.h"
#include "rules/level_tables.h"
#include "rules/progress.h"
#include "stand_in_media.h"
#include "support/layout.h"
#include "support/paths.h"
#include "temp_folder.h"
#include "test_window.h"

namespace {
// Runs at least this long must have reached every screen, dialog and ending.
const long coverageTicks = 20000;

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

const char* const screenNames[] = {menuScreen, gameScreen, gameOverScreen, creditsScreen,
                                   optionsScreen};
const char* const overlayNames[] = {noOverlay, quitQuestion, levelSolvedBanner};
const int screenCount = static_cast<int>(std::size(screenNames));
const int overlayCount = static_cast<int>(std::size(overlayNames));

int indexIn(const std::string& name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

int screenIndex() {
    return indexIn(screen, screenNames, screenCount);
}

int overlayIndex() {
    return indexIn(overlay, overlayNames, overlayCount);
}

int mostScrambles() {
    int most = 0;
    for (int i = 0; i < levelTableSize; ++i)
        most = std::max(most, static_cast<int>(levelScrambleCount[i]));
    return most;
}

// Everything the game later indexes or shows with, within the range it
// relies on. Empty when all is well.
std::string stateProblem() {
    std::ostringstream problem;
    if (screenIndex() < 0)
        problem << "screen '" << screen << "'; ";
    if (overlayIndex() < 0)
        problem << "overlay '" << overlay << "'; ";
    if (level < 0 || level > levelCount)
        problem << "level " << level << "; ";
    else {
        const int32_t top = levelTopValue[level];
        for (int x = 0; x < boardSize; ++x)
            for (int y = 0; y < boardSize; ++y)
                if (board[x][y] < 0 || board[x][y] > top)
                    problem << "cell " << x << "," << y << " = " << board[x][y] << " at level "
                            << level << "; ";
    }
    if (lives < -1 || lives > 900)
        problem << "lives " << lives << "; ";
    if (movesLeft < -1 || movesLeft > mostScrambles())
        problem << "movesLeft " << movesLeft << "; ";
    // The pointer stays inside the 800 by 600 window, so the picked cell
    // lies at most 16 columns and 13 rows into the pick grid.
    if (cellX < 0 || cellX > 16 || cellY < 0 || cellY > 13)
        problem << "cell " << cellX << "," << cellY << "; ";
    if (mouseX < 0 || mouseX >= 800 || mouseY < 0 || mouseY >= 600)
        problem << "pointer " << mouseX << "," << mouseY << "; ";
    if (startLevelSetting < 0 || startLevelSetting > levelCount - 1)
        problem << "startLevelSetting " << startLevelSetting << "; ";
    if (livesSetting < 0 || livesSetting > 900)
        problem << "livesSetting " << livesSetting << "; ";
    if (fullscreenSetting != 0 && fullscreenSetting != 1)
        problem << "fullscreenSetting " << fullscreenSetting << "; ";
    if (videoModeChanged != 0 && videoModeChanged != 1)
        problem << "videoModeChanged " << videoModeChanged << "; ";
    if (!(cursorPhase >= 0.0f && cursorPhase <= cursorFrameCount + cursorStep))
        problem << "cursorPhase " << cursorPhase << "; ";
    if (!(fadeAlpha >= 0.0f) || std::isinf(fadeAlpha))
        problem << "fadeAlpha " << fadeAlpha << "; ";
    if (!running)
        problem << "stopped; ";
    return problem.str();
}

int pauses = 0;
void skipPause(uint32_t) {
    ++pauses;
}

enum ActionKind { moveTo, leftPress, leftRelease, otherPress, keyPress, closeWindow, motionBurst };

struct Action {
    ActionKind kind;
    int x;
    int y;
};

struct Tally {
    long screenTicks[screenCount] = {};
    long overlayTicks[overlayCount] = {};
    int games = 0;
    int gamesLost = 0;
    int gamesWon = 0;
    int levelsSolved = 0;
    int exits = 0;
    int closesIgnored = 0;
    int settingsFiles = 0;
    int instructionVisits = 0;
};

struct Driver {
    std::mt19937 rng;
    std::deque<Action> plan;
    std::string planScreen; // the screen and dialog the plan was made for
    std::string planOverlay;
    bool solving = false; // this game is played by a player who sees the solution
    long rebuildsAllowed = 0;
    unsigned rebuildsBefore = 0;
    Tally tally;

    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    int between(int low, int high) { return low + below(high - low + 1); }

    void click(int x, int y) {
        plan.push_back({moveTo, x, y});
        plan.push_back({leftPress, 0, 0});
        if (chance(50))
            plan.push_back({leftRelease, 0, 0});
    }

    // Presses, keys and wheel turns the game has no use for, and pointer
    // motion everywhere; nothing here clicks.
    void addNoise() {
        switch (below(6)) {
        case 0:
            plan.push_back({otherPress, 0, 0});
            break;
        case 1:
            plan.push_back({keyPress, 0, 0});
            break;
        case 2:
            plan.push_back({closeWindow, 0, 0});
            break;
        case 3:
            if (!solving)
                plan.push_back({motionBurst, 0, 0});
            break;
        default:
            if (!solving)
                plan.push_back({moveTo, below(800), below(600)});
            break;
        }
    }

    void clickMenuItem(int item) {
        const int width = static_cast<int>(menuSprite.drawWidth);
        click(272 + below(std::max(width - 2, 1)), 260 + 50 * item + below(48));
    }

    // A hand-edited settings file read the way start-up reads it; now and
    // then with values out of range or unreadable.
    void chooseSettingsForNextGame() {
        int start = startLevelSetting;
        int lifeCount = livesSetting;
        solving = false;
        switch (below(6)) {
        case 0: // a short way to the game-over page
            start = below(levelCount);
            lifeCount = below(2);
            break;
        case 1: // a short way to winning the game
            start = between(levelCount - 4, levelCount - 1);
            lifeCount = 900;
            solving = true;
            break;
        case 2:
            start = below(levelCount);
            lifeCount = between(1, 900);
            solving = chance(60);
            break;
        case 3: // values no options page writes
            start = chance(50) ? -between(1, 1000) : between(levelCount, 100000);
            lifeCount = chance(50) ? -between(1, 1000) : between(901, 100000);
            break;
        default: // as the options page left them
            solving = chance(30);
            return;
        }
        std::ostringstream text;
        text << start << "\n" << lifeCount << "\n" << fullscreenSetting << "\n";
        if (chance(5))
            text.str("garbage\n");
        std::ofstream(settingsPath) << text.str();
        readSettings();
        ++tally.settingsFiles;
    }

    void planMenu() {
        const int pick = below(100);
        if (pick < 35) {
            chooseSettingsForNextGame();
            clickMenuItem(0);
        } else if (pick < 60) {
            clickMenuItem(1);
        } else if (pick < 70) {
            clickMenuItem(2);
            ++tally.instructionVisits;
        } else if (pick < 80) {
            clickMenuItem(3);
        } else if (pick < 82) {
            clickMenuItem(4);
        } else {
            click(below(800), below(600));
        }
    }

    void clickArrow(int arrowX, int row, int times) {
        plan.push_back({moveTo, arrowX + 1 + below(62), row + 1 + below(62)});
        for (int i = 0; i < times; ++i)
            plan.push_back({leftPress, 0, 0});
    }

    void planOptions() {
        const int pick = below(100);
        const int row = optionLineTop(chance(50) ? 0 : 1);
        if (pick < 45) {
            clickArrow(chance(50) ? leftArrowX : rightArrowX, row, between(1, 40));
        } else if (pick < 50) {
            if (static_cast<long>(displayRebuilds() - rebuildsBefore) < rebuildsAllowed)
                click(switchLeft + 1 + below(62), switchTop + 1 + below(62));
        } else if (pick < 75) {
            click(between(backArea.left, backArea.right - 1),
                  between(backArea.top, backArea.bottom - 1));
        } else {
            click(below(800), below(600));
        }
    }

    // The number of presses at each cell that clears the board. A cell of
    // the hidden ring left of the board changes only with the edge cell
    // beside it, which fixes the first column; each further column then
    // follows from the one before.
    void planSolution() {
        const int cycle = levelTopValue[level] + 1;
        int presses[boardSize][boardSize] = {};
        const auto wrap = [cycle](int value) { return ((value % cycle) + cycle) % cycle; };
        for (int y = 1; y <= playSize; ++y)
            presses[1][y] = wrap(board[0][y]);
        for (int x = 1; x < playSize; ++x)
            for (int y = 1; y <= playSize; ++y)
                presses[x + 1][y] = wrap(board[x][y] - presses[x][y] - presses[x - 1][y] -
                                         presses[x][y - 1] - presses[x][y + 1]);
        for (int x = 1; x <= playSize; ++x) {
            for (int y = 1; y <= playSize; ++y) {
                if (presses[x][y] == 0)
                    continue;
                // A random point of the square the cell picks.
                const Point centre = cellCentre(x - 1, y - 1);
                plan.push_back({moveTo, centre.x - 19 + below(40), centre.y - 18 + below(40)});
                for (int i = 0; i < presses[x][y]; ++i)
                    plan.push_back({leftPress, 0, 0});
            }
        }
    }

    void planGame() {
        if (overlay == quitQuestion) {
            const int pick = below(100);
            if (pick < 40)
                click(between(291, 389), between(301, 331));
            else if (pick < 80)
                click(between(421, 499), between(301, 331));
            else
                click(below(800), below(600));
            return;
        }
        if (overlay == levelSolvedBanner) {
            click(below(800), below(600));
            return;
        }
        const int pick = below(100);
        if (pick < (solving ? 10 : 6)) {
            click(between(quitArea.left, quitArea.right - 1),
                  between(quitArea.top, quitArea.bottom - 1));
        } else if (solving && pick < 97) {
            planSolution();
        } else if (pick < 85) {
            const int presses = between(1, 6);
            plan.push_back({moveTo, 90 + below(504), 53 + below(503)});
            for (int i = 0; i < presses; ++i)
                plan.push_back({leftPress, 0, 0});
        } else {
            click(below(800), below(600));
        }
    }

    void makePlan() {
        planScreen = screen;
        planOverlay = overlay;
        if (chance(15))
            addNoise();
        if (screen == menuScreen)
            planMenu();
        else if (screen == optionsScreen)
            planOptions();
        else if (screen == gameScreen)
            planGame();
        else if (chance(20)) // credits, instructions and the game-over page
            click(below(800), below(600));
    }

    bool queueEmpty() {
        SDL_Event pending[128];
        return SDL_PeepEvents(pending, 128, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0;
    }

    // Clicks are placed by the motion before them, never by the press's own
    // coordinates, which point elsewhere on purpose.
    static void pushButton(Uint8 type, Uint8 button) {
        if (type == SDL_MOUSEBUTTONDOWN)
            pushPress(799, 0, button);
        else
            pushRelease(799, 0, button);
    }

    void pushKey() {
        const SDLKey keys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE, SDLK_q, SDLK_F4, SDLK_LEFT};
        ::pushKey(chance(50) ? SDL_KEYDOWN : SDL_KEYUP, keys[below(6)]);
    }

    // Pushes the next event of the plan, if the queue is free for it.
    // Returns true when that event is a left press the menu takes as Exit.
    bool step() {
        if (!queueEmpty())
            return false;
        if (screen != planScreen || overlay != planOverlay)
            plan.clear();
        if (plan.empty()) {
            if (chance(20))
                return false; // idle ticks: the steady state
            makePlan();
            if (plan.empty())
                return false;
        }
        const Action action = plan.front();
        plan.pop_front();
        switch (action.kind) {
        case moveTo:
            pushMotion(action.x, action.y);
            return false;
        case leftPress: {
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
            // A press on Exit ends the run.
            const int top = menuTop + 4 * menuItemHeight;
            return screen == menuScreen && mouseX > menuLeft &&
                   mouseX < menuLeft + menuSprite.drawWidth && mouseY > top &&
                   mouseY < top + menuItemHeight;
        }
        case leftRelease:
            pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
            return false;
        case otherPress: {
            const Uint8 buttons[] = {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_WHEELUP,
                                     SDL_BUTTON_WHEELDOWN};
            pushButton(chance(70) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, buttons[below(4)]);
            return false;
        }
        case keyPress:
            pushKey();
            return false;
        case closeWindow:
            if (screen == gameOverScreen || (screen == gameScreen && overlay != noOverlay)) {
                SDL_Event event{};
                event.type = SDL_QUIT;
                SDL_PushEvent(&event);
                ++tally.closesIgnored;
            }
            return false;
        case motionBurst:
            for (int i = between(2, 8); i > 0; --i) {
                if (chance(70))
                    pushMotion(below(800), below(600));
                else
                    pushKey();
            }
            return false;
        }
        return false;
    }
};

struct SoakRun : ::testing::Test {
    TempFolder folder;

    void SetUp() override {
        std::filesystem::create_directory_symlink(mediaForTests(folder.path),
                                                  folder.path + "media");
        // A player who set a few lives on an earlier run.
        std::ofstream(folder.path + "opt.dat") << "0\n5\n0\n";
        pauseProgram = skipPause;
    }
};

TEST_F(SoakRun, RandomInputOnEveryScreenKeepsTheStateConsistent) {
    const long ticks = envNumber("KALMORA_SOAK_TICKS", 100000);
    const unsigned seed = static_cast<unsigned>(envNumber("KALMORA_SOAK_SEED", 20240611));
    std::cout << "soak: " << ticks << " ticks, seed " << seed << "\n";

    const std::string program = folder.path + "kalmora";
    startUp(program.c_str());
    std::srand(seed); // the deals too are repeatable
    Driver driver;
    driver.rng.seed(seed);
    driver.rebuildsAllowed = envNumber("KALMORA_SOAK_REBUILDS", 30);
    driver.rebuildsBefore = displayRebuilds();
    ASSERT_EQ(stateProblem(), "") << "after start-up";

    std::string lastScreen = screen;
    int32_t lastLevel = level;
    for (long tick = 0; tick < ticks; ++tick) {
        const bool exitExpected = driver.step();
        runTick();
        presentFrame();
        if (exitExpected) {
            ASSERT_FALSE(running) << "tick " << tick << ": Exit did not stop the loop";
            ++driver.tally.exits;
            running = true;
        }
        const std::string problem = stateProblem();
        ASSERT_EQ(problem, "") << "tick " << tick << " on " << screen << "/" << overlay;

        Tally& tally = driver.tally;
        ++tally.screenTicks[screenIndex()];
        if (screen == gameScreen)
            ++tally.overlayTicks[overlayIndex()];
        if (screen == gameScreen && lastScreen != gameScreen)
            ++tally.games;
        if (screen == gameOverScreen && lastScreen != gameOverScreen)
            ++(level == levelCount ? tally.gamesWon : tally.gamesLost);
        if (level == lastLevel + 1)
            ++tally.levelsSolved;
        lastScreen = screen;
        lastLevel = level;
    }

    const Tally& tally = driver.tally;
    const unsigned rebuilds = displayRebuilds() - driver.rebuildsBefore;
    std::cout << "soak: ticks on";
    for (int i = 0; i < screenCount; ++i)
        std::cout << " " << screenNames[i] << " " << tally.screenTicks[i];
    std::cout << "; game ticks under overlay";
    for (int i = 0; i < overlayCount; ++i)
        std::cout << " '" << overlayNames[i] << "' " << tally.overlayTicks[i];
    std::cout << "\n"
              << "soak: " << tally.games << " games, " << tally.gamesLost << " lost, "
              << tally.gamesWon << " won, " << tally.levelsSolved << " levels solved, " << pauses
              << " boards lost, " << rebuilds << " display rebuilds, " << tally.exits << " exits, "
              << tally.closesIgnored << " ignored close requests, " << tally.settingsFiles
              << " settings files read\n";

    // A run that never reached some part of the game proves nothing there.
    // Short runs (the drawn one, or a quick local run) need not reach all.
    if (ticks < coverageTicks) {
        std::cout << "soak: fewer than " << coverageTicks << " ticks, reach not checked\n";
        shutDown();
        return;
    }
    for (int i = 0; i < screenCount; ++i)
        EXPECT_GT(tally.screenTicks[i], 0) << screenNames[i];
    for (int i = 0; i < overlayCount; ++i)
        EXPECT_GT(tally.overlayTicks[i], 0) << "overlay '" << overlayNames[i] << "'";
    EXPECT_GT(tally.instructionVisits, 0);
    EXPECT_GT(tally.gamesLost, 0);
    EXPECT_GT(tally.gamesWon, 0);
    EXPECT_GT(rebuilds, 0u);
    EXPECT_GT(tally.closesIgnored, 0);
    shutDown();
}
} // namespace
