#include <gtest/gtest.h>

#include "app/tick_schedule.h"

namespace {
TEST(MillisecondsUntil, CountsDownToTheDueTimeAcrossTheWrap) {
    struct Case {
        uint32_t due;
        uint32_t now;
        uint32_t expected;
    };
    const Case cases[] = {
        {1011, 1000, 11},     {1000, 1000, 0}, // due now
        {990, 1000, 0},                        // overdue: catch up without sleeping
        {5, 0xFFFFFFFAu, 11},                  // due just after the counter wraps
        {0xFFFFFFFAu, 5, 0},                   // overdue from just before the wrap
        {0, 0xFFFFFFFFu, 1},  {0xFFFFFFFFu, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(millisecondsUntil(c.due, c.now), c.expected) << c.due << " at " << c.now;
}
} // namespace
