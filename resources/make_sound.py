#!/usr/bin/env python3
"""Makes the key click, the sound "BUTTON" of type "SOUND", and writes it to
resources/sounds/button.wav: a RIFF WAVE file of 298 bytes (PCM, mono, 11025 samples a second,
8-bit unsigned, 253 samples, about 23 ms, and the pad byte that rounds the odd data chunk up to
an even size), stored padded with zeros to 304 bytes as the resource is kept.

The click is two short tones under an envelope that rises within a few samples and then dies
away, so that it starts and ends on the silent value 0x80 and does not pop. Standard library
only; run it again after changing the sound:

    python3 resources/make_sound.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "sounds", "button.wav")

RATE = 11025
SAMPLES = 253
STORED_SIZE = 304
SILENCE = 0x80


def click():
    out = []
    for n in range(SAMPLES):
        t = n / RATE
        envelope = (1 - math.exp(-n / 2.0)) * math.exp(-n / 45.0)
        tone = 0.7 * math.sin(2 * math.pi * 1900 * t) + 0.3 * math.sin(2 * math.pi * 3300 * t)
        out.append(max(1, min(255, SILENCE + round(110 * envelope * tone))))
    return bytes(out)


def wave(samples):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)  # PCM, mono, rate, bytes/s, align, bits
    data = samples + (b"\x00" if len(samples) % 2 else b"")  # chunks have even sizes
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(samples)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    riff = wave(click())
    assert len(riff) == 298, len(riff)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(riff + b"\x00" * (STORED_SIZE - len(riff)))


if __name__ == "__main__":
    main()
