#!/usr/bin/python3
"""The light's five sounds, synthesised: the pull-chain switch, three soft electric flickers and the slot
machine's bell and coins. Each starts at once, is matched in loudness to the others, stays clear of
clipping and fades out to silence.

    sounds.py OUTPUT_FOLDER [--report]
"""

import math
import os
import sys
import wave

import numpy as np
from scipy import signal

RATE = 44100
LOUDNESS = -20.0  # dB of full scale: the loudest 400 ms of each sound, weighted like the ear
PEAK = 10 ** (-1.5 / 20)  # the highest a sample may reach


def seconds(n):
    return int(round(n * RATE))


def time_axis(length):
    return np.arange(seconds(length)) / RATE


def mode(t, frequency, decay, phase=0.0):
    """One damped resonance: a sine that starts at full strength and dies away with time constant `decay`."""
    return np.sin(2 * math.pi * frequency * t + phase) * np.exp(-t / decay)


def place(buffer, sound, at, gain=1.0):
    start = seconds(at)
    end = min(len(buffer), start + len(sound))
    if end > start:
        buffer[start:end] += gain * sound[: end - start]


def band(noise, low, high, order=2):
    sos = signal.butter(order, [low, high], btype="bandpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, noise)


def lowpass(x, f, order=2):
    return signal.sosfilt(signal.butter(order, f, btype="lowpass", fs=RATE, output="sos"), x)


def highpass(x, f, order=2):
    return signal.sosfilt(signal.butter(order, f, btype="highpass", fs=RATE, output="sos"), x)


def impact(rng, modes, length, noise_share=0.3, noise_band=(2000, 9000), noise_decay=0.002):
    """A struck object: a few resonances plus a short burst of filtered noise for the contact."""
    t = time_axis(length)
    out = np.zeros_like(t)
    for frequency, decay, gain in modes:
        out += gain * mode(t, frequency * rng.uniform(0.985, 1.015), decay, rng.uniform(0, 2 * math.pi))
    burst = band(rng.standard_normal(len(t)), *noise_band) * np.exp(-t / noise_decay)
    return out + noise_share * burst / (np.abs(burst).max() + 1e-9)


# ---- The sounds ---------------------------------------------------------------------------------------


def pull(rng):
    """The pull-chain switch: the snap of the switch in its brass shell, then the chain's beads rattling
    against each other and the shell as it swings back."""
    out = np.zeros(seconds(0.42))
    snap = impact(rng, [(2150, 0.018, 1.0), (3420, 0.012, 0.7), (5230, 0.008, 0.5), (1180, 0.03, 0.35)],
                  0.12, noise_share=0.9, noise_band=(1500, 11000), noise_decay=0.0015)
    thump = mode(time_axis(0.06), 190, 0.012) * 0.5
    place(out, snap, 0.0)
    place(out, thump, 0.0)
    # The switch's spring settles a moment later, softer.
    place(out, impact(rng, [(2600, 0.012, 1.0), (4100, 0.008, 0.6)], 0.06, noise_share=0.6), 0.034, 0.32)
    at = 0.055
    strength = 0.42
    while at < 0.33:
        bead = impact(rng, [(rng.uniform(4200, 6800), 0.004, 1.0), (rng.uniform(7500, 9800), 0.0025, 0.6),
                            (rng.uniform(2400, 3200), 0.006, 0.35)], 0.03, noise_share=0.7,
                      noise_band=(3000, 12000), noise_decay=0.0008)
        place(out, bead, at, strength * rng.uniform(0.5, 1.0))
        at += rng.exponential(0.018) + 0.006
        strength *= 0.93
    return out


def flicker_envelope(t):
    """The brightness of a lamp coming on with two dips, as the light's flicker shows it, in 0..1."""
    keys = [0.0, 0.042, 0.119, 0.196, 0.273, 0.35]
    values = [0.0, 1.0, 0.4, 1.0, 0.4, 1.0]
    e = np.interp(t, keys, values)
    return e


def flicker_a(rng):
    """A soft mains buzz that swells and sags with the lamp's two dips, then settles and fades."""
    length = 0.62
    t = time_axis(length)
    hum = np.zeros_like(t)
    for n in range(1, 24):
        hum += np.sin(2 * math.pi * 100 * n * t + rng.uniform(0, 6.28)) / n**1.25
    hum = lowpass(hum, 2400)
    e = flicker_envelope(t) ** 1.5
    tail = np.exp(-np.maximum(0, t - 0.36) / 0.09)
    rough = 1 + 0.25 * lowpass(rng.standard_normal(len(t)), 40)
    change = lowpass(np.abs(np.gradient(flicker_envelope(t))) * RATE / 30, 60)
    # The crackle dies away once the lamp has settled instead of stopping dead.
    settled = t >= 0.34
    change[settled] = change[np.argmax(settled) - 1] * np.exp(-(t[settled] - 0.34) / 0.035)
    crackle = band(rng.standard_normal(len(t)), 1500, 6000) * np.clip(change, 0, None)
    return hum * e * tail * rough + 0.25 * crackle * tail


def flicker_b(rng):
    """A loose contact: a few soft sparks at each dip, like fine grit, with a quiet fizz between them."""
    length = 0.55
    t = time_axis(length)
    out = np.zeros_like(t)
    for centre, count, strength in ((0.01, 7, 1.0), (0.12, 9, 0.9), (0.27, 8, 0.8), (0.36, 3, 0.45)):
        for _ in range(count):
            at = centre + rng.normal(0, 0.014)
            if at < 0:
                at = rng.uniform(0, 0.004)
            spark = band(rng.standard_normal(seconds(0.02)), rng.uniform(1800, 3000), rng.uniform(5000, 8000))
            spark *= np.exp(-time_axis(0.02) / rng.uniform(0.0015, 0.004))
            place(out, spark, at, strength * rng.uniform(0.3, 1.0))
    fizz = band(rng.standard_normal(len(t)), 2500, 7000) * 0.06 * np.exp(-t / 0.25)
    return out + fizz


def flicker_c(rng):
    """The glass answering the filament: a small soft ping as the lamp catches, a warm murmur under it,
    and two quiet ticks where it dips."""
    length = 0.7
    t = time_axis(length)
    ping = sum(g * mode(t, f, d, rng.uniform(0, 6.28)) for f, d, g in
               ((2630, 0.14, 1.0), (4120, 0.08, 0.45), (6310, 0.04, 0.2), (1730, 0.1, 0.25)))
    ping *= 1 - np.exp(-t / 0.0015)
    murmur = sum(np.sin(2 * math.pi * f * t) / k for k, f in enumerate((120, 240, 360, 480), 1))
    murmur = murmur * flicker_envelope(t) * np.exp(-np.maximum(0, t - 0.3) / 0.12) * 0.5
    out = 0.8 * ping + murmur
    for at in (0.119, 0.273):
        tick = impact(rng, [(3300, 0.006, 1.0), (5100, 0.004, 0.5)], 0.04, noise_share=0.4)
        place(out, tick, at, 0.35)
    return out


def slot_ding(rng):
    """A bright bell struck twice, and a handful of coins dropping into the tray."""
    length = 1.5
    t = time_axis(length)
    out = np.zeros_like(t)
    partials = [(1.0, 0.9, 1.0), (2.76, 0.45, 0.5), (5.40, 0.2, 0.22), (0.5, 1.2, 0.25)]

    def bell(f0, gain, at):
        tt = time_axis(length - at)
        strike = sum(g * mode(tt, f0 * r, d, rng.uniform(0, 6.28)) for r, d, g in partials)
        strike *= 1 - np.exp(-tt / 0.001)
        place(out, strike, at, gain)

    bell(1568, 1.0, 0.0)
    bell(2093, 0.8, 0.11)
    at = 0.26
    for i in range(14):
        clink = impact(rng, [(rng.uniform(3800, 5200), rng.uniform(0.03, 0.06), 1.0),
                             (rng.uniform(6500, 8400), rng.uniform(0.015, 0.03), 0.6),
                             (rng.uniform(9800, 11500), 0.01, 0.3)], 0.12, noise_share=0.5,
                       noise_band=(3000, 12000), noise_decay=0.001)
        place(out, clink, at, 0.5 * rng.uniform(0.5, 1.0) * (0.92**i))
        at += rng.uniform(0.025, 0.07)
    slide = band(rng.standard_normal(len(t)), 2500, 9000) * 0.05
    slide *= np.exp(-((t - 0.55) / 0.25) ** 2)
    return out + slide


# ---- Finishing ------------------------------------------------------------------------------------------


def weighted(x):
    """Roughly the ear's weighting for loudness: little below 100 Hz, a lift above 2 kHz."""
    y = highpass(x, 100)
    high = highpass(y, 2000, 1)
    return y + 0.6 * high


def loudness(x):
    w = weighted(x) ** 2
    window = seconds(0.4)
    if len(w) <= window:
        return 10 * math.log10(w.mean() + 1e-12)
    c = np.convolve(w, np.ones(window) / window, mode="valid")
    return 10 * math.log10(c.max() + 1e-12)


def finish(x):
    """Loudness matched, peaks held under PEAK with a smooth limiter, a 1 ms fade in and a fade out of a tenth
    of the length, at most 150 ms."""
    x = highpass(x, 40)
    x = x * 10 ** ((LOUDNESS - loudness(x)) / 20)
    knee = PEAK * 0.8
    over = np.abs(x) > knee
    room = PEAK - knee
    x = np.where(over, np.sign(x) * (knee + room * np.tanh((np.abs(x) - knee) / room)), x)
    fade_in = seconds(0.001)
    fade_out = seconds(min(0.15, 0.1 * len(x) / RATE))
    x[:fade_in] *= np.linspace(0, 1, fade_in)
    x[-fade_out:] *= np.cos(np.linspace(0, math.pi / 2, fade_out)) ** 2
    return x


def write_wav(path, x, rng):
    dither = (rng.random(len(x)) - rng.random(len(x))) / 32768
    data = np.clip(np.round((x + dither) * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


SOUNDS = {"pull": pull, "flickerA": flicker_a, "flickerB": flicker_b, "flickerC": flicker_c, "slot-ding": slot_ding}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for i, (name, make) in enumerate(SOUNDS.items()):
        rng = np.random.default_rng(100 + i)
        x = finish(make(rng))
        write_wav(os.path.join(folder, name + ".wav"), x, rng)
        if "--report" in sys.argv:
            print(f"{name}: {len(x) / RATE:.2f} s, loudness {loudness(x):.1f} dB, peak "
                  f"{20 * math.log10(np.abs(x).max()):.1f} dBFS, first {abs(x[0]):.4f} last {abs(x[-1]):.5f}")


if __name__ == "__main__":
    main()
