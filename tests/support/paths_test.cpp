/*
 * Checks how the program finds its own folder and where it puts media, settings and log. The path
 * functions work through program-wide variables such as baseDir, settingsPath, logDir and
 * procSelf, so each test that depends on one sets it first. The tests that write do so in
 * temporary folders, and the expected paths are spelled out in full.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/settings.h"
#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"

namespace {
// One program path and the folder, with its closing slash, that must be cut from it.
struct DirCase {
    const char* programPath;
    const char* expectedDir;
};

TEST(ExecutableDir, CutsAfterTheLastSlash) {
    const DirCase cases[] = {
        {"/usr/share/kalmora/kalmora", "/usr/share/kalmora/"},
        {"./kalmora", "./"},
        {"kalmora", ""},                // bare name: files from the working folder
        {"/opt/games/", "/opt/games/"}, // ends in the separator: kept whole
        {"/kalmora", "/"},
        {"", ""},
        {"C:\\Games\\kalmora.exe", ""}, // a backslash is a file-name character here
        {"/home/a\\b/kalmora", "/home/a\\b/"},
    };
    for (const DirCase& c : cases) {
        EXPECT_EQ(executableDir(c.programPath), c.expectedDir) << c.programPath;
        // The result is also kept in baseDir, which later path calls build on, so both are
        // compared.
        EXPECT_EQ(baseDir, c.expectedDir) << c.programPath;
    }
}

// The parts are simply put end to end: "/games/", "media/" and "back1.jpg". With a bare program
// name the base is empty and the path stays relative.
TEST(FilePath, JoinsBaseFolderAndNameWithoutSeparatorsOfItsOwn) {
    executableDir("/games/kalmora");
    EXPECT_EQ(filePath("media/", "back1.jpg"), "/games/media/back1.jpg");
    executableDir("kalmora");
    EXPECT_EQ(filePath("media/", "m1.ogg"), "media/m1.ogg");
}

// The three values as the environment would give them, nullptr standing for an unset variable, and
// the two folders expected. An empty expected folder means that none could be found.
struct XdgCase {
    const char* home;
    const char* configHome;
    const char* stateHome;
    const char* config;
    const char* state;
};

TEST(XdgFolders, FollowTheBaseDirectoryRules) {
    const XdgCase cases[] = {
        {"/home/ann", nullptr, nullptr, "/home/ann/.config/kalmora/",
         "/home/ann/.local/state/kalmora/"},
        {"/home/ann", "/cfg", "/st ate", "/cfg/kalmora/", "/st ate/kalmora/"},
        {"/home/ann", "", "", "/home/ann/.config/kalmora/", "/home/ann/.local/state/kalmora/"},
        // Relative values would depend on the working folder: ignored.
        {"/home/ann", "cfg", "./st", "/home/ann/.config/kalmora/",
         "/home/ann/.local/state/kalmora/"},
        {nullptr, "/cfg", nullptr, "/cfg/kalmora/", ""},
        {"", nullptr, "/st", "", "/st/kalmora/"},
        {"home", nullptr, nullptr, "", ""},
        {"/home/Jürgen S", nullptr, nullptr, "/home/Jürgen S/.config/kalmora/",
         "/home/Jürgen S/.local/state/kalmora/"},
    };
    // An empty variable counts as unset, and an empty or relative home gives no folder. The two
    // folders are worked out separately: with no home, "/cfg" still yields a config folder while
    // the state folder stays empty.
    for (const XdgCase& c : cases) {
        const PlayerFolders folders = xdgFolders(c.home, c.configHome, c.stateHome);
        EXPECT_EQ(folders.config, c.config) << (c.home ? c.home : "(no home)");
        EXPECT_EQ(folders.state, c.state) << (c.home ? c.home : "(no home)");
    }
}

// The permission bits of a path, with the file type masked off. If stat fails, the zeroed record
// gives 0 and the expectation marks the test as failed without stopping it.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(MovePlayerFiles, MakesPrivateFoldersAndWritesSettingsAndLogThere) {
    TempFolder game;
    TempFolder home;
    executableDir(game.path + "kalmora");
    mkdir((home.path + ".config").c_str(), 0755); // the player's own, left as it is
    movePlayerFiles(xdgFolders(home.path.c_str(), nullptr, nullptr));

    // Each missing level is made private, parents included, while .config, which was there before,
    // must keep its mode.
    for (const char* made : {".config/kalmora", ".local", ".local/state", ".local/state/kalmora"})
        EXPECT_EQ(modeOf(home.path + made), 0700u) << made;
    EXPECT_EQ(modeOf(home.path + ".config"), 0755u);

    openLog();
    logStream << "Video initialize OK\n";
    logStream.clear();
    // Three different values, so that the expected "7\n3\n0\n" also shows the order: start level,
    // lives, fullscreen.
    startLevelSetting = 7;
    livesSetting = 3;
    fullscreenSetting = 0;
    writeSettings();
    EXPECT_EQ(readFile(home.path + ".local/state/kalmora/log.txt"), "Video initialize OK\n");
    EXPECT_EQ(readFile(home.path + ".config/kalmora/opt.dat"), "7\n3\n0\n");
    // Nothing may be left beside the executable once the files have moved.
    EXPECT_FALSE(fileExists(game.file("log.txt")));
    EXPECT_FALSE(fileExists(game.file("opt.dat")));
    EXPECT_EQ(filePath("media/", "back1.jpg"), game.path + "media/back1.jpg"); // media stay
}

TEST(MovePlayerFiles, WithoutAHomeTheFilesStayBesideTheExecutable) {
    executableDir("/usr/lib/kalmora/kalmora");
    // Set by hand because another test in this process may have left it pointing elsewhere.
    settingsPath = baseDir + "opt.dat";
    movePlayerFiles(xdgFolders(nullptr, nullptr, nullptr));
    EXPECT_EQ(settingsPath, "/usr/lib/kalmora/opt.dat");
    EXPECT_EQ(logDir, "/usr/lib/kalmora/");
}

// A bare chroot or container has no /proc: the game folder is then found
// from argv[0], on PATH for a bare name, with links resolved, and the log is
// written all the same.
TEST(WithoutProc, TheGameFolderComesFromArgv0AndPathAndTheLogIsWritten) {
    TempFolder game;
    TempFolder bin;
    writeFile(game.file("kalmora"), "");
    chmod(game.file("kalmora").c_str(), 0755);
    writeFile(bin.file("kalmora-data"), ""); // same name start, not executable
    symlink(game.file("kalmora").c_str(), bin.file("kalmora").c_str());
    // The temporary folder may itself lie behind a link, so the expected path is resolved just as
    // the result is.
    const std::string real = std::filesystem::canonical(game.file("kalmora")).string();
    const char* const oldPath = std::getenv("PATH");
    // A copy, because the pointer from getenv may no longer hold once setenv changes the variable.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // Pointing at a folder that does not exist makes the lookup through /proc fail, as it would in
    // a bare chroot.
    procSelf = "/nonexistent-proc-for-kalmora/";

    struct Case {
        const char* argv0;
        std::string path; // the value of PATH
        std::string expected;
    };
    // In order: an empty name gives an empty result; the search gets past a missing folder and the
    // empty entry between the two colons, then resolves the link found in bin; a name not found
    // comes back unchanged; and so does one whose file is not executable.
    const Case cases[] = {
        {"", "/usr/bin", ""},
        {"kalmora", "/nonexistent-folder-for-kalmora::" + bin.path, real},
        {"kalmora", "/nonexistent-folder-for-kalmora", "kalmora"},
        {"kalmora-data", bin.path, "kalmora-data"},
    };
    for (const Case& c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(runningExecutable(c.argv0), c.expected) << c.argv0 << " on " << c.path;
    }
    // A name with a slash is a path already. It must resolve to the real file, or the game folder
    // would be taken to be bin.
    const std::string link = bin.file("kalmora");
    EXPECT_EQ(runningExecutable(link.c_str()), real);

    executableDir(runningExecutable(link.c_str()));
    writeFile(game.file("log.txt"), "a longer line from the run before\n");
    openLog();
    logStream << "Video initialize OK\n";
    EXPECT_EQ(readFile(game.file("log.txt")), "Video initialize OK\n");
    // The variable is shared by the whole process, so it is put back for the tests that follow.
    procSelf = "/proc/self/";
    setenv("PATH", savedPath.c_str(), 1);
    logStream.clear();
}
} // namespace
