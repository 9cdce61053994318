#!/usr/bin/env python3
"""Synthesises the program's three short sounds and encodes them as MP3 with lame.

crrect_answer3.mp3: a rising three-note chime for the end of a draw or a shuffle.
sound_g.mp3, sound_k.mp3: two short blips, high and low, for the stream screen.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050


def tone(freq, seconds, volume=0.5, decay=6.0):
    """A sine with a soft attack and an exponential fade, plus a quiet octave for colour."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.005) * math.exp(-decay * t)
        v = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * v / 1.25)
    return out


def mix_at(track, samples, start_s):
    start = int(RATE * start_s)
    need = start + len(samples)
    if len(track) < need:
        track.extend([0.0] * (need - len(track)))
    for i, v in enumerate(samples):
        track[start + i] += v
    return track


def chime():
    track = []
    for k, f in enumerate((784.0, 988.0, 1319.0)):  # G5, B5, E6
        mix_at(track, tone(f, 0.45, 0.4, decay=5.0), k * 0.11)
    return track


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(v) for v in samples))
        gain = min(1.0, 0.9 / peak)
        w.writeframes(b"".join(struct.pack("<h", int(v * gain * 32767)) for v in samples))


def encode(wav, mp3):
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", wav, mp3],
                   check=True)


def main(folder):
    sounds = {
        "crrect_answer3.mp3": chime(),
        "sound_g.mp3": tone(1047.0, 0.12, 0.5, decay=18.0),  # C6
        "sound_k.mp3": tone(523.0, 0.12, 0.5, decay=18.0),   # C5
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, samples in sounds.items():
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, samples)
            encode(wav, os.path.join(folder, name))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
