// The sound device, opened, closed and opened again on a helper thread. A
// sound server that accepts a connection and never answers, or a disk
// driver writing into a pipe nobody reads, holds the thread that opens or
// closes the device inside SDL for as long as it likes; on the main thread
// that would freeze the game, deaf to clicks and stop signals. So the game
// plays silently until the device is up, and leaves it behind at exit when
// it does not close in time. A sound server may also go away while the game
// plays, or turn up only after it started: the helper then keeps trying, and
// the sounds come back on the tick it succeeds (followSoundDevice,
// sound/sound.h).
#pragma once

enum class SoundDeviceState {
    closed,  // not opened yet, or closed at exit
    opening, // the helper opens it for the first time
    ready,   // open: the mixer is this thread's
    failed,  // none to be had, or lost: the helper tries again every second
};

struct SoundDevice {
    SoundDeviceState state;
    bool late;         // still opening a second after it started, as the log says
    unsigned openings; // how often it came up in this run: sounds loaded while
                       // it was up once are not loaded for the next time
};

// The device as the main thread last checked it; it changes only in the
// calls below, on the main thread. While it is opening or failed a helper
// may be inside SDL's sound and the mixer, so nothing else may call them;
// ready or closed, no helper is (closed, the mixer answers every call as a
// mixer not open).
extern const SoundDevice& soundDevice;

// Whether the device's lines are in the log: it answered, or was said to be
// late. Lines logged while the device opens come after them.
bool soundDeviceLogged(const SoundDevice& device);

// How long a screen that needs the sounds waits for a device still opening.
const unsigned soundDeviceWaitMs = 1000;

// Starts opening the device and the mixer on a helper thread. Without a
// thread there is no sound to have (SDL plays through a thread of its own),
// and the failure is logged at once.
void openSoundDevice();
// The one place the device's state changes, on the main thread: adopts and
// logs what the helper did, waiting at most waitMs for a first opening
// under way; says once when the opening is late, when the device is lost
// (and when no helper could be started to bring it back) and when it is
// back. Costs an uncontended lock, or SDL's word that the device still
// plays, when nothing changed.
SoundDevice checkSoundDevice(unsigned waitMs);
// How the game asks the device: checkSoundDevice, which tests replace with
// a device that answers when they say so.
extern SoundDevice (*askSoundDevice)(unsigned waitMs);
// Closes the device and the mixer on a helper thread and waits for it at
// most boundMs milliseconds, counting any wait for an opening to end. False
// when the device is still held up; the process must then end without
// touching SDL again.
bool closeSoundDevice(unsigned boundMs);
