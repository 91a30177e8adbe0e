"""The game's music and sound effects, composed here note by note."""
import numpy as np

from . import synth as S
from .synth import SR, Mix, midi_hz


def _loop(mix, room_seed, wet=0.3):
    dry = mix.folded()
    wet = S.reverb(dry, S.reverb_ir(2.6, 2.2, room_seed), wet, circular=True)
    return S.normalise(S.soft_limit(wet))


def _play(mix, t0, beat, events, instrument, gain, pan=0.0):
    """events: (beat, midi note, beats held)."""
    for b, note, held in events:
        mix.place(instrument(note, held * beat), t0 + b * beat, gain, pan)


# -- menu music: calm, D major -----------------------------------------------
M1_BPM = 76
M1_CHORDS = [  # bass, pad voicing
    (38, [54, 57, 61, 64]),  # Dmaj9
    (35, [54, 57, 59, 62]),  # Bm7
    (43, [55, 59, 62, 66]),  # Gmaj7
    (45, [52, 57, 62, 64]),  # Asus4
    (42, [57, 61, 62, 66]),  # Dmaj7/F#
    (40, [55, 59, 62, 64]),  # Em7
    (43, [55, 59, 62, 66]),  # Gmaj7
    (45, [55, 57, 61, 64]),  # A7
]
M1_MELODY = [  # per bar: (beat, note, beats)
    [(0, 78, 1), (1, 81, 1), (2, 76, 2)],
    [(0, 74, 1.5), (1.5, 78, 0.5), (2, 71, 2)],
    [(0, 74, 1), (1, 76, 0.5), (1.5, 78, 0.5), (2, 81, 1), (3, 83, 1)],
    [(0, 81, 2), (2, 76, 1), (3, 73, 1)],
    [(0, 78, 1), (1, 81, 1), (2, 86, 1.5), (3.5, 83, 0.5)],
    [(0, 81, 1), (1, 79, 1), (2, 76, 2)],
    [(0, 74, 1), (1, 71, 1), (2, 74, 1), (3, 78, 1)],
    [(0, 76, 2), (2, 73, 1), (3, 69, 1)],
]


def menu_music():
    beat = 60.0 / M1_BPM
    bar = 4 * beat
    mix = Mix(len(M1_CHORDS) * bar, tail=4.0)
    for i, (root, voicing) in enumerate(M1_CHORDS):
        t0 = i * bar
        for k, note in enumerate(voicing):
            mix.place(S.pad(note, bar), t0, 0.11, pan=(-0.5, 0.5, -0.25, 0.25)[k])
        _play(mix, t0, beat, [(0, root, 2), (2, root + 12 if root < 40 else root, 1.5)], S.bass, 0.45)
        arp = sorted(voicing)
        for step, idx in enumerate((0, 1, 2, 3, 2, 1, 2, 3)):
            mix.place(S.harp(arp[idx] + 12, 0.3), t0 + step * beat / 2, 0.05 if step % 2 else 0.07,
                      pan=-0.45 if step % 2 else 0.45)
        _play(mix, t0, beat, M1_MELODY[i], S.bell, 0.2, pan=0.1)
        _play(mix, t0, beat, M1_MELODY[i], S.marimba, 0.16, pan=-0.1)
    return _loop(mix, room_seed=21, wet=0.34)


# -- game music: livelier, C major -------------------------------------------
M2_BPM = 112
M2_CHORDS = [
    (36, [52, 55, 59, 64]),  # Cmaj7
    (45, [52, 55, 57, 60]),  # Am7
    (41, [53, 57, 60, 64]),  # Fmaj7
    (43, [52, 55, 59, 62]),  # G6
]
M2_MELODY = [
    [(0, 76, 0.5), (0.5, 79, 0.5), (1, 81, 1), (2, 79, 0.5), (2.5, 76, 0.5), (3, 74, 1)],
    [(0, 72, 0.5), (0.5, 76, 0.5), (1, 76, 1), (2, 69, 0.5), (2.5, 72, 0.5), (3, 76, 1)],
    [(0, 81, 1), (1, 79, 0.5), (1.5, 81, 0.5), (2, 84, 1.5), (3.5, 81, 0.5)],
    [(0, 79, 1.5), (1.5, 74, 0.5), (2, 76, 0.5), (2.5, 74, 0.5), (3, 71, 1)],
    [(0, 76, 0.5), (0.5, 79, 0.5), (1, 84, 1), (2, 81, 0.5), (2.5, 79, 0.5), (3, 76, 1)],
    [(0, 81, 0.75), (0.75, 79, 0.75), (1.5, 76, 0.5), (2, 72, 1), (3, 74, 1)],
    [(0, 72, 0.5), (0.5, 74, 0.5), (1, 76, 0.5), (1.5, 79, 0.5), (2, 81, 1), (3, 79, 0.5), (3.5, 81, 0.5)],
    [(0, 79, 2), (2, 74, 1), (3, 71, 0.5), (3.5, 74, 0.5)],
]


def game_music():
    beat = 60.0 / M2_BPM
    bar = 4 * beat
    bars = 16
    rng = np.random.default_rng(22)
    mix = Mix(bars * bar, tail=3.0)
    kick = S.kick(rng)
    for i in range(bars):
        t0 = i * bar
        root, voicing = M2_CHORDS[i % 4]
        second_half = i >= 8
        for k, note in enumerate(voicing):
            mix.place(S.pad(note, bar), t0, 0.06, pan=(-0.6, 0.6, -0.3, 0.3)[k])
        # bass: root, a push on the "and" of 2, the fifth on 3
        _play(mix, t0, beat, [(0, root, 1.2), (1.5, root, 0.4), (2, root + 7, 1), (3.5, root + 12, 0.4)],
              S.bass, 0.36)
        arp = sorted(voicing) + [voicing[0] + 12]
        for step in range(8):
            note = arp[(0, 2, 1, 3, 4, 3, 2, 1)[step]] + 12
            mix.place(S.kalimba(note, 0.2), t0 + step * beat / 2, 0.09 if step % 2 == 0 else 0.06,
                      pan=(-0.5, 0.5)[step % 2])
        for b in (0, 2):
            mix.place(kick, t0 + b * beat, 0.26)
        for step in range(8):
            mix.place(S.shaker(rng), t0 + step * beat / 2, 0.2 if step % 2 else 0.11, pan=0.35)
        melody = M2_MELODY[i % 8]
        if second_half:
            _play(mix, t0, beat, melody, S.bell, 0.17, pan=0.15)
            _play(mix, t0, beat, [(b, n - 12, d) for b, n, d in melody], S.marimba, 0.1, pan=-0.2)
        else:
            _play(mix, t0, beat, melody, S.marimba, 0.22, pan=0.05)
    return _loop(mix, room_seed=23, wet=0.22)


# -- game over: a falling phrase, then rest ---------------------------------------
def game_over_tune():
    beat = 60.0 / 66
    mix = Mix(6.4)
    _play(mix, 0.0, beat, [(0, 76, 0.75), (0.75, 74, 0.75), (1.5, 72, 0.75), (2.25, 71, 0.75), (3, 69, 2)],
          S.bell, 0.3)
    _play(mix, 0.0, beat, [(0, 64, 0.75), (0.75, 62, 0.75), (1.5, 60, 0.75), (2.25, 59, 0.75), (3, 57, 2)],
          S.marimba, 0.18, pan=-0.2)
    for note in (53, 57, 60, 64):
        mix.place(S.pad(note, 2.6 * beat), 0.0, 0.09)
    for note in (57, 60, 64, 71):
        mix.place(S.pad(note, 1.6 * beat), 3 * beat, 0.09)
    _play(mix, 0.0, beat, [(0, 41, 1.5), (1.5, 40, 1.5), (3, 45, 2)], S.bass, 0.4)
    out = S.reverb(mix.buf, S.reverb_ir(2.4, 2.0, 31), 0.3, circular=False)
    return S.normalise(S.fade(out, 0.002, 0.8))


# -- effects -------------------------------------------------------------------
def _effect(mix, wet=0.18, room=41, fade_out=0.03):
    out = S.reverb(mix.buf, S.reverb_ir(1.0, 0.7, room), wet, circular=False) if wet else mix.buf
    return S.normalise(S.fade(out, 0.001, fade_out))


def tile_click():
    """A short wooden tick: inharmonic woodblock modes with a breath of noise."""
    rng = np.random.default_rng(51)
    mix = Mix(0.12)
    f = 1050.0
    body = S.partials(f, 0.12, [(1.0, 1.0, 0.022), (2.71, 0.45, 0.011), (5.15, 0.2, 0.006)], attack=0.0008,
                      release=0.02)
    n = int(0.004 * SR)
    noise = rng.standard_normal(n) * np.hanning(n) * 0.3
    body[:n] += noise
    mix.place(body, 0.0)
    return _effect(mix, wet=0.0, fade_out=0.015)


def menu_blip():
    """A soft rising pop."""
    t = np.arange(int(0.16 * SR)) / SR
    freq = 620 + 380 * (1 - np.exp(-t / 0.025))
    phase = 2 * np.pi * np.cumsum(freq) / SR
    tone = (np.sin(phase) + 0.18 * np.sin(2 * phase)) * np.exp(-t / 0.035)
    mix = Mix(0.3)
    mix.place(tone * S.envelope(len(t), 0.003, 0.03), 0.0)
    return _effect(mix, wet=0.12, fade_out=0.05)


def quit_question():
    """Two soft notes, the second higher: a question."""
    mix = Mix(0.95)
    mix.place(S.marimba(76, 0.1), 0.0, 0.8, pan=-0.15)
    mix.place(S.bell(76, 0.1), 0.0, 0.25, pan=-0.15)
    mix.place(S.marimba(81, 0.2), 0.17, 0.8, pan=0.15)
    mix.place(S.bell(81, 0.2), 0.17, 0.3, pan=0.15)
    return _effect(mix, wet=0.2, fade_out=0.25)


def level_solved():
    """A bright rising arpeggio that settles on a shimmering chord."""
    mix = Mix(1.3)
    for k, note in enumerate((84, 88, 91, 96)):
        mix.place(S.bell(note, 0.1), k * 0.075, 0.5, pan=-0.45 + 0.3 * k)
        mix.place(S.marimba(note - 12, 0.1), k * 0.075, 0.3, pan=-0.45 + 0.3 * k)
    for note in (84, 88, 91, 96, 100):
        mix.place(S.bell(note, 0.4), 0.32, 0.16, pan=0.0)
    mix.place(S.bell(103, 0.2), 0.36, 0.12, pan=0.5)
    return _effect(mix, wet=0.25, room=42, fade_out=0.35)


def life_lost():
    """Three falling steps with a sagging, wobbling last note."""
    t = np.arange(int(0.85 * SR)) / SR
    steps = np.where(t < 0.22, 64.0, np.where(t < 0.44, 63.0, 62.0 - 2.0 * np.clip((t - 0.5) / 0.3, 0, 1)))
    # glide between steps instead of jumping
    kernel = np.ones(int(0.02 * SR)) / int(0.02 * SR)
    steps = np.convolve(np.pad(steps, (len(kernel), len(kernel)), mode="edge"), kernel, mode="same")[
        len(kernel):-len(kernel)]
    vib = np.where(t > 0.44, 0.18 * np.sin(2 * np.pi * 5.5 * t), 0.0)
    freq = midi_hz(steps + vib)
    phase = 2 * np.pi * np.cumsum(freq) / SR
    tone = sum((1.0 / k ** 2) * np.sin(k * phase) for k in (1, 2, 3, 5))
    # a soft dip in level at each step, so the three notes are heard
    dips = 1.0 - 0.35 * (np.exp(-((t - 0.22) / 0.02) ** 2) + np.exp(-((t - 0.44) / 0.02) ** 2))
    mix = Mix(0.9)
    mix.place(tone * dips * S.envelope(len(t), 0.015, 0.3), 0.0, pan=0.0)
    return _effect(mix, wet=0.15, fade_out=0.1)


# (file name, Ogg serial number, encoder quality, maker)
SOUNDS = [
    ("m1.ogg", 1001, 5, menu_music),
    ("m2.ogg", 1002, 5, game_music),
    ("gameover.ogg", 1003, 5, game_over_tune),
    ("ays.ogg", 1004, 5, quit_question),
    ("menu_fx1.ogg", 1005, 5, menu_blip),
    ("goodwork.ogg", 1006, 5, level_solved),
    ("click.ogg", 1007, 5, tile_click),
    ("lives.ogg", 1008, 5, life_lost),
]
