// What others may leave in the game's folder: links planted where the game
// writes, pipes and folders where it reads, read-only and private files,
// a full disk, and media files of formats the game does not ship or with
// headers that would cost a decoder seconds or megabytes. Each case runs in a child process with an
// alarm, so a read that blocks fails the case instead of hanging the suite, and a change of user or
// of file size limit stays in the child.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SDL.h"
#include "app/app_state.h"
#include "app/settings.h"
#include "render/font.h"
#include "render/picture_file.h"
#include "render/sprite.h"
#include "render/texture_size.h"
#include "sound/audio_device.h"
#include "sound/sound.h"
#include "support/log.h"
#include "support/paths.h"
#include "temp_folder.h"
#include "test_window.h"
#include "text.h"

#ifndef KALMORA_HARDENING_FIXTURES
#error "KALMORA_HARDENING_FIXTURES must name tests/hardening/fixtures"
#endif

namespace {
const char* const victimText = "belongs to someone else\n";

// Runs `work` in a child process; true when it returned within a few
// seconds.
bool finishesInChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

mode_t modeOf(const std::string& path) {
    struct stat file = {};
    lstat(path.c_str(), &file);
    return file.st_mode & 07777;
}

struct GameFolder {
    TempFolder folder;
    TempFolder elsewhere; // where a planted link points
    std::string victim = elsewhere.file("victim");

    GameFolder() {
        umask(022);
        executableDir(folder.file("kalmora"));
        settingsPath = folder.file("opt.dat");
        writeFile(victim, victimText);
    }
    std::string log() const { return readFile(folder.file("log.txt")); }
};

TEST(HostileLog, ALinkOrPipeUnderTheLogsNameIsNeitherFollowedNorWaitedOn) {
    struct Case {
        const char* what;
        void (*plant)(const GameFolder&);
    };
    const Case cases[] = {
        {"link to another file",
         [](const GameFolder& game) {
             symlink(game.victim.c_str(), game.folder.file("log.txt").c_str());
         }},
        {"pipe", [](const GameFolder& game) { mkfifo(game.folder.file("log.txt").c_str(), 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        c.plant(game);
        EXPECT_TRUE(finishesInChild([] {
            openLog();
            logStream << "Video initialize OK\n";
        }));
        EXPECT_EQ(readFile(game.victim), victimText);
    }
}

TEST(HostileLog, EveryLineLoggedBeforeAKillIsInTheFile) {
    GameFolder game;
    const pid_t child = fork();
    if (child == 0) {
        openLog();
        logStream << "Video initialize OK\n"
                  << "Texture back1.jpg loading ok\n";
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(game.log(), "Video initialize OK\nTexture back1.jpg loading ok\n");
}

// What a save finds in the folder, what may limit the saving process, and
// what must hold afterwards. Every save writes 139, 900 and 1 over a file
// holding 12, 34 and 0 (when the case has one).
struct SaveCase {
    const char* what;
    void (*plant)(const GameFolder&);
    void (*limit)(const GameFolder&); // run in the saving process, after the log is open
    bool saved;
    mode_t mode; // of opt.dat afterwards; 0 when it is no file
    int logged;  // 1: one "Settings not saved" line; 0: none; -1: not checked
};

const char* const oldLines = "12\n34\n0\n";

// The saving process's own temporary file; only the child knows its name.
std::string ownTemporary() {
    return settingsPath + ".tmp." + std::to_string(getpid());
}

// Entries beside opt.dat whose names begin as a temporary file's do,
// folders excepted.
int temporaryFiles() {
    int count = 0;
    const std::string prefix = std::filesystem::path(settingsPath).filename().string() + ".tmp";
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(settingsPath).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0 &&
            !std::filesystem::is_directory(entry.symlink_status()))
            ++count;
    return count;
}
const char* const newLines = "139\n900\n1\n";

void oldFile(const GameFolder&) {
    writeFile(settingsPath, oldLines);
}
void noLimit(const GameFolder&) {}

const SaveCase saveCases[] = {
    {"temporary file name linked to another file", oldFile,
     [](const GameFolder& game) { symlink(game.victim.c_str(), ownTemporary().c_str()); }, true,
     0644, 0},
    {"opt.dat linked to another file (the link is replaced)",
     [](const GameFolder& game) { symlink(game.victim.c_str(), settingsPath.c_str()); }, noLimit,
     true, 0644, 0},
    {"private file",
     [](const GameFolder& game) {
         oldFile(game);
         chmod(settingsPath.c_str(), 0600);
     },
     noLimit, true, 0600, 0},
    {"read-only file",
     [](const GameFolder& game) {
         oldFile(game);
         chmod(settingsPath.c_str(), 0444);
     },
     noLimit, false, 0444, 1},
    {"temporary file left by a killed run of the same process number", oldFile,
     [](const GameFolder&) { writeFile(ownTemporary(), "139\n9"); }, true, 0644, 0},
    {"folder under the temporary file's name", oldFile,
     [](const GameFolder&) { std::filesystem::create_directory(ownTemporary()); }, false, 0644, 1},
    {"folder named opt.dat",
     [](const GameFolder&) { std::filesystem::create_directory(settingsPath); }, noLimit, false, 0,
     1},
    // Root may write anywhere, so the saving process becomes nobody.
    {"folder without write permission", oldFile,
     [](const GameFolder& game) {
         if (geteuid() == 0)
             (void)!setuid(65534);
         else
             chmod(game.folder.path.c_str(), 0555);
     },
     false, 0644, 1},
    // The file size limit stands in for a full disk; it stops the log line
    // as well, so only the files are checked. The game ignores SIGXFSZ
    // itself (the child does not start it).
    {"full disk", oldFile,
     [](const GameFolder&) {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit limit = {4, 4};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     false, 0644, -1},
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.what;
}

struct HostileSave : ::testing::TestWithParam<SaveCase> {};

TEST_P(HostileSave, KeepsOrReplacesOptDatWholeAndTouchesNothingElse) {
    const SaveCase& c = GetParam();
    GameFolder game;
    c.plant(game);
    const bool hadOldFile = fileExists(settingsPath) && readFile(settingsPath) == oldLines;
    EXPECT_TRUE(finishesInChild([&] {
        openLog();
        c.limit(game);
        startLevelSetting = 139;
        livesSetting = 900;
        fullscreenSetting = 1;
        writeSettings();
    }));
    chmod(game.folder.path.c_str(), 0755);

    EXPECT_EQ(readFile(game.victim), victimText);
    if (c.saved) {
        EXPECT_EQ(readFile(settingsPath), newLines);
    } else if (hadOldFile) {
        EXPECT_EQ(readFile(settingsPath), oldLines);
    }
    if (c.mode != 0) {
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(settingsPath)));
        EXPECT_EQ(modeOf(settingsPath), c.mode);
    }
    // No temporary file stays, and a folder in its way is left alone.
    EXPECT_EQ(temporaryFiles(), 0);
    if (c.logged >= 0) {
        const std::string log = game.log();
        EXPECT_EQ(occurrences(log, "Settings not saved: "), c.logged) << log;
        EXPECT_EQ(occurrences(log, "\n"), c.logged) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(EachPlant, HostileSave, ::testing::ValuesIn(saveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0' && *c != '('; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// The log line gives the reason: the player's own choice of a read-only
// file, or the system's words for a folder the game may not write to.
TEST(HostileSave, TheLogSaysWhyTheSettingsWereNotSaved) {
    struct Case {
        const char* what;
        void (*plant)(const GameFolder&);
        const char* reason;
        const char* named; // in the game folder; nullptr: opt.dat or its temporary file
    };
    const Case cases[] = {
        {"read-only file", [](const GameFolder&) { chmod(settingsPath.c_str(), 0444); },
         "read-only", nullptr},
        // Root may write anywhere, so the saving process becomes nobody.
        {"folder without write permission",
         [](const GameFolder& game) {
             chmod(game.folder.path.c_str(), 0555);
             if (geteuid() == 0)
                 (void)!setuid(65534);
         },
         "Permission denied", nullptr},
        // A config folder the player cannot make: the first folder missing
        // is named, not the temporary file that could not be made in it.
        {"config folder that cannot be made",
         [](const GameFolder& game) {
             settingsPath = game.folder.file("config/kalmora/opt.dat");
             chmod(game.folder.path.c_str(), 0555);
             if (geteuid() == 0)
                 (void)!setuid(65534);
         },
         "Permission denied", "config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        writeFile(settingsPath, oldLines);
        ASSERT_TRUE(finishesInChild([&] {
            openLog();
            c.plant(game);
            writeSettings();
        }));
        chmod(game.folder.path.c_str(), 0755);
        // The file named is opt.dat or the saving process's temporary file.
        const std::string log = game.log();
        const std::string ending = std::string(": ") + c.reason + "\n";
        const std::string named =
            c.named == nullptr ? settingsPath : game.folder.file(c.named) + ": ";
        EXPECT_EQ(log.rfind("Settings not saved: " + named, 0), 0u) << log;
        EXPECT_TRUE(log.size() > ending.size() &&
                    log.compare(log.size() - ending.size(), ending.size(), ending) == 0)
            << log;
        EXPECT_EQ(occurrences(log, "\n"), 1) << log;
    }
}

// An opt.dat that is there but cannot be read is told once in the log, with
// the reason and the settings used instead.
TEST(HostileRead, AnOptDatThatCannotBeOpenedIsLoggedWithItsReason) {
    struct Case {
        const char* what;
        void (*plant)();
        const char* reason;
    };
    const Case cases[] = {
        // Root may read anything, so the reading process becomes nobody.
        {"mode 000",
         [] {
             writeFile(settingsPath, "5\n3\n1\n");
             chmod(settingsPath.c_str(), 0);
             if (geteuid() == 0)
                 (void)!setuid(65534);
         },
         "Permission denied"},
        {"a link to itself", [] { symlink(settingsPath.c_str(), settingsPath.c_str()); },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        // Searchable by nobody, so the file's own mode is what stops it.
        chmod(game.folder.path.c_str(), 0755);
        EXPECT_TRUE(finishesInChild([&] {
            startLevelSetting = livesSetting = fullscreenSetting = 0;
            openLog();
            c.plant();
            readSettings();
        }));
        EXPECT_EQ(game.log(),
                  "Settings file " + settingsPath + ": " + c.reason + "; settings used: 0 0 0\n");
    }
}

// No folder for opt.dat can be written: the player is told once, on the
// terminal and in the log where that can be written, with the reason.
TEST(HostileSave, SettingsThatCannotBeKeptAreToldOnce) {
    GameFolder game;
    logDir = game.elsewhere.path;
    const std::string terminal = game.elsewhere.file("stderr");
    EXPECT_TRUE(finishesInChild([&] {
        openLog();
        const int into = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(into, 2);
        chmod(game.folder.path.c_str(), 0555);
        // Root may write anywhere, so the process becomes nobody.
        if (geteuid() == 0)
            (void)!setuid(65534);
        warnIfSettingsCannotBeKept();
        writeSettings();
    }));
    chmod(game.folder.path.c_str(), 0755);
    const std::string told =
        "Settings will not be kept: " + game.folder.path + ": Permission denied\n";
    EXPECT_EQ(readFile(terminal), "kalmora: " + told);
    const std::string log = readFile(game.elsewhere.file("log.txt"));
    EXPECT_EQ(log.rfind(told, 0), 0u) << log;
    EXPECT_EQ(occurrences(log, "Settings will not be kept"), 1) << log;
}

// Two copies of the game in one folder saving at the same moment, many
// times over: opt.dat is always one whole file of either, no save fails,
// and no temporary file stays.
TEST(HostileSave, TwoCopiesSavingAtOnceBothSucceed) {
    GameFolder game;
    const auto saveMany = [](int level) {
        return [level] {
            openLog();
            startLevelSetting = level;
            for (int i = 0; i < 200; ++i)
                writeSettings();
        };
    };
    pid_t copies[2] = {};
    for (int i = 0; i < 2; ++i) {
        copies[i] = fork();
        if (copies[i] == 0) {
            alarm(20);
            saveMany(10 + i)();
            _exit(0);
        }
    }
    for (pid_t copy : copies) {
        int status = 0;
        waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string saved = readFile(settingsPath);
    EXPECT_TRUE(saved == "10\n0\n0\n" || saved == "11\n0\n0\n") << saved;
    EXPECT_EQ(occurrences(game.log(), "Settings not saved"), 0) << game.log();
    EXPECT_EQ(temporaryFiles(), 0);
}

// What killed runs leave: files and links of processes that are gone are
// cleared at the next start; a live process's file and a folder stay.
TEST(HostileSave, LeftoversOfKilledRunsAreClearedAtTheNextStart) {
    GameFolder game;
    // Above the largest process number Linux gives out.
    const std::string gone = settingsPath + ".tmp.4194304";
    const std::string goneLink = settingsPath + ".tmp.4194305";
    const std::string live = settingsPath + ".tmp." + std::to_string(getpid());
    const std::string folder = settingsPath + ".tmp.4194306";
    writeFile(gone, "139\n9");
    symlink(game.victim.c_str(), goneLink.c_str());
    writeFile(live, "1\n");
    std::filesystem::create_directory(folder);
    removeLeftoverTemporaries();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(gone)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(goneLink)));
    EXPECT_EQ(readFile(game.victim), victimText);
    EXPECT_TRUE(fileExists(live));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Reading opt.dat or a font description from a pipe would wait for a
// writer; from a folder it reads nothing. Both read as a missing file.
TEST(HostileRead, PipesAndFoldersReadAsMissingFiles) {
    struct Case {
        const char* what;
        void (*plant)(const std::string& path);
    };
    const Case cases[] = {
        {"pipe", [](const std::string& path) { mkfifo(path.c_str(), 0644); }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        c.plant(settingsPath);
        c.plant(game.folder.file("font.txt"));
        EXPECT_TRUE(finishesInChild([] {
            startLevelSetting = 5;
            readSettings();
            BitmapFont font = {};
            font.scaleX = 3.0f;
            loadFont(font, "", "font.txt", 7);
            if (startLevelSetting != 5 || font.scaleX != 1.0f || font.glyphCount != 0)
                _exit(2);
        }));
    }
}

// A file put under a media name, and what the game makes of it: for a
// picture whether it is read, for an effect or a track the end of its log
// line. Each is read in a child under the alarm, so a decoder that crashes
// or works for seconds fails its row.
struct MediaRow {
    const char* what;
    const char* fixture; // in tests/hardening/fixtures
    const char* name;
    const char* outcome;
};

const char* const readPicture = "read";
const char* const refusedPicture = "refused";
const char* const tooLong = "Sound effect too long: more than 8388608 bytes once decoded";

const MediaRow mediaRows[] = {
    {"a PNG under a JPEG's name", "picture.png", "back1.jpg", readPicture},
    {"a JPEG under a PNG's name", "picture.jpg", "klocki.png", readPicture},
    {"a GIF", "gif.gif", "back1.jpg", refusedPicture},
    {"an XPM with rows shorter than it says", "short_rows.xpm", "klocki.png", refusedPicture},
    {"a progressive JPEG of 2000 scans", "many_scans.jpg", "intro.jpg", refusedPicture},
    {"a PNG as large as one picture may be", "largest.png", "instrukcja.jpg", readPicture},
    {"an intact effect", "sound.ogg", "click.ogg", "OK"},
    {"a WAV at 20 Hz", "wav_20hz.wav", "click.ogg", "Unrecognized sound file type"},
    {"a MIDI file", "midi.mid", "lives.ogg", "Unrecognized sound file type"},
    {"a JPEG", "picture.jpg", "ays.ogg", "Unrecognized sound file type"},
    {"an Ogg Vorbis effect at 1 Hz", "rate_1hz.ogg", "click.ogg",
     "Ogg Vorbis at 1 Hz is not supported"},
    {"three minutes of silence", "silence_3min.ogg", "click.ogg", tooLong},
    {"three minutes whose last page claims a tenth of a second", "lying_granule.ogg", "click.ogg",
     tooLong},
    {"three minutes chained before a short stream", "chained.ogg", "click.ogg", tooLong},
    {"an intact track", "sound.ogg", "m1.ogg", "OK"},
    {"a MIDI track", "midi.mid", "m1.ogg", "Unrecognized music format"},
    {"a WAV track at 20 Hz", "wav_20hz.wav", "m2.ogg", "Unrecognized music format"},
    {"an Ogg Vorbis track at 1 Hz", "rate_1hz.ogg", "gameover.ogg",
     "Ogg Vorbis at 1 Hz is not supported"},
};

void PrintTo(const MediaRow& row, std::ostream* out) {
    *out << row.what << " as " << row.name;
}

bool isTrack(const std::string& name) {
    return name == "m1.ogg" || name == "m2.ogg" || name == "gameover.ogg";
}

// What the game made of the file, as the row states it.
std::string outcomeOf(const MediaRow& row, const GameFolder& game) {
    const std::string name = row.name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") != 0) {
        PreparedPicture picture = preparePicture(mediaDir, row.name, largestPicturePixels);
        const bool read = picture.image != nullptr;
        SDL_FreeSurface(picture.image);
        return read ? readPicture : refusedPicture;
    }
    SoundEffect effect = {nullptr};
    MusicTrack track = {nullptr, ""};
    if (isTrack(name))
        loadMusic(track, mediaDir, row.name);
    else
        loadSound(effect, mediaDir, row.name);
    const std::string log = game.log();
    const std::string start = (isTrack(name) ? "Mix_LoadMUS " : "Mix_LoadWAV ") + name + " ";
    return log.rfind(start, 0) == 0 ? log.substr(start.size(), log.size() - start.size() - 1)
                                    : "log: " + log;
}

struct HostileMedia : ::testing::TestWithParam<MediaRow> {};

TEST_P(HostileMedia, OnlyPngJpegAndOggVorbisWithinLimitsReachADecoder) {
    const MediaRow& row = GetParam();
    GameFolder game;
    mediaDir = "media/";
    std::filesystem::create_directory(game.folder.file("media"));
    writeFile(game.folder.file(mediaDir + row.name),
              readFile(std::string(KALMORA_HARDENING_FIXTURES) + "/" + row.fixture));
    const std::string outcomeFile = game.elsewhere.file("outcome");
    EXPECT_TRUE(finishesInChild([&] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        openSoundDevice();
        if (checkSoundDevice(soundDeviceBoundMs).state != SoundDeviceState::ready)
            _exit(2);
        // The log holds the load's line alone, after the device's lines.
        openLog();
        writeFile(outcomeFile, outcomeOf(row, game));
    }));
    EXPECT_EQ(readFile(outcomeFile), row.outcome);
}

INSTANTIATE_TEST_SUITE_P(EachFile, HostileMedia, ::testing::ValuesIn(mediaRows),
                         [](const ::testing::TestParamInfo<MediaRow>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name + "_" + std::to_string(info.index);
                         });
} // namespace
