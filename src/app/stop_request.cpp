#include "app/stop_request.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "support/log.h"

namespace {
// How long a stop may take before it is forced; the normal way out, the
// sound device's close included, takes well under it.
const long stopBoundMs = 500;
// A save under way when the stop is forced is waited for, in steps, this
// long at most: its rename then is never cut off.
const long savingStepMs = 10;
const long savingGraceMs = 2000;

static_assert(std::atomic<const char*>::is_always_lock_free, "read in a signal handler");
std::atomic<const char*> waitingOn{nullptr};
volatile std::sig_atomic_t saving = 0;
volatile std::sig_atomic_t graceLeftMs = savingGraceMs;
volatile std::sig_atomic_t secondSignal = 0;

// A real-time signal nothing else sends, rather than SIGALRM, which other
// code may use for alarm().
bool timerMade = false;
timer_t stopTimer;
std::string afterBound;

void armTimer(long milliseconds) {
    if (!timerMade)
        return;
    struct itimerspec due = {};
    due.it_value.tv_sec = milliseconds / 1000;
    due.it_value.tv_nsec = milliseconds % 1000 * 1000000;
    timer_settime(stopTimer, 0, &due, nullptr);
}

// Only calls that are safe in a signal handler from here on.
void append(char* line, std::size_t size, const char* text) {
    const std::size_t used = std::strlen(line);
    std::strncat(line, text, size - used - 1);
}

[[noreturn]] void leave() {
    char line[256] = "";
    append(line, sizeof line,
           secondSignal != 0 ? "Stop forced by a second stop signal" : afterBound.c_str());
    if (const char* what = waitingOn.load()) {
        append(line, sizeof line, ", while waiting on ");
        append(line, sizeof line, what);
    }
    logLineFromSignalHandler(line);
    _exit(0);
}

void leaveUnlessSaving() {
    if (saving != 0 && graceLeftMs > 0) {
        graceLeftMs = graceLeftMs - savingStepMs;
        armTimer(savingStepMs);
        return;
    }
    leave();
}

// SDL would turn SIGTERM and SIGINT into a quit event, which some screens
// drop as they drop a click on the window's close button; a signal ends the
// game on any screen, and during start-up too.
void onStopSignal(int) {
    if (stopSignalled != 0) {
        secondSignal = 1;
        leaveUnlessSaving();
        return;
    }
    stopSignalled = 1;
    armTimer(stopBoundMs);
}

void onStopTimer(int) {
    leaveUnlessSaving();
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // One handler at a time on a thread.
    sigemptyset(&action.sa_mask);
    for (int blocked : {SIGTERM, SIGINT, SIGHUP, SIGRTMIN})
        sigaddset(&action.sa_mask, blocked);
    sigaction(signal, &action, nullptr);
}
} // namespace

void catchStopSignals() {
    afterBound = "Stop forced " + std::to_string(stopBoundMs) + " ms after the stop signal";
    // Calls interrupted by the timer go on, a save's writes among them.
    install(SIGRTMIN, onStopTimer, SA_RESTART);
    struct sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGRTMIN;
    timerMade = timerMade || timer_create(CLOCK_MONOTONIC, &event, &stopTimer) == 0;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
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
    saving = savingNow ? 1 : 0;
}
