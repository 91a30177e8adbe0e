"""Writing files so that two runs give the same bytes: no timestamps or
metadata in pictures, fixed encoder settings and Ogg serial numbers."""
import os
import subprocess
import wave

import numpy as np

SAMPLE_RATE = 44100


def save_png(image, path):
    # Pillow writes no tIME or text chunks unless asked to.
    image.save(path, "PNG", optimize=False, compress_level=9)


def save_jpeg(image, path):
    image.convert("RGB").save(path, "JPEG", quality=90, optimize=False, progressive=False,
                              subsampling=0)


def write_wav(samples, path):
    """Stereo float samples (n, 2) in -1..1 as 16-bit PCM."""
    pcm = np.clip(np.rint(samples * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(pcm.tobytes())


def start_ogg(samples, path, serial, work_dir, quality=5):
    """Writes the WAV into `work_dir` and starts oggenc on it; returns the
    running job so encodes overlap with the rest of the work."""
    wav = os.path.join(work_dir, os.path.basename(path)[:-4] + ".wav")
    write_wav(samples, wav)
    return subprocess.Popen(["oggenc", "--quiet", "--serial", str(serial), "-q", str(quality),
                             "-o", path, wav]), wav


def finish_ogg(job):
    proc, wav = job
    if proc.wait() != 0:
        raise RuntimeError("oggenc failed on " + wav)
    os.remove(wav)
