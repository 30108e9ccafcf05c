#!/usr/bin/env python3
"""Writes the game's background music: three menu loops and three drive loops.

    python3 tools/musicgen/musicgen.py           # writes assets/audio/*.wav
    python3 tools/musicgen/musicgen.py --check   # exit 1 when a committed file is stale
    python3 tools/musicgen/musicgen.py --only menu_music   # one song (quick listening)

Each song is described in songs.json: tempo, key, chord progression, the instruments of its
melody, bass, chords and drums, and a seed for its melody. A song is a whole number of bars
of 30 s or more; every note that rings past the end of the loop is folded back onto its
start, so the loop seam is as smooth as any other moment of the song.

Output: mono IMA ADPCM WAV (4 bits a sample) at 22050 Hz, about 11 kB a second. The game
reads assets/audio/<name>.wav in place of its built-in clip of the same name; any WAV made
by hand can replace these files.

Python standard library only.
"""
import argparse
import json
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "assets", "audio")

RATE = 22050
BLOCK_ALIGN = 512                                # bytes per ADPCM block (mono)
SAMPLES_PER_BLOCK = (BLOCK_ALIGN - 4) * 2 + 1    # 1017
TWO_PI = 2 * math.pi

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


# --- Instruments: one note as a list of floats ------------------------------------------------

def envelope(n, attack, decay, sustain, release, gate):
    """ADSR over n samples; the note is held for `gate` samples, then released. Starts and
    ends at zero, so no note clicks."""
    a = max(int(attack * RATE), 16)
    d = max(int(decay * RATE), 1)
    r = max(int(release * RATE), 32)
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < gate:
            if i < a:
                level = i / a
            elif i < a + d:
                level = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                level = sustain
            out[i] = level
        else:
            k = i - gate
            out[i] = level * (1.0 - k / r) if k < r else 0.0
    return out


WAVE_TABLES = {}


def wave_table(kind, top, size=4096):
    key = (kind, top)
    if key not in WAVE_TABLES:
        harmonics = [(h, 1.0 / h) for h in range(1, top + 1) if kind == "saw" or h % 2 == 1]
        norm = 1.0 / sum(w for _, w in harmonics) * 1.6
        WAVE_TABLES[key] = [norm * sum(w * math.sin(TWO_PI * h * i / size) for h, w in harmonics) for i in range(size)]
    return WAVE_TABLES[key]


def oscillator(kind, hz, n):
    """A band-limited-enough wave: saws and squares built from a few harmonics."""
    step = hz / RATE
    out = [0.0] * n
    if kind == "sine":
        for i in range(n):
            out[i] = math.sin(TWO_PI * step * i)
    elif kind == "triangle":
        for i in range(n):
            p = (step * i) % 1.0
            out[i] = 4 * p - 1 if p < 0.5 else 3 - 4 * p
    else:
        # Additive saw / square (harmonics below a third of the sample rate), read from a
        # one-period table.
        top = max(1, min(12, int(RATE / 3 / hz)))
        table = wave_table(kind, top)
        size = len(table)
        for i in range(n):
            out[i] = table[int(step * i * size) % size]
    return out


def lowpass(samples, cutoff):
    alpha = 1 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y += alpha * (x - y)
        out[i] = y
    return out


INSTRUMENTS = {
    # wave, attack, decay, sustain, release, lowpass Hz (0: none), detune cents
    "bass_round": ("triangle", 0.005, 0.15, 0.7, 0.06, 900, 0),
    "bass_drive": ("saw", 0.004, 0.10, 0.55, 0.05, 700, 0),
    "pad_soft": ("saw", 0.35, 0.5, 0.75, 0.6, 1200, 7),
    "pad_stab": ("saw", 0.006, 0.18, 0.35, 0.12, 1800, 9),
    "lead_flute": ("sine", 0.02, 0.10, 0.8, 0.12, 0, 0),
    "lead_square": ("square", 0.008, 0.12, 0.6, 0.10, 2600, 0),
    "lead_bell": ("triangle", 0.003, 0.35, 0.25, 0.25, 0, 0),
    "arp_pluck": ("square", 0.003, 0.09, 0.15, 0.08, 2000, 0),
}


def render_note(instrument, note, seconds, vibrato=False):
    wave, attack, decay, sustain, release, cutoff, detune = INSTRUMENTS[instrument]
    gate = int(seconds * RATE)
    n = gate + int(max(release, 0.03) * RATE) + 1
    hz = midi_hz(note)
    tone = oscillator(wave, hz, n)
    if detune:
        other = oscillator(wave, hz * 2 ** (detune / 1200.0), n)
        tone = [(a + b) * 0.5 for a, b in zip(tone, other)]
    if vibrato:
        # A gentle pitch wobble that sets in after the attack, done as a slight amplitude
        # shimmer plus a detuned partner (cheap, and it keeps the phase continuous).
        shimmer = oscillator("sine", hz * 1.004, n)
        tone = [a * 0.8 + b * 0.2 for a, b in zip(tone, shimmer)]
    if cutoff:
        tone = lowpass(tone, cutoff)
    env = envelope(n, attack, decay, sustain, release, gate)
    return [t * e for t, e in zip(tone, env)]


def render_drum(kind, rng):
    if kind == "kick":
        n = int(0.32 * RATE)
        out = [0.0] * n
        phase = 0.0
        for i in range(n):
            t = i / RATE
            hz = 48 + 110 * math.exp(-t * 28)
            phase += TWO_PI * hz / RATE
            out[i] = math.sin(phase) * math.exp(-t * 8.5) * min(1.0, i / 24)
        return out
    if kind == "snare":
        n = int(0.22 * RATE)
        noise = [rng.uniform(-1, 1) for _ in range(n)]
        prev = 0.0
        out = [0.0] * n
        for i in range(n):
            t = i / RATE
            hp = noise[i] - prev  # brighter noise
            prev = noise[i]
            body = math.sin(TWO_PI * 185 * t) * math.exp(-t * 30)
            out[i] = (hp * 0.45 * math.exp(-t * 16) + body * 0.5) * min(1.0, i / 16)
        return out
    if kind in ("hat", "open_hat"):
        n = int((0.05 if kind == "hat" else 0.22) * RATE)
        decay = 75 if kind == "hat" else 14
        prev = 0.0
        out = [0.0] * n
        for i in range(n):
            x = rng.uniform(-1, 1)
            hp = x - prev
            prev = x
            out[i] = hp * 0.35 * math.exp(-i / RATE * decay) * min(1.0, i / 8)
        return out
    if kind == "shaker":
        n = int(0.07 * RATE)
        out = [0.0] * n
        for i in range(n):
            t = i / RATE
            out[i] = rng.uniform(-1, 1) * 0.18 * math.sin(math.pi * t / 0.07)
        return out
    raise ValueError("unknown drum " + kind)


# --- Composition ----------------------------------------------------------------------------

class Song:
    def __init__(self, name, spec):
        self.name = name
        self.spec = spec
        self.scale = SCALES[spec["scale"]]
        self.root = spec["root"]
        bars = spec["bars"]
        beats = bars * 4
        # The loop is a whole number of ADPCM blocks; the tempo gives way by a hair.
        target = beats * 60.0 / spec["bpm"] * RATE
        self.length = int(round(target / SAMPLES_PER_BLOCK)) * SAMPLES_PER_BLOCK
        self.beat = self.length / beats  # samples per beat
        self.bars = bars
        self.buffer = [0.0] * self.length
        self.cache = {}
        self.rng = random.Random(spec["seed"])

    def degree_note(self, degree, octave=0):
        o, d = divmod(degree, 7)
        return self.root + 12 * (octave + o) + self.scale[d]

    def add(self, samples, start_sample, gain):
        """Adds samples at start_sample, folding what runs past the end onto the start."""
        n = self.length
        start = int(start_sample) % n
        first = min(len(samples), n - start)
        buf = self.buffer
        buf[start:start + first] = [b + s * gain for b, s in zip(buf[start:start + first], samples[:first])]
        rest = samples[first:]
        while rest:
            chunk = rest[:n]
            buf[:len(chunk)] = [b + s * gain for b, s in zip(buf[:len(chunk)], chunk)]
            rest = rest[n:]

    def note(self, instrument, note, beats, at_beat, gain, vibrato=False):
        seconds = beats * self.beat / RATE
        key = (instrument, note, round(seconds, 4), vibrato)
        if key not in self.cache:
            self.cache[key] = render_note(instrument, note, seconds, vibrato)
        self.add(self.cache[key], at_beat * self.beat, gain)

    def drum(self, kind, at_beat, gain):
        key = ("drum", kind)
        if key not in self.cache:
            self.cache[key] = render_drum(kind, random.Random(sum(map(ord, kind))))  # the same noise every run
        self.add(self.cache[key], at_beat * self.beat, gain)

    def chord_at(self, bar):
        chords = self.spec["chords"]
        per = self.spec.get("bars_per_chord", 2)
        return chords[(bar // per) % len(chords)]

    def compose(self):
        s = self.spec
        mix = s["mix"]
        for bar in range(self.bars):
            degree = self.chord_at(bar)
            start = bar * 4
            section_b = (bar // 8) % 2 == 1
            self.chords(bar, degree, start, mix["chords"], section_b)
            self.bass(bar, degree, start, mix["bass"])
            self.drums(bar, start, mix["drums"], section_b)
        self.melody(mix["melody"])

    def chords(self, bar, degree, start, gain, section_b):
        style = self.spec["chord_style"]
        triad = [self.degree_note(degree + k) for k in (0, 2, 4)]
        per = self.spec.get("bars_per_chord", 2)
        if style == "pad":
            if bar % per == 0:
                for n in triad:
                    self.note("pad_soft", n, 4 * per - 0.25, start, gain)
            if section_b:  # an arpeggio over the pad in the second half
                for i in range(8):
                    n = triad[[0, 1, 2, 1, 0, 2, 1, 2][i]] + 12
                    self.note("arp_pluck", n, 0.4, start + i * 0.5, gain * 0.55)
        else:  # stabs on the off-beats
            for i in range(4):
                for n in triad:
                    self.note("pad_stab", n, 0.35, start + i + 0.5, gain)

    def bass(self, bar, degree, start, gain):
        root = self.degree_note(degree, -2)
        fifth = self.degree_note(degree + 4, -2)
        if self.spec["bass_style"] == "walk":
            pattern = [(0, root, 1.4), (1.5, root, 0.45), (2, fifth, 0.9), (3, root + 12, 0.45), (3.5, fifth, 0.45)]
            for at, n, length in pattern:
                self.note("bass_round", n, length, start + at, gain)
        else:  # driving eighths with an octave jump
            for i in range(8):
                n = root + (12 if i in (3, 7) else 0)
                self.note("bass_drive", n, 0.42, start + i * 0.5, gain)

    def drums(self, bar, start, gain, section_b):
        style = self.spec["drum_style"]
        last_of_phrase = bar % 4 == 3
        if style == "soft":
            self.drum("kick", start, gain)
            self.drum("kick", start + 2.5, gain * 0.8)
            self.drum("snare", start + 1, gain * 0.55)
            self.drum("snare", start + 3, gain * 0.55)
            for i in range(8):
                self.drum("shaker", start + i * 0.5, gain * (0.9 if i % 2 else 0.6))
            if last_of_phrase:
                self.drum("snare", start + 3.75, gain * 0.35)
        else:
            for k in (0, 1.5, 2, 2.75) if section_b else (0, 1.5, 2):
                self.drum("kick", start + k, gain)
            self.drum("snare", start + 1, gain * 0.8)
            self.drum("snare", start + 3, gain * 0.8)
            for i in range(8):
                self.drum("hat", start + i * 0.5, gain * (0.7 if i % 2 else 1.0))
            if last_of_phrase:
                for k in (3.25, 3.5, 3.75):
                    self.drum("snare", start + k, gain * 0.5)
                self.drum("open_hat", start + 3.5, gain * 0.6)

    def melody(self, gain):
        """Two-bar motifs on chord tones and steps between them: a motif is stated, answered
        with a variation, and the second half of the song climbs a few notes higher."""
        s = self.spec
        instrument = s["lead"]
        rhythms = [
            [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (4, 0.5), (4.5, 0.5), (5, 1), (6, 2)],
            [(0, 0.5), (0.5, 0.5), (1, 1), (2.5, 0.5), (3, 1), (4, 1.5), (5.5, 0.5), (6, 1.5)],
            [(0, 1.5), (1.5, 0.5), (2, 0.5), (2.5, 0.5), (3, 1), (4, 2), (6, 1), (7, 0.5)],
        ]
        rng = self.rng
        motif = None
        for phrase in range(self.bars // 2):
            bar = phrase * 2
            lift = 2 if (bar // 8) % 2 == 1 else 0
            if phrase % 2 == 0 or motif is None:
                rhythm = rhythms[rng.randrange(len(rhythms))]
                steps = []
                current = rng.choice([0, 2, 4])
                for _ in rhythm:
                    current += rng.choice([-2, -1, 1, 1, 2, 0])
                    current = max(-2, min(9, current))
                    steps.append(current)
                motif = (rhythm, steps)
            rhythm, steps = motif
            answer = phrase % 2 == 1
            for idx, ((at, length), step) in enumerate(zip(rhythm, steps)):
                chord = self.chord_at(bar + int(at // 4))
                degree = chord + step + lift
                if idx == len(rhythm) - 1:
                    # Phrase ends land on a chord tone.
                    degree = chord + min((0, 2, 4, 7), key=lambda c: abs(c - step - lift))
                if answer and idx >= len(rhythm) - 3:
                    degree -= 1 if rng.random() < 0.5 else -1
                n = self.degree_note(degree, 1)
                accent = 1.0 if at % 1 == 0 else 0.8
                self.note(instrument, n, length * 0.92, bar * 4 + at, gain * accent, vibrato=length >= 1)

    def pcm(self):
        """The mix as 16-bit samples: normalised, gently limited."""
        peak = max(1e-6, max(abs(x) for x in self.buffer))
        scale = 0.92 / peak
        out = []
        for x in self.buffer:
            y = x * scale
            y = math.tanh(y * 1.3) / math.tanh(1.3)  # soft limiter: peaks round off
            out.append(int(round(y * 30000)))
        return out


# --- IMA ADPCM WAV --------------------------------------------------------------------------

STEP_TABLE = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
    97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658,
    724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660,
    4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818,
    18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_TABLE = [-1, -1, -1, -1, 2, 4, 6, 8]


def adpcm_blocks(samples):
    """Mono IMA ADPCM: each block starts from an exact sample, so errors never build up."""
    out = bytearray()
    index = 0
    for b in range(0, len(samples), SAMPLES_PER_BLOCK):
        block = samples[b:b + SAMPLES_PER_BLOCK]
        predicted = block[0]
        out += struct.pack("<hBB", predicted, index, 0)
        nibbles = []
        for x in block[1:]:
            step = STEP_TABLE[index]
            diff = x - predicted
            code = 0
            if diff < 0:
                code = 8
                diff = -diff
            delta = step >> 3
            if diff >= step:
                code |= 4
                diff -= step
                delta += step
            half = step >> 1
            if diff >= half:
                code |= 2
                diff -= half
                delta += half
            quarter = step >> 2
            if diff >= quarter:
                code |= 1
                delta += quarter
            predicted = predicted - delta if code & 8 else predicted + delta
            predicted = -32768 if predicted < -32768 else 32767 if predicted > 32767 else predicted
            index += INDEX_TABLE[code & 7]
            index = 0 if index < 0 else 88 if index > 88 else index
            nibbles.append(code)
        for i in range(0, len(nibbles), 2):
            low = nibbles[i]
            high = nibbles[i + 1] if i + 1 < len(nibbles) else 0
            out.append(low | (high << 4))
    return bytes(out)


def wav_bytes(samples):
    assert len(samples) % SAMPLES_PER_BLOCK == 0
    data = adpcm_blocks(samples)
    blocks = len(samples) // SAMPLES_PER_BLOCK
    avg_bytes = RATE * BLOCK_ALIGN // SAMPLES_PER_BLOCK
    fmt = struct.pack("<HHIIHHHH", 0x0011, 1, RATE, avg_bytes, BLOCK_ALIGN, 4, 2, SAMPLES_PER_BLOCK)
    fact = struct.pack("<I", blocks * SAMPLES_PER_BLOCK)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def song_bytes(name, spec):
    song = Song(name, spec)
    song.compose()
    return wav_bytes(song.pcm()), song


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a committed file differs from what would be written")
    parser.add_argument("--only", help="write only this song")
    args = parser.parse_args()
    with open(os.path.join(HERE, "songs.json")) as f:
        songs = json.load(f)["songs"]
    stale = []
    for name, spec in songs.items():
        if args.only and name != args.only:
            continue
        data, song = song_bytes(name, spec)
        path = os.path.join(OUT_DIR, name + ".wav")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(OUT_DIR, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{os.path.relpath(path, ROOT)}: {song.length / RATE:.2f} s, {song.bars} bars at "
              f"{song.bars * 4 * 60 * RATE / song.length:.2f} bpm, {len(data) // 1024} KiB")
    if args.check:
        if stale:
            for path in stale:
                print(f"stale: {os.path.relpath(path, ROOT)} (run python3 tools/musicgen/musicgen.py)", file=sys.stderr)
            return 1
        print("music up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
