/*
 * Steps checkFocusRegained through a table of transitions with the application state query
 * replaced by a script. Each row sets focusWatchEnabled and focusState, lets the function take its
 * answers through readAppState, then compares the result, the state left behind and the number of
 * queries made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/focus_watch.h"

namespace {
// The application states the watcher will read, one per query.
std::vector<int> answers;
size_t queries = 0;

// at() throws on a query beyond the scripted answers, so a surplus one fails the test instead of
// reading past the vector.
int scriptedAppState() {
    return answers.at(queries++);
}

const int active = 0x07; // mouse focus, input focus, active
// The value of active with bit 0x02 cleared; the other two bits stay set.
const int inputLost = 0x05;

struct Transition {
    const char* what;
    int enabled;
    int stateBefore;
    std::vector<int> answers;
    int result;
    int stateAfter;
};

TEST(CheckFocusRegained, FollowsItsStateTable) {
    const Transition table[] = {
        {"window: never queries", 0, 0, {}, 0, 0},
        {"fullscreen value 2 is not watched", 2, 0, {}, 0, 0},
        {"armed, still not active", 1, 0, {inputLost}, 0, 0},
        {"armed, becomes active", 1, 0, {active, active}, 0, 1},
        {"armed, active then lost between queries", 1, 0, {active, inputLost, inputLost}, 0, 2},
        {"active stays active", 1, 1, {active}, 0, 1},
        {"active loses focus", 1, 1, {inputLost, inputLost}, 0, 2},
        {"lost then back between queries", 1, 1, {inputLost, active}, 1, 0},
        {"lost, still lost", 1, 2, {0}, 0, 2},
        {"lost, regained", 1, 2, {active}, 1, 0},
        {"only the low byte counts", 1, 2, {0x107}, 1, 0},
    };
    readAppState = scriptedAppState;
    for (const Transition& t : table) {
        answers = t.answers;
        queries = 0;
        focusWatchEnabled = t.enabled;
        focusState = t.stateBefore;
        EXPECT_EQ(checkFocusRegained(), t.result) << t.what;
        EXPECT_EQ(focusState, t.stateAfter) << t.what;
        EXPECT_EQ(queries, t.answers.size()) << t.what;
    }
}
} // namespace
