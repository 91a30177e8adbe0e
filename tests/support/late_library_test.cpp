// A library opened on first call: found names, and the two ways it can be
// missing, each with SDL's error saying which.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SDL.h"
#include "support/late_library.h"

namespace {
TEST(LateLibrary, OpensOnFirstLookUpAndSaysWhatIsMissing) {
    LateLibrary maths = {"libm.so.6", {}, {nullptr}, {}};
    EXPECT_FALSE(lateLibraryOpen(maths));
    using Cosine = double (*)(double);
    const auto cosine = reinterpret_cast<Cosine>(lateSymbol(maths, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_TRUE(lateLibraryOpen(maths));
    EXPECT_EQ(cosine(0.0), 1.0);

    EXPECT_EQ(lateSymbol(maths, "kalmora_no_such_function"), nullptr);
    EXPECT_EQ(std::string(SDL_GetError()), "libm.so.6 has no kalmora_no_such_function");

    LateLibrary missing = {"libkalmora-missing.so.0", {}, {nullptr}, {}};
    for (int attempt = 0; attempt < 2; ++attempt) {
        SDL_ClearError();
        EXPECT_EQ(lateSymbol(missing, "cos"), nullptr);
        EXPECT_NE(std::string(SDL_GetError()).find("libkalmora-missing.so.0"), std::string::npos)
            << SDL_GetError();
        EXPECT_FALSE(lateLibraryOpen(missing));
    }
}
} // namespace
