// The sound device, opened and closed on helper threads. A sound server
// that accepts a connection and never answers, or a disk driver writing
// into a pipe nobody reads, holds the thread that opens or closes the
// device inside SDL for as long as it likes; on the main thread that would
// freeze the game, deaf to clicks and stop signals. So the game plays
// silently until the device is up, and leaves it behind at exit when it
// does not close in time.
#pragma once

enum AudioState {
    audioOpening, // the helper is still at it
    audioLate,    // still at it after a while, and said so in the log
    audioOpened,  // known and logged, whether the mixer opened or not
};

// Starts opening the device and the mixer on a helper thread. Without a
// thread there is no sound to have (SDL plays through a thread of its
// own), and the failure is logged at once.
void startOpeningAudio();
// Main thread, once a tick: adopts and logs the helper's result when it is
// in, or says once that the device is late.
AudioState pollAudio();
// As pollAudio, but waits while the device is opening and not yet late.
AudioState waitForAudio();
// As pollAudio, but a device still opening counts as late at once: for
// loading that must end now.
AudioState stopWaitingForAudio();
// Whether a helper may be inside the mixer right now, so this thread must
// keep out of it.
bool audioBusy();
// Shuts the audio subsystem on a helper thread and waits for it at most
// boundMs milliseconds (counting any wait for the opening to end). False
// when the device is still held up; the process must then end without
// touching SDL again.
bool closeAudio(unsigned boundMs);
