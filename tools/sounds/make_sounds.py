#!/usr/bin/env python3
"""Synthesises every sound of the game into Resources/Sounds/ as 16-bit mono WAV files.

    python3 tools/sounds/make_sounds.py [OUTPUT_DIR]

Everything is made from numbers: additive harmonics, filtered noise and decaying
resonances, shaped by envelopes. Filters work on the whole buffer in the frequency
domain, which makes them circular: a loop filtered that way wraps onto itself without a
seam. Loops are also cross-faded end-to-start and the music's ringing tails wrap round to
its start, so every "-loop" file plays round without a click. The same run always makes
the same files (fixed random seeds).
"""
import os
import sys
import wave

import numpy as np

RATE = 44100
TAU = 2 * np.pi


def rng(seed):
    return np.random.default_rng(seed)


def times(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def band(signal, low=None, high=None, slope=2):
    """Circular band-pass by FFT: a smooth gain that rolls off below `low`, above `high`."""
    spectrum = np.fft.rfft(signal)
    f = np.fft.rfftfreq(len(signal), 1 / RATE)
    gain = np.ones_like(f)
    if high:
        gain /= np.sqrt(1 + (f / high) ** (2 * slope))
    if low:
        gain /= np.sqrt(1 + (low / np.maximum(f, 1e-3)) ** (2 * slope))
    return np.fft.irfft(spectrum * gain, len(signal))


def noise(seconds, seed, low=None, high=None):
    return band(rng(seed).standard_normal(len(times(seconds))), low, high)


def envelope(seconds, attack, release, hold=None):
    """Rises over `attack`, holds, falls over `release` (seconds), as a smooth curve."""
    t = times(seconds)
    env = np.ones_like(t)
    if attack > 0:
        env *= np.clip(t / attack, 0, 1) ** 0.5
    end = seconds if hold is None else min(seconds, attack + hold + release)
    if release > 0:
        env *= np.clip((end - t) / release, 0, 1) ** 1.5
    return env


def decay(seconds, rate):
    return np.exp(-times(seconds) * rate)


def harmonics(freq, seconds, amps, phase_seed=0, vibrato=0.0, vib_rate=5.0):
    """A sum of harmonics of `freq` (Hz, a number or a curve), amplitudes `amps[k]`."""
    t = times(seconds)
    f = np.broadcast_to(np.asarray(freq, dtype=float), t.shape)
    if vibrato:
        f = f * (1 + vibrato * np.sin(TAU * vib_rate * t))
    phase = TAU * np.cumsum(f) / RATE
    phases = rng(phase_seed).uniform(0, TAU, len(amps))
    out = np.zeros_like(t)
    for k, a in enumerate(amps, start=1):
        if a:
            out += a * np.sin(k * phase + phases[k - 1])
    return out


def resonance(seconds, partials):
    """Struck partials [(Hz, amplitude, decay per second)], like a knock on metal."""
    t = times(seconds)
    return sum(a * np.sin(TAU * f * t) * np.exp(-t * d) for f, a, d in partials)


def formants(signal, peaks, floor=0.05):
    """Circular filter by FFT: resonant peaks [(Hz, bandwidth Hz, gain)] over a small
    floor, as a pipe, a body or a cavity colours what passes through it."""
    spectrum = np.fft.rfft(signal)
    f = np.fft.rfftfreq(len(signal), 1 / RATE)
    gain = np.full_like(f, floor)
    for centre, width, g in peaks:
        gain += g / (1 + ((f - centre) / (width / 2)) ** 2)
    return np.fft.irfft(spectrum * gain, len(signal))


def impulses(n, at, amps):
    """A buffer of `n` samples with `amps` added at the sample indices `at`."""
    out = np.zeros(n)
    np.add.at(out, np.clip(at, 0, n - 1), amps)
    return out


def convolve(signal, kernel):
    """Circular convolution by FFT (each impulse of `signal` rings with `kernel`)."""
    n = len(signal)
    k = np.zeros(n)
    k[: min(n, len(kernel))] = kernel[:n]
    return np.fft.irfft(np.fft.rfft(signal) * np.fft.rfft(k), n)


def loop_seam(signal, fade_seconds):
    """Cross-fades the extra tail of `signal` into its start: the result loops smoothly.
    `signal` holds the loop plus `fade_seconds` more."""
    n = int(round(fade_seconds * RATE))
    body = signal[:-n].copy()
    ramp = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n))
    body[:n] = body[:n] * ramp + signal[-n:] * (1 - ramp)
    return body


def wrap_tail(signal, length):
    """Folds everything past `length` samples back onto the start (tails of a loop)."""
    out = signal[:length].copy()
    rest = signal[length:]
    while len(rest):
        k = min(len(rest), length)
        out[:k] += rest[:k]
        rest = rest[k:]
    return out


def finish(signal, peak, loop=False):
    """No DC, the loudest sample at `peak`, and short fades on one-shots."""
    signal = signal - np.mean(signal)
    if not loop:
        n = min(len(signal) // 4, int(0.003 * RATE))
        fade = np.linspace(0, 1, n)
        signal[:n] *= fade
        signal[-n:] *= fade[::-1]
        signal = signal - np.linspace(signal[0], signal[-1], len(signal))
    return signal * (peak / np.max(np.abs(signal)))


def write(folder, name, signal):
    data = np.clip(np.round(signal * 32767), -32768, 32767).astype("<i2")
    with wave.open(os.path.join(folder, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


# ---- vehicles -----------------------------------------------------------------------

def engine_loop():
    """A six-cylinder diesel at idle, 760 rpm: 38 firings a second. Each firing is a burst
    of combustion (a knock and a rush of noise) whose strength differs a little from
    cylinder to cylinder and from one turn to the next, and whose timing wanders by a
    fraction of a millisecond; the bursts ring through the exhaust's resonances. Over it
    the valve train ticks and the injection pump whines faintly. The vehicle's revs speed
    the whole recording up (pitch), as a real engine's sound rises with its revs."""
    seconds, fade = 2.0, 0.1
    total = seconds + fade
    n = len(times(total))
    r = rng(1)
    firing = 38.0
    count = int(total * firing) + 2
    cylinder = np.array([1.0, 0.86, 0.95, 0.8, 0.92, 0.88])  # worn, never quite even
    at = (np.arange(count) / firing + r.normal(0, 0.0004, count)) * RATE
    amps = cylinder[np.arange(count) % 6] * (1 + 0.1 * r.standard_normal(count))
    # The knock: a low thump with a sharp front; the rush: broadband noise under it.
    t = times(0.03)
    knock = (np.sin(TAU * 85 * t) + 0.5 * np.sin(TAU * 170 * t + 1)) * np.exp(-t * 160) * np.clip(t / 0.0008, 0, 1)
    pulses = convolve(impulses(n, at.astype(int), amps), knock)
    rush = band(r.standard_normal(n), 200, 5000) * convolve(impulses(n, at.astype(int), amps), np.exp(-t * 300))
    exhaust = formants(pulses + 0.6 * rush, [(76, 40, 1.4), (190, 70, 1.0), (420, 140, 0.55), (900, 300, 0.25)], 0.08)
    # The crank turns once every three firings: a slow sway in the roar.
    phase = np.arange(n) / RATE * firing
    sway = 1 + 0.12 * np.sin(TAU * phase / 3 + 0.7)
    ticks_at = (np.arange(int(total * firing * 2) + 2) / (firing * 2) * RATE + r.normal(0, 20, int(total * firing * 2) + 2))
    ticks = convolve(impulses(n, ticks_at.astype(int), r.uniform(0.3, 1, len(ticks_at))),
                     band(r.standard_normal(len(t)), 2500, 7000) * np.exp(-t * 900))
    whine = harmonics(firing * 23, total, [1, 0.3], 3) * (1 + 0.2 * np.sin(TAU * phase))
    mix = exhaust / np.std(exhaust) * sway + 0.1 * ticks / np.std(ticks) + 0.004 * whine
    return finish(loop_seam(band(mix, 28, 6000), fade), 0.8, loop=True)


def reverse_beeper():
    """A reversing alarm: half a second on, half off, a hard square-ish tone at 1.2 kHz."""
    seconds = 1.0
    t = times(seconds)
    tone = harmonics(1200, seconds, [1, 0, 0.33, 0, 0.2, 0, 0.14], 4)
    gate = ((t > 0.02) & (t < 0.5)).astype(float)
    gate = band(gate, None, 200)  # rounded edges, and circular so the loop holds
    return finish(tone * gate, 0.7, loop=True)


def horn(blasts, pitch, seconds):
    """An air horn: two detuned reedy notes a minor third apart, in `blasts` [(start, length)]."""
    out = np.zeros(len(times(seconds)))
    for start, length in blasts:
        reed = [1, 0.8, 0.65, 0.5, 0.4, 0.32, 0.25, 0.2, 0.15, 0.12, 0.09, 0.07]
        sound = harmonics(pitch, length, reed, 5, 0.004, 6) + 0.8 * harmonics(pitch * 1.19, length, reed, 6, 0.004, 5.5)
        sound = band(sound * envelope(length, 0.03, 0.08), 150, 3000)
        i = int(start * RATE)
        out[i:i + len(sound)] += sound[: len(out) - i]
    return finish(out, 0.85)


# ---- the excavator -------------------------------------------------------------------

def hydraulic_loop():
    """The arm's pump under load: a whine at the pump's gear rate, oil hiss and the
    diesel labouring underneath."""
    seconds, fade = 3.0, 0.15
    t = times(seconds + fade)
    whine = harmonics(180 * (1 + 0.004 * np.sin(TAU * 0.7 * t)), seconds + fade, [1, 0.5, 0.3, 0.35, 0.15, 0.1], 7)
    hiss = noise(seconds + fade, 8, 1800, 6000)
    rumble = harmonics(33, seconds + fade, [1, 0.8, 0.6, 0.5, 0.3, 0.2], 9)
    mix = 0.35 * whine + 0.5 * hiss / np.std(hiss) * 0.3 + 0.7 * rumble
    return finish(loop_seam(mix, fade), 0.75, loop=True)


def hydraulic_clunk():
    """A cylinder reaching its end stop: a dull thud and a ring of steel."""
    seconds = 0.5
    t = times(seconds)
    thud = np.sin(TAU * np.cumsum(90 * np.exp(-t * 8) + 45) / RATE) * decay(seconds, 14)
    ring = resonance(seconds, [(420, 0.3, 18), (1130, 0.2, 25), (2310, 0.1, 35), (3070, 0.06, 40)])
    knock = noise(seconds, 10, 200, 2500) * decay(seconds, 60) * 0.15
    return finish(thud + ring + knock, 0.9)


# ---- loads and people ----------------------------------------------------------------

def gravel_dump():
    """Gravel sliding off a steel bed: the first clumps landing with a thud, then a stream
    of stones, each a short ring whose pitch goes with its size (small ones tick high,
    big ones clack low), the grind of the mass scraping on the steel, and the low roar of
    it all settling, swelling and dying away."""
    seconds = 3.2
    n = len(times(seconds))
    r = rng(11)
    t = times(seconds)
    flow = np.clip(t / 0.25, 0, 1) ** 2 * np.exp(-np.maximum(t - 0.7, 0) * 1.4)
    flow *= 1 + 0.35 * band(r.standard_normal(n), None, 6) / 0.05  # it comes in surges
    flow = np.clip(flow, 0, None)
    p = flow / flow.sum()
    stones = np.zeros(n)
    # Sizes from grit to fist-sized: each size band rings at its own pitch.
    for k, (centre, count, loudness) in enumerate([(5200, 9000, 0.25), (3400, 6000, 0.4), (2100, 3000, 0.7),
                                                    (1300, 1200, 1.0), (800, 400, 1.4)]):
        kt = times(0.02)
        at = r.choice(n, size=count, p=p)
        amps = r.uniform(-1, 1, count) * r.uniform(0.2, 1, count) ** 2
        which = r.integers(0, 12, count)
        for j in range(12):  # no two stones alike: each rings at a pitch of its own
            f = centre * 2 ** r.uniform(-0.45, 0.45)
            ring = np.sin(TAU * f * kt + r.uniform(0, TAU)) * np.exp(-kt * f / 5)
            stones += loudness * convolve(impulses(n, at[which == j], amps[which == j]), ring)
    scrape = formants(r.standard_normal(n), [(420, 180, 1.0), (980, 300, 0.6), (1850, 500, 0.3)], 0.02)
    scrape *= flow * (0.7 + 0.3 * band(r.standard_normal(n), None, 12) / 0.08)
    roar = noise(seconds, 12, 40, 350) * flow
    thuds = np.zeros(n)
    for at in (0.08, 0.21, 0.33, 0.5, 0.64):
        tt = times(0.4)
        thud = np.sin(TAU * np.cumsum(55 + 60 * np.exp(-tt * 25)) / RATE) * np.exp(-tt * 12)
        thud += noise(0.4, int(at * 1000), 80, 900) * np.exp(-tt * 30) * 0.8
        i = int(at * RATE)
        thuds[i:i + len(thud)] += r.uniform(0.6, 1.0) * thud[: n - i]
    mix = (stones / np.std(stones) * 0.45 + scrape / np.std(scrape) * 0.22 + roar / np.std(roar) * 0.5
           + thuds / np.max(np.abs(thuds)) * 0.9)
    return finish(band(mix, 35, 11000), 0.85)


def footstep(seed):
    """A boot on packed gravel: a soft heel thump and a short crunch."""
    seconds = 0.28
    t = times(seconds)
    r = rng(seed)
    heel = np.sin(TAU * (70 + 15 * r.random()) * t) * decay(seconds, 35)
    crunch_env = np.clip((t - 0.015) / 0.01, 0, 1) * decay(seconds, 22)
    crunch = noise(seconds, seed + 100, 900 + 400 * r.random(), 5000) * crunch_env
    return finish(0.8 * heel + 4 * crunch, 0.7)


def typewriter_click():
    """A type bar striking the platen: a sharp tick with a small metallic ring."""
    seconds = 0.05
    tick = noise(seconds, 13, 2000, 9000) * decay(seconds, 300)
    ring = resonance(seconds, [(2600, 0.2, 120), (4100, 0.12, 160), (900, 0.25, 90)])
    return finish(tick + ring, 0.3)


def ui_click():
    """A soft, woody button tap."""
    seconds = 0.07
    t = times(seconds)
    pop = np.sin(TAU * np.cumsum(1400 * np.exp(-t * 60) + 600) / RATE) * decay(seconds, 70)
    return finish(pop + noise(seconds, 14, 3000, 8000) * decay(seconds, 400) * 0.2, 0.5)


# ---- the site and the music ----------------------------------------------------------

def site_ambience():
    """A working site far off: wind, a distant generator, hammering and a reversing
    beeper somewhere, and now and then a bird."""
    seconds = 24.0
    t = times(seconds)
    wind = noise(seconds, 20, 80, 600)
    wind *= 0.6 + 0.4 * np.sin(TAU * t / seconds * 3 + 1) * np.sin(TAU * t / seconds * 2)
    gen = harmonics(50, seconds, [0.3, 1, 0.5, 0.4, 0.2], 21)
    out = wind / np.std(wind) * 0.5 + gen * 0.05
    r = rng(22)
    for start in np.arange(1.5, seconds - 1, 3.7):
        for k in range(r.integers(3, 7)):
            at = start + k * 0.42 + r.uniform(-0.02, 0.02)
            knock = resonance(0.3, [(640, 0.6, 30), (1500, 0.3, 45)]) + noise(0.3, int(at * 100), 300, 2000) * decay(0.3, 80)
            i = int(at * RATE)
            out[i:i + len(knock)] += 0.12 * band(knock, None, 1500)[: len(out) - i]
    for at in (6.0, 15.5, 21.0):
        for k in range(3):
            chirp_t = times(0.12)
            chirp = np.sin(TAU * np.cumsum(3200 + 1800 * np.sin(np.pi * chirp_t / 0.12)) / RATE) * np.sin(np.pi * chirp_t / 0.12)
            i = int((at + k * 0.18) * RATE)
            out[i:i + len(chirp)] += 0.05 * chirp
    return finish(wrap_tail(out, len(t)), 0.5, loop=True)


NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """"A4" -> 440 Hz."""
    return 440.0 * 2 ** ((NOTE[name[:-1]] + 12 * (int(name[-1]) + 1) - 69) / 12)


def pluck_bass(freq, length):
    """A picked electric bass: bright at the pluck, the upper harmonics dying first."""
    seconds = length + 0.3
    t = times(seconds)
    out = np.zeros_like(t)
    for k in range(1, 10):
        out += (1 / k) * np.sin(TAU * freq * k * t) * np.exp(-t * (3 + 2.5 * k))
    return out * envelope(seconds, 0.004, 0.08, length)


def electric_piano(freq, length):
    """A tine piano: two-operator FM whose brightness decays, over a bell-like partial."""
    seconds = length + 0.6
    t = times(seconds)
    index = 1.8 * np.exp(-t * 4)
    body = np.sin(TAU * freq * t + index * np.sin(TAU * freq * t))
    bell = 0.2 * np.sin(TAU * freq * 14 * t) * np.exp(-t * 25)
    return (body + bell) * np.exp(-t * 1.6) * envelope(seconds, 0.003, 0.3, length)


def lead(freq, length):
    """A warm reed lead (a soprano sax, roughly): odd-heavy harmonics that come in bright
    with the breath and mellow as the note sustains, a puff of breath noise at the
    attack and under the tone, a second reed a few cents off, and a vibrato that
    grows in once the note has settled."""
    seconds = length + 0.15
    t = times(seconds)
    vib = 1 + 0.007 * np.sin(TAU * 5.2 * t) * np.clip((t - 0.18) / 0.25, 0, 1)
    base = [1, 0.3, 0.6, 0.18, 0.38, 0.12, 0.22, 0.07, 0.12, 0.05, 0.06, 0.03]
    bright = np.exp(-t * 5)  # the attack's edge
    phase = TAU * np.cumsum(freq * vib) / RATE
    phases = rng(30).uniform(0, TAU, len(base))
    tone = np.zeros_like(t)
    for k, a in enumerate(base, start=1):
        if k * freq > 9000:
            break
        # The upper harmonics carry the attack, the lower ones the body.
        weight = a * (0.75 + 0.6 * bright * min(1.0, k / 5))
        tone += weight * np.sin(k * phase + phases[k - 1])
    second = harmonics(freq * vib * 2 ** (7 / 1200), seconds, base[:8], 33)
    breath = noise(seconds, int(freq), 1200, 5000) * (0.25 * np.exp(-t * 18) + 0.04)
    voice = formants(tone + 0.45 * second, [(900, 700, 1.0), (2300, 900, 0.45)], 0.35)
    return band(voice + breath * np.std(voice), None, 6000) * envelope(seconds, 0.035, 0.12, length)


def kick():
    t = times(0.35)
    return np.sin(TAU * np.cumsum(50 + 110 * np.exp(-t * 30)) / RATE) * np.exp(-t * 9)


def snare(seed):
    t = times(0.25)
    return 0.5 * np.sin(TAU * 190 * t) * np.exp(-t * 25) + noise(0.25, seed, 1200, 8000) * np.exp(-t * 18) * 3


def hat(seed):
    t = times(0.06)
    return noise(0.06, seed, 7000, None) * np.exp(-t * 70) * 3


def music_loop():
    """Eight bars of an easy-going site tune at 104 BPM, played twice: drums, a picked
    bass, electric-piano chords and a reed lead with the melody."""
    bpm = 104
    beat = 60 / bpm
    bars = 16
    length = int(round(bars * 4 * beat * RATE))
    out = np.zeros(length + 2 * RATE)

    def put(sound, at_beats, gain):
        i = int(round(at_beats * beat * RATE))
        out[i:i + len(sound)] += gain * sound[: len(out) - i]

    chords = [("C3", ["E4", "G4", "C5"]), ("A2", ["E4", "A4", "C5"]), ("F2", ["F4", "A4", "C5"]), ("G2", ["D4", "G4", "B4"])] * 2
    melody = [  # (note, start beat in the 8 bars, beats)
        ("E5", 0, 1), ("G5", 1, 1), ("A5", 2, 1.5), ("G5", 3.5, 0.5),
        ("E5", 4, 1), ("C5", 5, 1), ("D5", 6, 2),
        ("C5", 8, 1), ("D5", 9, 1), ("E5", 10, 1.5), ("C5", 11.5, 0.5),
        ("A4", 12, 3),
        ("F5", 16, 1), ("E5", 17, 1), ("D5", 18, 1), ("C5", 19, 1),
        ("D5", 20, 1.5), ("E5", 21.5, 0.5), ("G5", 22, 2),
        ("E5", 24, 1), ("D5", 25, 0.5), ("C5", 25.5, 0.5), ("D5", 26, 2),
        ("B4", 28, 1), ("D5", 29, 1), ("G4", 30, 2),
    ]
    r = rng(31)
    for half in range(2):
        base = half * 32
        for bar, (root, chord) in enumerate(chords):
            at = base + bar * 4
            for n, step in enumerate([0, 1.5, 2, 3, 3.5]):  # a bass riff, root and fifth
                f = hz(root) * (1.5 if n == 3 else 1) * (2 if n == 4 else 1)
                put(pluck_bass(f, 0.45 * beat), at + step, 0.5)
            for b in (0, 2):
                for k, note in enumerate(chord):
                    put(electric_piano(hz(note), 1.6 * beat), at + b + 0.01 * k, 0.12)
            for b in range(4):
                put(kick(), at + b, 0.55 if b % 2 == 0 else 0.35)
                if b % 2 == 1:
                    put(snare(int(r.integers(1e6))), at + b, 0.3)
                for h in (0, 0.5):
                    put(hat(int(r.integers(1e6))), at + b + h, 0.05 if h else 0.08)
        for note, start, beats in melody:
            put(lead(hz(note), beats * beat * 0.92), base + start, 0.22)
    return finish(wrap_tail(out, length), 0.4, loop=True)


SOUNDS = {
    "engine-loop.wav": engine_loop,
    "reverse-beeper-loop.wav": reverse_beeper,
    "horn-short.wav": lambda: horn([(0, 0.55)], hz("D#4"), 0.6),
    "horn-double.wav": lambda: horn([(0, 0.22), (0.3, 0.3)], hz("F4"), 0.6),
    "horn-long.wav": lambda: horn([(0, 0.75)], hz("C#4"), 0.8),
    "hydraulic-loop.wav": hydraulic_loop,
    "hydraulic-clunk.wav": hydraulic_clunk,
    "gravel-dump.wav": gravel_dump,
    "footstep-1.wav": lambda: footstep(41),
    "footstep-2.wav": lambda: footstep(42),
    "footstep-3.wav": lambda: footstep(43),
    "footstep-4.wav": lambda: footstep(44),
    "typewriter-click.wav": typewriter_click,
    "ui-click.wav": ui_click,
    "site-ambience-loop.wav": site_ambience,
    "music-loop.wav": music_loop,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Resources", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        signal = make()
        write(folder, name, signal)
        print(f"{name:28s} {len(signal) / RATE:6.2f} s  peak {np.max(np.abs(signal)):.2f}")


if __name__ == "__main__":
    main()
