#include "app/stop_request.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

#include "app/app_state.h"
#include "support/log.h"

namespace {
// The line a stop forced by the bound leaves. The bound is read from it, so
// that the line and the timer cannot disagree; the normal way out, the
// sound device's close included, takes well under it.
constexpr char afterBound[] = "Stop forced 500 ms after the stop signal";
constexpr char afterSecondSignal[] = "Stop forced by a second stop signal";

constexpr long firstNumberIn(const char* text) {
    while (*text < '0' || *text > '9')
        ++text;
    long number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        number = number * 10 + (*text - '0');
    return number;
}
const long stopBoundMs = firstNumberIn(afterBound);
// A save under way when the stop is forced is waited for this long at most:
// its rename then is never cut off, and a save that never returns (opt.dat
// on a network file system that stopped answering) does not hold the stop.
const long savingGraceMs = 2000;

// The signal handlers run on whichever thread the kernel picks, so what
// they share with the main thread is atomic, and lock-free to be safe there.
enum Saving { notSaving, saving, savingAndStopForced };
static_assert(std::atomic<Saving>::is_always_lock_free, "used in a signal handler");
static_assert(std::atomic<const char*>::is_always_lock_free, "used in a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "used in a signal handler");
std::atomic<Saving> savingState{notSaving};
std::atomic<const char*> waitingOn{nullptr};
// What forced the stop, in the words of its last line: kept for when the
// save it waits for ends, or the save's grace does.
std::atomic<const char*> forcedBy{afterBound};
std::atomic<bool> leaving{false};

// A real-time signal nothing else sends, rather than SIGALRM, which other
// code may use for alarm(). Made before the handlers are installed.
bool timerMade = false;
timer_t stopTimer;

const int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only calls that are safe in a signal handler from here on.
void armTimer(long milliseconds) {
    if (!timerMade)
        return;
    struct itimerspec due = {};
    due.it_value.tv_sec = milliseconds / 1000;
    due.it_value.tv_nsec = milliseconds % 1000 * 1000000;
    timer_settime(stopTimer, 0, &due, nullptr);
}

void append(char* line, std::size_t size, const char* text) {
    const std::size_t used = std::strlen(line);
    std::strncat(line, text, size - used - 1);
}

sigset_t handledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : stopSignals)
        sigaddset(&signals, signal);
    sigaddset(&signals, SIGRTMIN);
    return signals;
}

// The first thread here writes the last line and ends the game; any other
// waits for that. No handler may then cut in on the thread that writes,
// which it would hold forever.
[[noreturn]] void leave() {
    const sigset_t signals = handledSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    if (leaving.exchange(true))
        for (;;)
            pause();
    char line[256] = "";
    append(line, sizeof line, forcedBy.load());
    if (const char* what = waitingOn.load()) {
        append(line, sizeof line, ", while waiting on ");
        append(line, sizeof line, what);
    }
    logLineFromSignalHandler(line);
    _exit(0);
}

// A save under way is let finish, within its grace: its end leaves then
// (markSaving), or the timer does when the grace runs out. Another signal
// meanwhile does not cut the grace short.
void forceStop(const char* why) {
    forcedBy.store(why);
    Saving state = saving;
    if (savingState.compare_exchange_strong(state, savingAndStopForced))
        armTimer(savingGraceMs);
    else if (state == notSaving)
        leave();
}

// SDL would turn SIGTERM and SIGINT into a quit event, which some screens
// drop as they drop a click on the window's close button; a signal ends the
// game on any screen, and during start-up too.
void onStopSignal(int) {
    const int callersErrno = errno;
    if (stopSignalled.exchange(true))
        forceStop(afterSecondSignal);
    else
        armTimer(stopBoundMs);
    errno = callersErrno;
}

void onStopTimer(int) {
    const int callersErrno = errno;
    if (savingState.load() == savingAndStopForced)
        leave();
    forceStop(afterBound);
    errno = callersErrno;
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // One handler at a time on a thread.
    action.sa_mask = handledSignals();
    sigaction(signal, &action, nullptr);
}
} // namespace

void catchStopSignals() {
    // Calls interrupted by the timer go on, a save's writes among them.
    install(SIGRTMIN, onStopTimer, SA_RESTART);
    struct sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGRTMIN;
    timerMade = timerMade || timer_create(CLOCK_MONOTONIC, &event, &stopTimer) == 0;
    for (int signal : stopSignals)
        install(signal, onStopSignal, 0);
    // Past a file size limit a write fails, which the writers report,
    // instead of the signal ending the game. So does a write to the X
    // server's socket once the server is gone: Xlib then calls the handler
    // of a lost connection (render/display.cpp).
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void markWaiting(const char* what) {
    waitingOn.store(what);
}

void markSaving(bool savingNow) {
    if (savingNow)
        savingState.store(saving);
    else if (savingState.exchange(notSaving) == savingAndStopForced)
        leave();
}
