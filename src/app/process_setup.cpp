#include "app/process_setup.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
void reopenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0)
            continue;
        // Descriptors are handed out lowest first, so this one is fd.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            close(opened);
    }
}

void raiseFileLimit() {
    struct rlimit files = {};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

// sdl12-compat hands an OpenGL program a framebuffer of its own and, at
// each swap, scales it into the window. The game scales and letterboxes
// its picture itself, and shows a change by copying that part of the back
// buffer to the window, which with the library's framebuffer holds nothing
// of the game's: every change would cost a whole redraw, the library's
// copy and a swap. So the game asks for the window's own buffer, as the
// library's table of quirks does for programs that reach around its
// framebuffer. As there, the player's own setting stands, and so does a
// scaled window the player asked for, which only the library's
// framebuffer can scale. The classic library reads neither variable.
void leaveScalingToTheGame() {
    const char* const windowScaling = std::getenv("SDL12COMPAT_WINDOW_SCALING");
    if (windowScaling == nullptr || *windowScaling == '\0')
        setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}

void* nothing(void*) {
    return nullptr;
}

bool threadsCanBeMade() {
    pthread_t probe;
    if (pthread_create(&probe, nullptr, nothing, nullptr) != 0)
        return false;
    pthread_join(probe, nullptr);
    return true;
}
} // namespace

bool prepareProcess() {
    reopenStandardDescriptors();
    raiseFileLimit();
    leaveScalingToTheGame();
    if (threadsCanBeMade())
        return true;
    // Read when the OpenGL driver loads, which is later.
    setenv("LP_NUM_THREADS", "0", 1);
    return false;
}

std::string refusalOfFolder(const std::string& folder, std::size_t longestName) {
    if (folder.size() + longestName < PATH_MAX)
        return "";
    return "The game folder's path is too long: " + std::to_string(folder.size()) +
           " bytes, and the paths of its files would pass " + std::to_string(PATH_MAX);
}

std::string refusalOfAddressSpace() {
    // A run in a window reserves about 360 MB, most of it the software
    // renderer's threads and the pictures.
    const rlim_t needed = rlim_t{384} << 20;
    struct rlimit space = {};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY ||
        space.rlim_cur >= needed)
        return "";
    return "Not enough memory: the address space is limited to " +
           std::to_string(space.rlim_cur >> 20) + " MB, and the game needs " +
           std::to_string(needed >> 20) + " MB";
}

std::string refusalOfFileLimit() {
    // Measured: a run holds 9 descriptors without a sound server (the
    // standard three, the log, two sockets for the display, the sound device, the
    // two tracks), 13 with PulseAudio under classic SDL 1.2 and 18 under
    // sdl12-compat, and reading a picture or saving opt.dat takes one more.
    const rlim_t needed = 19;
    struct rlimit files = {};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY ||
        files.rlim_cur >= needed)
        return "";
    return "Too few open files allowed: the limit is " + std::to_string(files.rlim_cur) +
           " (ulimit -n), and the game needs " + std::to_string(needed);
}
