"""A small additive synthesiser: instruments are sums of decaying partials,
mixed into a stereo buffer and given a convolution reverb.

Loops are rendered so that every tail which runs past the loop's end is
folded back onto its start, and the reverb is a circular convolution over
the loop length: the last sample flows straight into the first.
"""
import numpy as np

SR = 44100


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _time(seconds):
    return np.arange(int(round(seconds * SR))) / SR


def partials(freq, seconds, parts, attack=0.004, release=0.03, vibrato=(0.0, 0.0)):
    """A note made of (ratio, amplitude, decay time constant) partials.

    The attack ramps in over `attack` s and the last `release` s fade to
    silence, so a note never starts or stops with a click.
    """
    t = _time(seconds)
    phase_mod = 0.0
    if vibrato[0] > 0:
        rate, depth = vibrato
        phase_mod = depth * np.sin(2 * np.pi * rate * t) / (2 * np.pi * rate)
    out = np.zeros_like(t)
    for ratio, amp, tau in parts:
        f = freq * ratio
        if f >= SR / 2.2:
            continue
        out += amp * np.exp(-t / tau) * np.sin(2 * np.pi * f * (t + phase_mod))
    return out * envelope(len(t), attack, release)


def envelope(n, attack, release):
    env = np.ones(n)
    a = min(n, max(1, int(attack * SR)))
    r = min(n - a, max(1, int(release * SR)))
    env[:a] = np.linspace(0.0, 1.0, a, endpoint=False) ** 1.5
    if r > 0:
        env[n - r:] *= np.cos(np.linspace(0.0, np.pi / 2, r)) ** 2
    return env


# -- instruments: (midi note, held seconds) -> mono samples ---------------
def marimba(note, held):
    f = midi_hz(note)
    return partials(f, held + 1.2, [(1.0, 1.0, 0.5), (3.93, 0.28, 0.09), (9.2, 0.06, 0.03)], attack=0.003,
                    release=0.3)


def bell(note, held):
    f = midi_hz(note)
    return partials(f, held + 1.8, [(1.0, 1.0, 0.9), (2.0, 0.35, 0.5), (3.01, 0.16, 0.25), (4.17, 0.12, 0.14),
                                    (5.43, 0.05, 0.08)], attack=0.002, release=0.4)


def kalimba(note, held):
    f = midi_hz(note)
    return partials(f, held + 0.9, [(1.0, 1.0, 0.35), (2.0, 0.08, 0.2), (6.1, 0.18, 0.035)], attack=0.002,
                    release=0.25)


def harp(note, held):
    f = midi_hz(note)
    parts = [(k, 1.0 / k ** 1.4, 0.9 / k ** 0.7) for k in range(1, 7)]
    return partials(f, held + 1.4, parts, attack=0.003, release=0.4)


def bass(note, held):
    f = midi_hz(note)
    return partials(f, held + 0.25, [(1.0, 1.0, 1.6), (2.0, 0.3, 0.5), (3.0, 0.1, 0.25)], attack=0.012,
                    release=0.22)


def pad(note, held):
    """A soft, slowly swelling chord voice with a gentle chorus."""
    f = midi_hz(note)
    t = _time(held + 1.4)
    out = np.zeros_like(t)
    for detune in (-0.004, 0.0035):
        for k in range(1, 7):
            out += (1.0 / k ** 1.7) * np.sin(2 * np.pi * f * k * (1 + detune) * t + k * 1.3)
    env = np.minimum(1.0, t / 0.7) ** 2
    fall = t > held
    env[fall] *= np.exp(-(t[fall] - held) / 0.4)
    return out * env * envelope(len(t), 0.001, 0.3) * 0.5


def kick(rng):
    t = _time(0.3)
    freq = 45 + 75 * np.exp(-t / 0.03)
    phase = 2 * np.pi * np.cumsum(freq) / SR
    return np.sin(phase) * np.exp(-t / 0.11) * envelope(len(t), 0.002, 0.05)


def shaker(rng):
    n = int(0.09 * SR)
    noise = rng.standard_normal(n)
    hiss = np.diff(np.diff(noise, prepend=0.0), prepend=0.0) * 0.25
    t = np.arange(n) / SR
    return hiss * np.minimum(1.0, t / 0.008) * np.exp(-t / 0.025) * envelope(n, 0.001, 0.02)


class Mix:
    """A stereo buffer; `place` adds a mono sound at a time with a pan."""

    def __init__(self, seconds, tail=0.0):
        self.length = int(round(seconds * SR))
        self.buf = np.zeros((self.length + int(round(tail * SR)), 2))

    def place(self, sound, at, gain=1.0, pan=0.0):
        start = int(round(at * SR))
        end = min(len(self.buf), start + len(sound))
        if end <= start:
            return
        angle = (pan + 1.0) * np.pi / 4
        piece = sound[:end - start] * gain
        self.buf[start:end, 0] += piece * np.cos(angle)
        self.buf[start:end, 1] += piece * np.sin(angle)

    def folded(self):
        """The loop: whatever rang on past the end is added to the start."""
        loop = self.buf[:self.length].copy()
        rest = self.buf[self.length:]
        while len(rest):
            n = min(len(rest), self.length)
            loop[:n] += rest[:n]
            rest = rest[n:]
        return loop


def reverb_ir(seconds, rt60, seed, brightness=0.5):
    """A stereo room: decaying noise, darker as it fades, with a few early
    reflections and a short pre-delay."""
    rng = np.random.default_rng(seed)
    n = int(seconds * SR)
    t = np.arange(n) / SR
    ir = np.zeros((n, 2))
    for ch in range(2):
        noise = rng.standard_normal(n)
        smooth = np.convolve(noise, np.ones(6) / 6, mode="same")
        mixw = brightness * np.exp(-t / (rt60 / 4))
        tail = (mixw * noise + (1 - mixw) * smooth) * np.exp(-6.9 * t / rt60)
        pre = int(0.018 * SR)
        ir[pre:, ch] = tail[: n - pre] * 0.12
        for delay, gain in ((0.011, 0.5), (0.019, 0.35), (0.027 + 0.004 * ch, 0.28), (0.041, 0.2)):
            ir[int(delay * SR), ch] += gain
    return ir


def reverb(dry, ir, wet, circular):
    """Dry plus `wet` times the reverberated sound. Circular for loops, else
    the output keeps the dry length (give the dry sound room for the tail)."""
    n = len(dry)
    out = dry.copy()
    for ch in range(2):
        if circular:
            h = np.zeros(n)
            m = min(n, len(ir))
            h[:m] = ir[:m, ch]
            out[:, ch] += wet * np.fft.irfft(np.fft.rfft(dry[:, ch]) * np.fft.rfft(h), n)
        else:
            size = 1 << int(np.ceil(np.log2(n + len(ir))))
            full = np.fft.irfft(np.fft.rfft(dry[:, ch], size) * np.fft.rfft(ir[:, ch], size), size)
            out[:, ch] += wet * full[:n]
    return out


def soft_limit(x, knee=0.5):
    """Rounds off the rare peaks where a kick meets a bass note, so the
    music can sit louder under the same ceiling. Sample by sample, so a
    loop stays a loop."""
    x = x / np.max(np.abs(x))
    mag = np.abs(x)
    over = mag > knee
    mag[over] = knee + (1 - knee) * np.tanh((mag[over] - knee) / (1 - knee))
    return np.sign(x) * mag


def normalise(x, peak_db=-6.0):
    peak = np.max(np.abs(x))
    return x * (10 ** (peak_db / 20.0) / peak) if peak > 0 else x


def fade(x, fade_in=0.002, fade_out=0.02):
    n = len(x)
    return x * envelope(n, fade_in, fade_out)[:, None]
