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

#if defined(__SANITIZE_ADDRESS__)
#define KALMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALMORA_ADDRESS_SANITIZER 1
#endif
#endif

TEST(StarvedProcess, AnAddressSpaceTooSmallIsRefusedNamingMemory) {
#if defined(KALMORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit in these limits";
#endif
    struct Row {
        rlim_t megabytes;
        bool refused;
    };
    for (const Row& row :
         {Row{256, true}, Row{300, true}, Row{383, true}, Row{384, false}, Row{4096, false}}) {
        EXPECT_TRUE(holdsInChild([&row] {
            const rlimit space = {row.megabytes << 20, RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &space) != 0)
                return false;
            const std::string refusal = refusalOfAddressSpace();
            if (!row.refused)
                return refusal.empty();
            return refusal.rfind("Not enough memory", 0) == 0 &&
                   refusal.find(std::to_string(row.megabytes) + " MB") != std::string::npos;
        })) << row.megabytes
            << " MB";
    }
    EXPECT_EQ(refusalOfAddressSpace(), "") << "without a limit";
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
