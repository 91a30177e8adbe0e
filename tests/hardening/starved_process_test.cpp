// What a process may be started with: standard descriptors closed, a low
// limit on open files or on its address space, a folder too deep for its
// files' paths. Each case that changes the process runs in a child.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "app/process_setup.h"
#include "sanitizer.h"

namespace {
// Runs `check` in a child process; its result, or false when the child did
// not end by itself.
bool holdsInChild(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isDevNull(int fd) {
    struct stat opened = {}, null = {};
    return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 &&
           opened.st_rdev == null.st_rdev && S_ISCHR(opened.st_mode);
}

// Each of the standard descriptors closed alone, and all three together.
TEST(StarvedProcess, ClosedStandardDescriptorsAreReopenedOnDevNull) {
    for (const std::vector<int>& closed : {std::vector<int>{0}, {1}, {2}, {0, 1, 2}}) {
        EXPECT_TRUE(holdsInChild([&closed] {
            for (int fd : closed)
                close(fd);
            prepareProcess();
            for (int fd : closed)
                if (!isDevNull(fd))
                    return false;
            // The next file opened takes a descriptor past them.
            const int next = open("/dev/null", O_RDONLY);
            return next > 2;
        })) << "closed: "
            << closed.size() << " starting at " << closed[0];
    }
}

TEST(StarvedProcess, TheSoftLimitOnOpenFilesIsRaisedToTheHardOne) {
    EXPECT_TRUE(holdsInChild([] {
        const rlimit low = {8, 1024};
        if (setrlimit(RLIMIT_NOFILE, &low) != 0)
            return false;
        prepareProcess();
        rlimit now = {};
        return getrlimit(RLIMIT_NOFILE, &now) == 0 && now.rlim_cur == 1024;
    }));
}

TEST(StarvedProcess, AnAddressSpaceTooSmallIsRefusedNamingMemory) {
#if defined(KALMORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit in these limits";
#endif
    // What the game needs counts the renderer's threads and the screen's
    // pixels: 378 MB with two threads on an 800 x 600 screen, 474 MB with
    // eight, 527 MB with two on a 3840 x 2160 screen.
    struct Row {
        const char* threads;
        long long pixels;
        rlim_t megabytes;
        bool refused;
    };
    const long long small = 800 * 600;
    const long long large = 3840 * 2160;
    for (const Row& row :
         {Row{"2", small, 256, true}, Row{"2", small, 377, true}, Row{"2", small, 378, false},
          Row{"8", small, 473, true}, Row{"8", small, 474, false}, Row{"2", large, 526, true},
          Row{"2", large, 527, false}, Row{"2", small, 4096, false}}) {
        EXPECT_TRUE(holdsInChild([&row] {
            const rlimit space = {row.megabytes << 20, RLIM_INFINITY};
            if (setenv("LP_NUM_THREADS", row.threads, 1) != 0 || setrlimit(RLIMIT_AS, &space) != 0)
                return false;
            const std::string refusal = refusalOfAddressSpace(row.pixels);
            if (!row.refused)
                return refusal.empty();
            return refusal.rfind("Not enough memory", 0) == 0 &&
                   refusal.find(std::to_string(row.megabytes) + " MB") != std::string::npos;
        })) << row.megabytes
            << " MB, " << row.threads << " threads, " << row.pixels << " pixels";
    }
    EXPECT_EQ(refusalOfAddressSpace(large), "") << "without a limit";
}

TEST(StarvedProcess, AStackTooSmallIsRefused) {
    for (const rlim_t kilobytes : {rlim_t{255}, rlim_t{256}}) {
        EXPECT_TRUE(holdsInChild([kilobytes] {
            const rlimit stack = {kilobytes << 10, RLIM_INFINITY};
            if (setrlimit(RLIMIT_STACK, &stack) != 0)
                return false;
            const std::string refusal = refusalOfStackLimit();
            if (kilobytes >= 256)
                return refusal.empty();
            return refusal.rfind("The stack is too small", 0) == 0 &&
                   refusal.find("255 KB") != std::string::npos;
        })) << kilobytes
            << " KB";
    }
}

// A hard limit raises the soft one first; below what a run holds, the game
// refuses, naming the limit.
TEST(StarvedProcess, ALimitOnOpenFilesTooLowIsRefusedNamingIt) {
    struct Row {
        rlim_t soft;
        rlim_t hard;
        bool refused;
    };
    for (const Row& row : {Row{5, 5, true}, Row{18, 18, true}, Row{8, 19, false},
                           Row{19, 19, false}, Row{1024, 1024, false}}) {
        EXPECT_TRUE(holdsInChild([&row] {
            const rlimit files = {row.soft, row.hard};
            if (setrlimit(RLIMIT_NOFILE, &files) != 0)
                return false;
            prepareProcess();
            const std::string refusal = refusalOfFileLimit();
            if (!row.refused)
                return refusal.empty();
            return refusal.rfind("Too few open files allowed: the limit is " +
                                     std::to_string(row.hard) + " ",
                                 0) == 0;
        })) << row.soft
            << ":" << row.hard;
    }
}

// Both unset, or both the same text.
bool sameValue(const char* a, const char* b) {
    return a == nullptr || b == nullptr ? a == b : std::string(a) == b;
}

// sdl12-compat's scaling framebuffer is left out unless the player set it
// or asked it for a scaled window; the player's values are kept as given.
TEST(StarvedProcess, SdlCompatScalingIsLeftOutUnlessThePlayerChoseIt) {
    struct Row {
        const char* openglScaling; // as the player set it; null: unset
        const char* windowScaling;
        const char* expected; // null: unset
    };
    for (const Row& row : {Row{nullptr, nullptr, "0"}, Row{"1", nullptr, "1"},
                           Row{"0", nullptr, "0"}, Row{"", nullptr, ""}, Row{nullptr, "2", nullptr},
                           Row{nullptr, "", "0"}, Row{"1", "2", "1"}}) {
        EXPECT_TRUE(holdsInChild([&row] {
            for (const auto& [name, value] : {std::pair<const char*, const char*>{
                                                  "SDL12COMPAT_OPENGL_SCALING", row.openglScaling},
                                              {"SDL12COMPAT_WINDOW_SCALING", row.windowScaling}}) {
                if (value == nullptr)
                    unsetenv(name);
                else
                    setenv(name, value, 1);
            }
            prepareProcess();
            return sameValue(std::getenv("SDL12COMPAT_OPENGL_SCALING"), row.expected) &&
                   sameValue(std::getenv("SDL12COMPAT_WINDOW_SCALING"), row.windowScaling);
        })) << "OpenGL scaling "
            << (row.openglScaling ? row.openglScaling : "unset") << ", window scaling "
            << (row.windowScaling ? row.windowScaling : "unset");
    }
}

// The longest path is the folder and the longest name: it must leave room
// for the terminating zero within PATH_MAX.
TEST(StarvedProcess, AFolderWhoseFilesPassPathMaxIsRefused) {
    const std::size_t name = 22;
    EXPECT_EQ(refusalOfFolder(std::string(PATH_MAX - 1 - name, 'd'), name), "");
    EXPECT_NE(refusalOfFolder(std::string(PATH_MAX - name, 'd'), name), "");
    EXPECT_NE(refusalOfFolder(std::string(4085, 'd'), name), "");
    EXPECT_EQ(refusalOfFolder("", name), "");
}
} // namespace
