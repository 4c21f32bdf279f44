#!/usr/bin/env python3
"""Writes the count-down's alarm: three short two-tone beeps, 16-bit mono PCM at 22050 Hz.

Usage: make_alarm.py OUTPUT.wav
"""
import math
import struct
import sys
import wave

RATE = 22050


def tone(frequency, seconds, volume=0.45):
    count = int(RATE * seconds)
    fade = int(RATE * 0.01)
    samples = []
    for i in range(count):
        envelope = min(1.0, i / fade, (count - i) / fade)
        samples.append(volume * envelope * math.sin(2 * math.pi * frequency * i / RATE))
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def main():
    samples = []
    for _ in range(3):
        samples += tone(880, 0.12) + tone(1320, 0.12) + silence(0.12)
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


if __name__ == "__main__":
    main()
