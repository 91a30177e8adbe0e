#include "app/process_setup.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// What a thread other than the main one reserves for its stack, whatever
// the stack limit (ulimit -s) says: glibc would give every thread a stack
// of the limit's size, so that a large limit alone could fill a limited
// address space with stacks.
const std::size_t threadStackBytes = std::size_t{8} << 20;

// Threads are started by the libraries too (the software renderer starts
// one per processor), so what each reserves is bounded for all of them,
// before the first is made.
void boundThreadReservations() {
#if defined(__GLIBC__)
    // One heap for all threads: glibc would give each thread that
    // allocates a heap of its own, reserving 64 MB of address space apiece,
    // and under an address-space limit a library then failed to allocate in
    // its initialiser and crashed.
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, threadStackBytes) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
#endif
}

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

// The threads Mesa's software renderer starts: one a processor, at most
// its 32, or as many as LP_NUM_THREADS says (0 where no thread can be made).
unsigned long rendererThreads() {
    const unsigned long most = 32;
    if (const char* told = std::getenv("LP_NUM_THREADS"))
        return std::min(std::strtoul(told, nullptr, 10), most);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 1 : std::min(static_cast<unsigned long>(online), most);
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
    boundThreadReservations();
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

std::string refusalOfAddressSpace(long long screenPixels) {
    // Measured with one heap and stacks of threadStackBytes, in fullscreen,
    // with the renderer's two threads: from 345 MB on an 800 x 600 screen,
    // 365 MB at 1920 x 1080 and 470 MB at 3840 x 2160, about 16 bytes a
    // pixel; with eight threads 100 MB more than with two. Each figure here
    // carries about a tenth more, for a loaded machine.
    const rlim_t needed = ((rlim_t{336} + 16 * rlim_t{rendererThreads()}) << 20) +
                          20 * static_cast<rlim_t>(std::max(screenPixels, 0LL));
    const rlim_t neededMb = (needed + (rlim_t{1} << 20) - 1) >> 20;
    struct rlimit space = {};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY ||
        space.rlim_cur >= neededMb << 20)
        return "";
    return "Not enough memory: the address space is limited to " +
           std::to_string(space.rlim_cur >> 20) + " MB, and the game needs " +
           std::to_string(neededMb) + " MB";
}

std::string refusalOfStackLimit() {
    // Measured: the main thread crashes while the window opens below
    // 64 KB; the others' stacks are threadStackBytes whatever the limit.
    const rlim_t needed = rlim_t{256} << 10;
    struct rlimit stack = {};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
        stack.rlim_cur >= needed)
        return "";
    return "The stack is too small: it is limited to " + std::to_string(stack.rlim_cur >> 10) +
           " KB (ulimit -s), and the game needs " + std::to_string(needed >> 10) + " KB";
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
