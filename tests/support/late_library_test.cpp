// A library opened late through a table: filled once whichever thread asks
// first, the two ways it can be missing, each with SDL's error saying which,
// and a table declared from its list as the game's are.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "SDL.h"
#include "support/late_library.h"

// Declared so that a table can name it; no library has it.
extern "C" std::size_t strkalmora_absent(const char* text);

namespace {
struct Maths {
    double (*cos)(double);
    double (*sqrt)(double);
};
Maths maths = {};
std::atomic<int> fills{0};

bool fillMaths(void* object) {
    ++fills;
    return findFunction(object, "cos", maths.cos) && findFunction(object, "sqrt", maths.sqrt);
}

bool fillWithMissing(void* object) {
    ++fills;
    return findFunction(object, "cos", maths.cos) &&
           findFunction(object, "kalmora_no_such_function", maths.sqrt);
}

TEST(LateLibrary, FillsTheTableOnceForThreadsAskingTogether) {
    LateLibrary library = {"libm"};
    fills = 0;
    EXPECT_FALSE(lateLibraryOpen(library));
    EXPECT_EQ(std::string(SDL_GetError()), "libm is not open yet");

    std::atomic<int> opened{0};
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] { opened += openLateLibrary(library, "libm.so.6", fillMaths); });
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(opened.load(), 4) << "every asker finds the table filled";
    EXPECT_EQ(fills.load(), 1);
    EXPECT_TRUE(lateLibraryOpen(library));
    EXPECT_EQ(maths.cos(0.0), 1.0);
    EXPECT_EQ(maths.sqrt(9.0), 3.0);
}

TEST(LateLibrary, AMissingLibraryOrFunctionSaysWhichAndIsNotTriedAgain) {
    struct Case {
        const char* soname;
        bool (*fill)(void*);
        const char* named; // what SDL's error must name
        int fills;         // whether the fill ran
    };
    const Case cases[] = {
        {"libkalmora-missing.so.0", fillMaths, "libkalmora-missing.so.0", 0},
        {"libm.so.6", fillWithMissing, "kalmora_no_such_function", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        LateLibrary library = {"maths"};
        fills = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            SDL_ClearError();
            EXPECT_FALSE(openLateLibrary(library, c.soname, c.fill));
            EXPECT_NE(std::string(SDL_GetError()).find(c.named), std::string::npos)
                << SDL_GetError();
            SDL_ClearError();
            EXPECT_FALSE(lateLibraryOpen(library));
            EXPECT_NE(std::string(SDL_GetError()).find(c.named), std::string::npos)
                << SDL_GetError();
        }
        EXPECT_EQ(fills.load(), c.fills);
    }
}
// C's string functions, listed as the game lists a library's.
#define KALMORA_STRING_FUNCTIONS(F) F(str, len) F(str, cmp)
struct Strings {
    KALMORA_LATE_TABLE(KALMORA_STRING_FUNCTIONS)
};
#define KALMORA_ABSENT_FUNCTIONS(F) F(str, len) F(str, kalmora_absent)
struct StringsWithAbsent {
    KALMORA_LATE_TABLE(KALMORA_ABSENT_FUNCTIONS)
};

TEST(LateLibrary, ATableFromItsListFindsEachFunctionByItsPrefixedName) {
    LateTable<Strings> strings = {{"libc"}, {}};
    ASSERT_TRUE(openLateTable(strings, "libc.so.6")) << SDL_GetError();
    EXPECT_EQ(strings.functions.len("four"), 4u);
    EXPECT_LT(strings.functions.cmp("a", "b"), 0);
    EXPECT_GT(strings.functions.cmp("b", "a"), 0);

    LateTable<StringsWithAbsent> absent = {{"libc"}, {}};
    SDL_ClearError();
    EXPECT_FALSE(openLateTable(absent, "libc.so.6"));
    EXPECT_NE(std::string(SDL_GetError()).find("strkalmora_absent"), std::string::npos)
        << SDL_GetError();
    EXPECT_FALSE(lateLibraryOpen(absent.library));
}
} // namespace
