#include <gtest/gtest.h>

#include "rules/level_tables.h"

namespace {
// Every band takes its counts from one base sequence, in level order.
TEST(LevelTables, EveryBandFollowsTheBaseSequence) {
    const int base[20] = {3,  5,  8,  10, 12, 15, 17, 20, 22, 25,
                          28, 30, 32, 35, 38, 40, 45, 50, 55, 60};
    struct Band {
        int first;
        int size;
        int top;
        int fromBase; // index into the base sequence of the band's first level
        int added;
    };
    const Band bands[] = {
        {0, 20, 1, 0, 0},   {20, 20, 2, 0, 10}, {40, 15, 3, 5, 0},  {55, 15, 4, 5, 0},
        {70, 15, 5, 5, 0},  {85, 15, 6, 5, 0},  {100, 15, 7, 5, 0}, {115, 15, 8, 5, 0},
        {130, 10, 9, 5, 0}, {140, 12, 0, 0, 0},
    };
    int next = 0;
    for (const Band& band : bands) {
        ASSERT_EQ(band.first, next) << "the bands must cover every level once";
        for (int i = 0; i < band.size; ++i) {
            const int lvl = band.first + i;
            const int count = band.top == 0 ? 0 : base[band.fromBase + i] + band.added;
            EXPECT_EQ(levelTopValue[lvl], band.top) << "level " << lvl;
            EXPECT_EQ(levelScrambleCount[lvl], count) << "level " << lvl;
        }
        next = band.first + band.size;
    }
    EXPECT_EQ(next, levelTableSize);
}

// A board's values stay in range only if the top value never falls while
// playing; the budgets run from 3 to 70.
TEST(LevelTables, PlayableLevelsRiseAndStayWithinTheirBudgets) {
    int smallest = levelScrambleCount[0];
    int largest = levelScrambleCount[0];
    int largestAt = 0;
    for (int lvl = 0; lvl < levelCount; ++lvl) {
        EXPECT_GE(levelTopValue[lvl], 1) << "level " << lvl;
        EXPECT_LE(levelTopValue[lvl], 9) << "level " << lvl;
        if (lvl > 0) {
            EXPECT_GE(levelTopValue[lvl], levelTopValue[lvl - 1]) << "level " << lvl;
        }
        if (levelScrambleCount[lvl] > largest) {
            largest = levelScrambleCount[lvl];
            largestAt = lvl;
        }
        if (levelScrambleCount[lvl] < smallest)
            smallest = levelScrambleCount[lvl];
    }
    EXPECT_EQ(largest, 70);
    EXPECT_EQ(largestAt, 39);
    EXPECT_EQ(smallest, 3);
    EXPECT_EQ(levelCount, 140);
}
} // namespace
