/*
 * Renders each named sound into a float buffer, sample by sample, and turns it into a 16-bit clip.
 * Generators add up oscillators, enveloped notes and filtered noise at free levels, and finish()
 * scales the sum to a chosen peak. Looping sounds use whole cycles, a crossfade or wrapped note
 * tails so that their end meets their start. Random generators are local and start from fixed
 * seeds, so a name gives the same samples on every call; synthesize_clip chooses the generator.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace offroad {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRate = static_cast<float>(kSynthSampleRate);

using Buffer = std::vector<float>;

Buffer make(float seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.f); }
// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 and 57 gives 220.
float midi_hz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// Adds a sample at index i; loops wrap their tails to the start.
void put(Buffer& b, long i, float v, bool wrap) {
  // The second modulo brings negative indices into range, as % keeps the sign: in 100 samples, -3
  // lands on 97 and 105 on 5. The buffer must not be empty when wrapping.
  if (wrap) i = ((i % static_cast<long>(b.size())) + static_cast<long>(b.size())) % static_cast<long>(b.size());
  // Without wrapping, samples outside the buffer are dropped, so a note that runs past the end is
  // cut there.
  if (i >= 0 && i < static_cast<long>(b.size())) b[static_cast<size_t>(i)] += v;
}

enum class Wave { Sine, Triangle, Square, Saw };

// PolyBLEP: smooths the jump of a saw or square wave over one sample, which keeps the
// cheap waves from aliasing.
float poly_blep(float t, float dt) {
  // t is the phase from 0 to 1 and dt the phase step of one sample. The correction climbs from 0
  // to 1 over the last step before the wrap, then goes from -1 back to 0 over the first one after
  // it. dt must be above 0 and at most 0.5, or the two ranges would overlap; osc() clamps it to
  // that.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// An oscillator value at phase p (cycles) for a frequency.
float osc(Wave w, double phase, float hz) {
  // The whole cycles are removed while the phase is still a double, so a long note keeps its
  // precision in the float that follows.
  float x = static_cast<float>(phase - std::floor(phase));
  float dt = std::clamp(hz / kRate, 1e-6f, 0.5f);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * x);
    case Wave::Triangle:
      return 1 - 4 * std::abs(x - 0.5f);
    case Wave::Saw:
      // The saw falls from 1 to -1 at the wrap, so the correction is subtracted: both sides of the
      // jump then meet at 0.
      return (2 * x - 1 - poly_blep(x, dt)) * 0.6f;
    case Wave::Square: {
      // A square jumps twice per cycle. Shifting the phase by half puts the falling edge at the
      // wrap of `second`, where the same correction applies with the opposite sign.
      float second = x + 0.5f;
      second -= std::floor(second);
      return ((x < 0.5f ? 1.f : -1.f) + poly_blep(x, dt) - poly_blep(second, dt)) * 0.7f;
    }
  }
  return 0;
}

// Rises to 1, decays to the sustain level, holds until `length`, then fades during the release,
// which comes after `length` and not within it. With the defaults and a length of 0.5 s, the level
// is 0.85 at 0.055 s and 0.35 at 0.55 s, halfway through the release.
struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float at(float t, float length) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    float held = t < attack + decay ? 1 - (1 - sustain) * (t - attack) / decay : sustain;
    if (t > length) {
      float r = 1 - (t - length) / release;
      return r > 0 ? held * r : 0;
    }
    return held;
  }
};

void note(Buffer& b, float start, float length, float hz, float amp, Wave w, Envelope env, bool wrap = false,
          float vibrato = 0) {
  long first = static_cast<long>(start * kRate);
  // The release is rendered on top of the length, so a note takes up more of the buffer than
  // `length` says.
  long count = static_cast<long>((length + env.release) * kRate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    float t = i / kRate;
    float f = hz * (1 + vibrato * std::sin(2 * kPi * 5.5f * t));
    // The phase is summed step by step because vibrato changes the frequency; multiplying the
    // current frequency by t would make the phase jump about.
    phase += f / kRate;
    put(b, first + i, osc(w, phase, f) * amp * env.at(t, length), wrap);
  }
}

// White noise through simple filters.
struct Noise {
  // Every call of white(), low() or high() draws one number, so adding or reordering calls changes
  // all the noise that follows. The two filters keep separate state.
  std::minstd_rand rng;
  float lp = 0, hp_in = 0, hp_out = 0;
  explicit Noise(unsigned seed) : rng(seed) {}
  float white() { return std::uniform_real_distribution<float>(-1, 1)(rng); }
  // One-pole low-pass of the white noise (cutoff in Hz).
  float low(float cutoff) {
    // The share of the way to the new input covered per sample: near 0 for a low cutoff, nearing 1
    // for a high one.
    float a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    lp += a * (white() - lp);
    return lp;
  }
  // High-pass (cutoff in Hz).
  float high(float cutoff) {
    float x = white();
    float rc = 1 / (2 * kPi * cutoff), dt = 1 / kRate, a = rc / (rc + dt);
    hp_out = a * (hp_out + x - hp_in);
    hp_in = x;
    return hp_out;
  }
};

// A two-pole band-pass (resonant) filter.
struct BandPass {
  float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Sets the coefficients for unit gain at the centre frequency; a larger q narrows the band. The
  // x and y history is kept, so boost() and splash() can retune on every sample without restarting
  // the filter.
  void tune(float hz, float q) {
    float w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  float step(float x) {
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    // The order matters: the older values must be taken over before x1 and y1 are overwritten.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// Makes the end of a loop flow into its start: the last `seconds` are blended with a
// lead-in rendered before the start.
void crossfade_loop(Buffer& b, const Buffer& lead_in) {
  // The last sample of lead_in is the one that came just before b[0], so fading towards it makes
  // the wrap continuous. With n = 4 its weights are 0, 0.25, 0.5 and 0.75. That holds while the
  // lead-in is no longer than half the buffer, as with both callers here.
  size_t n = std::min(lead_in.size(), b.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / n;
    size_t j = b.size() - n + i;
    b[j] = b[j] * (1 - t) + lead_in[i] * t;
  }
}

std::shared_ptr<AudioClip> finish(std::string_view name, Buffer& b, float peak = 0.9f) {
  // The small floor avoids dividing by zero for a silent buffer. Because of this scaling, levels
  // inside a generator count only relative to each other: with a loudest value of 2 and a peak of
  // 0.8, a sample of -1 becomes -0.4 and is stored as -13106.
  float m = 1e-6f;
  for (float v : b) m = std::max(m, std::abs(v));
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(b[i] / m * peak, -1.f, 1.f) * 32767);
  return std::make_shared<AudioClip>(std::string(name), kSynthSampleRate, std::move(out));
}

// --- Effects ---

std::shared_ptr<AudioClip> engine_loop() {
  // One second of a four-cylinder rumble at 40 Hz: every partial is a whole number of
  // cycles long, so the loop is seamless. The vehicle raises the pitch with the revs.
  Buffer b = make(1.f);
  const float f0 = 40;
  Noise noise(7);
  Buffer grit(b.size()), lead(static_cast<size_t>(0.05f * kRate));
  // The lead must be drawn before the grit: the filter then runs straight from its last sample
  // into grit[0], which is the join crossfade_loop relies on.
  for (float& v : lead) v = noise.low(900);
  for (float& v : grit) v = noise.low(900);
  crossfade_loop(grit, lead);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    float s = 0;
    for (int k = 1; k <= 14; ++k) s += std::sin(2 * kPi * f0 * k * t + k * 0.7f) / std::pow(static_cast<float>(k), 0.9f);
    // Firing pulses: two per turn of a four-cylinder crank.
    float firing = 0.6f + 0.4f * std::pow(0.5f + 0.5f * std::sin(2 * kPi * f0 * 2 * t), 3.f);
    // tanh squashes the summed partials softly. It works on each sample alone, so the result
    // repeats as exactly as the partials do.
    b[i] = std::tanh(s * 0.5f) * firing + grit[i] * 0.35f * firing;
  }
  return finish("engine_loop", b, 0.8f);
}

std::shared_ptr<AudioClip> tyre_skid() {
  Buffer b = make(1.2f);
  Noise noise(11);
  BandPass band;
  band.tune(1800, 2.5f);
  Buffer hiss(b.size()), lead(static_cast<size_t>(0.08f * kRate));
  for (float& v : lead) v = band.step(noise.white());
  for (float& v : hiss) v = band.step(noise.white());
  crossfade_loop(hiss, lead);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    // A squeal of whole cycles (900 Hz, wobbling 5 times a second over 1.2 s).
    float squeal = std::sin(2 * kPi * 900 * t + 2.5f * std::sin(2 * kPi * 5 * t));
    // Ten whole cycles in 1.2 s; like the 1080 cycles of the squeal and 6 of its wobble, they must
    // stay whole if the length changes, or the loop clicks.
    float wobble = 0.75f + 0.25f * std::sin(2 * kPi * (10.f / 1.2f) * t);
    b[i] = hiss[i] * 2.5f * wobble + squeal * 0.25f;
  }
  return finish("tyre_skid", b, 0.7f);
}

std::shared_ptr<AudioClip> button_click() {
  Buffer b = make(0.07f);
  Noise noise(3);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    // Both parts fade by themselves: at the end, 0.07 s, the tone is down to about 0.002 of its
    // start and the noise is far below that.
    b[i] = std::sin(2 * kPi * 1400 * t) * std::exp(-t * 90) + noise.high(3000) * std::exp(-t * 400) * 0.6f;
  }
  return finish("button_click", b, 0.7f);
}

// Starts each note `step` seconds after the one before and lets it ring to the end of the buffer,
// so the notes overlap. The overtones lie slightly off whole multiples and die away faster than
// the fundamental.
std::shared_ptr<AudioClip> chime(std::string_view name, std::vector<float> notes, float step, float length) {
  Buffer b = make(length);
  for (size_t n = 0; n < notes.size(); ++n) {
    float start = step * n;
    float hz = midi_hz(notes[n]);
    long first = static_cast<long>(start * kRate);
    for (long i = 0; first + i < static_cast<long>(b.size()); ++i) {
      float t = i / kRate;
      float env = std::min(1.f, t * 400) * std::exp(-t * 5);
      float v = std::sin(2 * kPi * hz * t) + 0.35f * std::sin(2 * kPi * hz * 2.01f * t) * std::exp(-t * 8) +
                0.15f * std::sin(2 * kPi * hz * 3.02f * t) * std::exp(-t * 12);
      put(b, first + i, v * env, false);
    }
  }
  return finish(name, b, 0.8f);
}

std::shared_ptr<AudioClip> boost() {
  Buffer b = make(1.5f);
  Noise noise(19);
  BandPass band;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    // The noise band climbs from 300 to 3800 Hz in 0.8 s, slowly at first: at 0.4 s it is near
    // 1537 Hz. The saw below it rises from 110 to 350 Hz within the first second.
    float sweep = 300 + 3500 * std::pow(std::min(t / 0.8f, 1.f), 1.5f);
    band.tune(sweep, 1.2f);
    float env = std::min(1.f, t * 12) * (t < 1.0f ? 1.f : std::max(0.f, 1 - (t - 1.0f) / 0.5f));
    float hz = 110 + 240 * std::min(t / 1.0f, 1.f);
    phase += hz / kRate;
    b[i] = (band.step(noise.white()) * 3 + osc(Wave::Saw, phase, hz) * 0.25f) * env;
  }
  return finish("boost", b, 0.85f);
}

std::shared_ptr<AudioClip> celebration() {
  Buffer b = make(3.2f);
  Envelope brass{0.02f, 0.15f, 0.8f, 0.25f};
  // Fanfare: G C E G ... C (C major), with a harmony a third below.
  const float melody[][3] = {{67, 0.0f, 0.18f}, {72, 0.2f, 0.18f}, {76, 0.4f, 0.18f}, {79, 0.6f, 0.5f},
                             {76, 1.15f, 0.18f}, {79, 1.35f, 1.2f}};
  // Each row is note, start and length in seconds. The last note ends at 2.8 s with its release
  // and the bass at 3.05 s, so both fit in the 3.2 s buffer.
  for (const auto& m : melody) {
    note(b, m[1], m[2], midi_hz(m[0]), 0.35f, Wave::Square, brass, false, 0.004f);
    note(b, m[1], m[2], midi_hz(m[0] - 4), 0.2f, Wave::Saw, brass);
  }
  note(b, 1.35f, 1.2f, midi_hz(48), 0.35f, Wave::Triangle, {0.02f, 0.3f, 0.6f, 0.5f});
  // Cheering: a swell of band-limited noise.
  Noise noise(23);
  BandPass band;
  band.tune(1200, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    // Half a sine over the clip: silent at both ends and loudest at 1.6 s.
    float swell = std::sin(kPi * std::min(t / 3.2f, 1.f));
    b[i] += band.step(noise.white()) * 0.9f * swell;
  }
  return finish("celebration", b, 0.85f);
}

std::shared_ptr<AudioClip> fail() {
  Buffer b = make(1.4f);
  Envelope env{0.01f, 0.1f, 0.7f, 0.2f};
  const float notes[] = {67, 66, 65, 64};
  // Four notes, each a semitone lower, start 0.28 s apart. The first three last 0.42 s with their
  // release, so each runs 0.14 s into the next.
  for (int i = 0; i < 4; ++i) note(b, i * 0.28f, i == 3 ? 0.6f : 0.22f, midi_hz(notes[i]), 0.4f, Wave::Square, env, false, i == 3 ? 0.01f : 0);
  return finish("fail", b, 0.75f);
}

std::shared_ptr<AudioClip> engine_start() {
  Buffer b = make(1.4f);
  Noise noise(29);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    // The starter whirrs for half a second, then the engine catches and settles.
    float starter = t < 0.55f ? (0.5f + 0.5f * std::sin(2 * kPi * 9 * t)) * std::sin(2 * kPi * 220 * t) * 0.4f : 0;
    float caught = t > 0.45f ? std::min(1.f, (t - 0.45f) * 6) : 0;
    // The pitch jumps from 30 to 80 Hz as the engine catches, then falls towards 40. Summing the
    // phase keeps the wave continuous across that jump.
    float hz = t < 0.5f ? 30 : 30 + 40 * std::exp(-(t - 0.5f) * 3) + 10;
    phase += hz / kRate;
    float rumble = 0;
    for (int k = 1; k <= 10; ++k) rumble += std::sin(2 * kPi * k * static_cast<float>(phase)) / k;
    float fade = t > 1.2f ? std::max(0.f, 1 - (t - 1.2f) / 0.2f) : 1;
    b[i] = (starter + std::tanh(rumble * 0.6f) * caught * 0.8f + noise.low(700) * caught * 0.3f) * fade;
  }
  return finish("engine_start", b, 0.85f);
}

std::shared_ptr<AudioClip> splash() {
  Buffer b = make(0.9f);
  Noise noise(31);
  BandPass band;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    band.tune(600 + 2500 * std::exp(-t * 4), 0.8f);
    float env = std::min(1.f, t * 80) * std::exp(-t * 4.5f);
    b[i] = band.step(noise.white()) * env;
  }
  return finish("splash", b, 0.8f);
}

std::shared_ptr<AudioClip> impact() {
  Buffer b = make(0.45f);
  Noise noise(37);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = i / kRate;
    // The pitch heard is the slope of the phase, 80 - 80t, so it drops from 80 Hz to 44 Hz at the
    // end of the clip.
    float thump = std::sin(2 * kPi * (80 - 40 * t) * t) * std::exp(-t * 12);
    b[i] = thump + noise.low(1500) * std::exp(-t * 18) * 1.5f;
  }
  return finish("impact", b, 0.9f);
}

std::shared_ptr<AudioClip> countdown() {
  Buffer b = make(0.22f);
  note(b, 0, 0.15f, 880, 0.5f, Wave::Square, {0.003f, 0.05f, 0.7f, 0.05f});
  return finish("countdown", b, 0.6f);
}

// --- Music loops ---

struct Song {
  float bpm;
  int root;               // MIDI note of the key
  bool minor;
  int chords[4];          // scale degrees (0-based) of the four chords, each two bars
  unsigned seed;
  bool driving;           // drive music: eighth-note bass, rock drums, stabs
};

int scale_note(const Song& s, int degree) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = s.minor ? minor : major;
  // Integer division rounds towards zero, so negative degrees are shifted by 6 to round down.
  // Degree -1 gives octave -1 and d = 6, which in minor is two semitones below the root; degree 9
  // in major is 16 above it.
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - octave * 7;
  return s.root + octave * 12 + scale[d];
}

std::shared_ptr<AudioClip> music(std::string_view name, const Song& s) {
  const float beat = 60.f / s.bpm;
  const int bars = 8;
  // The length is exactly eight bars of four beats, 15 s at 128 bpm. Everything below is added
  // with wrapping, so a tail from the last bar sounds over the first one when the clip loops.
  Buffer b = make(beat * 4 * bars);
  std::minstd_rand rng(s.seed);
  // Drum noise has its own generator, so a change to the drums leaves the melody's random choices
  // as they were.
  Noise noise(s.seed + 1);
  Envelope pad{s.driving ? 0.01f : 0.25f, 0.3f, 0.6f, s.driving ? 0.1f : 0.6f};
  Envelope pluck{0.005f, 0.12f, 0.35f, 0.12f};
  Envelope lead{0.01f, 0.08f, 0.6f, 0.15f};

  for (int bar = 0; bar < bars; ++bar) {
    int degree = s.chords[(bar / 2) % 4];
    float bar_start = bar * 4 * beat;
    // Every second scale note from the chord's degree: with root 60 in major, degree 4 gives 67,
    // 71 and 74.
    int triad[3] = {scale_note(s, degree), scale_note(s, degree + 2), scale_note(s, degree + 4)};
    // Chords.
    if (s.driving) {
      for (int hit = 0; hit < 4; ++hit)
        for (int n : triad) note(b, bar_start + hit * beat, beat * 0.45f, midi_hz(n), 0.07f, Wave::Saw, pluck, true);
    } else {
      for (int n : triad) note(b, bar_start, beat * 3.8f, midi_hz(n), 0.08f, Wave::Triangle, pad, true, 0.003f);
    }
    // Bass.
    int bass = scale_note(s, degree) - 24;
    int steps = s.driving ? 8 : 4;
    for (int i = 0; i < steps; ++i) {
      float len = beat * (s.driving ? 0.4f : 0.9f);
      // The calmer songs play one bass note per beat and go up a fifth, 7 semitones, on the third;
      // driving ones repeat the same note every half beat.
      int n = (!s.driving && i == 2) ? bass + 7 : bass;
      note(b, bar_start + i * beat * 4 / steps, len, midi_hz(n), 0.22f, s.driving ? Wave::Saw : Wave::Triangle, pluck, true);
    }
    // Melody: chord and passing tones, a phrase per bar.
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_real_distribution<float> chance(0, 1);
    for (int i = 0; i < 8; ++i) {
      // A skipped slot is a rest and makes no further draws, so changing this threshold alters the
      // rest of the melody too.
      if (chance(rng) < (s.driving ? 0.3f : 0.45f)) continue;
      static const int offsets[6] = {0, 2, 4, 7, 9, 11};
      int n = scale_note(s, degree + offsets[pick(rng)] % 7 + 7);
      float len = beat * (chance(rng) < 0.3f ? 0.9f : 0.42f);
      note(b, bar_start + i * beat * 0.5f, len, midi_hz(n), s.driving ? 0.09f : 0.1f, s.driving ? Wave::Square : Wave::Sine,
           lead, true, 0.004f);
    }
    // Drums.
    for (int q = 0; q < 8; ++q) {
      float t0 = bar_start + q * beat * 0.5f;
      long first = static_cast<long>(t0 * kRate);
      // q counts half beats. The snare falls on beats two and four; the kick on one and three,
      // with an extra hit halfway between two and three in driving songs.
      bool kick = s.driving ? (q == 0 || q == 3 || q == 4) : (q == 0 || q == 4);
      bool snare = q == 2 || q == 6;
      if (kick)
        for (long i = 0; i < static_cast<long>(0.3f * kRate); ++i) {
          float t = i / kRate;
          float hz = 45 + 90 * std::exp(-t * 30);
          put(b, first + i, std::sin(2 * kPi * hz * t) * std::exp(-t * 9) * (s.driving ? 0.5f : 0.35f), true);
        }
      // The calmer songs leave out the beat-two snare in the first bar of each chord.
      if (snare && (s.driving || bar % 2 == 1 || q == 6))
        for (long i = 0; i < static_cast<long>(0.2f * kRate); ++i) {
          float t = i / kRate;
          put(b, first + i, (noise.high(1500) * 0.6f + std::sin(2 * kPi * 190 * t) * 0.3f) * std::exp(-t * 18) *
                                (s.driving ? 0.45f : 0.2f), true);
        }
      for (long i = 0; i < static_cast<long>(0.05f * kRate); ++i) {
        float t = i / kRate;
        put(b, first + i, noise.high(6000) * std::exp(-t * 70) * (s.driving ? 0.18f : 0.08f), true);
      }
    }
  }
  return finish(name, b, 0.8f);
}

}  // namespace

// Names must match exactly; an unknown one gives null. Each call renders the clip anew, and the
// music takes by far the most work. The Song values are tempo, root, minor, chords, seed and
// driving, in that order.
std::shared_ptr<AudioClip> synthesize_clip(std::string_view name) {
  if (name == "engine_loop") return engine_loop();
  if (name == "tyre_skid") return tyre_skid();
  if (name == "button_click") return button_click();
  if (name == "checkpoint") return chime(name, {88, 95}, 0.09f, 0.7f);
  if (name == "coin") return chime(name, {83, 88}, 0.07f, 0.4f);
  if (name == "boost") return boost();
  if (name == "celebration") return celebration();
  if (name == "fail") return fail();
  if (name == "engine_start") return engine_start();
  if (name == "splash") return splash();
  if (name == "impact") return impact();
  if (name == "countdown") return countdown();
  if (name == "menu_music") return music(name, {100, 60, false, {0, 4, 5, 3}, 101, false});
  if (name == "menu_music_2") return music(name, {92, 67, false, {0, 5, 3, 4}, 102, false});
  if (name == "menu_music_3") return music(name, {108, 57, true, {0, 3, 0, 4}, 103, false});
  if (name == "drive_music") return music(name, {128, 57, true, {0, 5, 2, 6}, 201, true});
  if (name == "drive_music_2") return music(name, {140, 64, true, {0, 3, 6, 2}, 202, true});
  if (name == "drive_music_3") return music(name, {120, 62, true, {0, 6, 5, 6}, 203, true});
  return nullptr;
}

std::vector<std::string_view> synthesized_clip_names() {
  // Kept by hand in step with synthesize_clip: a name added there has to be added here too. The
  // views point at string literals, so they stay valid after the vector is gone.
  return {"engine_loop", "tyre_skid", "button_click", "checkpoint", "coin", "boost", "celebration", "fail",
          "engine_start", "splash", "impact", "countdown", "menu_music", "menu_music_2", "menu_music_3", "drive_music",
          "drive_music_2", "drive_music_3"};
}

}  // namespace offroad
