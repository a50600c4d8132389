// Short background pieces: pad chords, a bass line, a melody from the key's pentatonic
// scale and a simple drum kit, synthesised sample by sample.
#include "Content.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979;

struct Mix {
    std::vector<float> left, right;
    explicit Mix(double seconds) : left(size_t(seconds * Rate)), right(size_t(seconds * Rate)) {}
    // Pan -1 sends everything left and 0 sends half to each side. Samples past the end of the mix
    // are dropped, so tails reaching beyond the piece are cut.
    void add(size_t i, float v, float pan) { // pan -1 left .. 1 right
        if (i >= left.size()) return;
        left[i] += v * (1 - pan) * 0.5f;
        right[i] += v * (1 + pan) * 0.5f;
    }
};

// MIDI tuning: note 69 is 440 Hz and note 60 about 261.6 Hz.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Soft saw from a few harmonics, detuned and low-passed by leaving the upper ones out.
void pad(Mix& m, double start, double length, double note, float level, float pan) {
    // Runs 0.6 s past length for the release. Harmonic k is weighted 1/(0.6k²+0.4): 1 for the
    // fundamental, about 0.36 for the second. The two voices are detuned by ±0.25% and spread ±0.6
    // around pan.
    const double f = midiToHz(note);
    const size_t s0 = size_t(start * Rate), n = size_t((length + 0.6) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / Rate;
        const double attack = std::min(1.0, t / 0.35);
        const double release = t > length ? std::exp(-(t - length) / 0.18) : 1.0;
        const double env = attack * release;
        double a = 0, b = 0;
        for (int k = 1; k <= 6; ++k) {
            a += std::sin(2 * Pi * k * f * 1.0025 * t) / (k * k * 0.6 + 0.4);
            b += std::sin(2 * Pi * k * f * 0.9975 * t + k) / (k * k * 0.6 + 0.4);
        }
        const float v = float(env * level);
        m.add(s0 + i, float(a) * v, pan - 0.6f);
        m.add(s0 + i, float(b) * v, pan + 0.6f);
    }
}

void bass(Mix& m, double start, double length, double note, float level) {
    const double f = midiToHz(note);
    const size_t s0 = size_t(start * Rate), n = size_t((length + 0.15) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / Rate;
        // A 5 ms attack, then a decay whose time constant follows the note length, then a 20 ms
        // release within the 0.15 s tail.
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / (length * 0.9)) *
                           (t > length ? std::exp(-(t - length) / 0.02) : 1);
        const double v = std::sin(2 * Pi * f * t) + 0.35 * std::sin(4 * Pi * f * t) +
                         0.12 * std::sin(6 * Pi * f * t);
        m.add(s0 + i, float(v * env * level), 0.f);
    }
}

// Electric-piano-like tone: two-operator FM with a bell-shaped decay.
void keys(Mix& m, double start, double length, double note, float level, float pan,
          double brightness) {
    const double f = midiToHz(note);
    const size_t s0 = size_t(start * Rate), n = size_t((length + 0.8) * Rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / Rate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.55) *
                           (t > length ? std::exp(-(t - length) / 0.12) : 1);
        // The modulator runs at twice the pitch, and its index fades with a 0.25 s time constant,
        // so the attack is bright and the tail is close to a sine.
        const double index = brightness * std::exp(-t / 0.25);
        const double v = std::sin(2 * Pi * f * t + index * std::sin(2 * Pi * f * 2 * t));
        m.add(s0 + i, float(v * env * level), pan);
    }
}

void kick(Mix& m, double start, float level) {
    const size_t s0 = size_t(start * Rate);
    double phase = 0;
    for (size_t i = 0; i < size_t(0.9 * Rate); ++i) { // long enough to fade without a click
        const double t = double(i) / Rate;
        // The frequency sweeps from 140 Hz down to 45 Hz. Accumulating the phase step by step
        // keeps the sweep continuous, which sin(2πf(t)t) would not.
        phase += 2 * Pi * (45 + 95 * std::exp(-t / 0.04)) / Rate;
        m.add(s0 + i, float(std::sin(phase) * std::exp(-t / 0.16) * level), 0.f);
    }
}

void snare(Mix& m, double start, float level, Random& rnd) {
    const size_t s0 = size_t(start * Rate);
    float hp = 0, prev = 0;
    for (size_t i = 0; i < size_t(0.4 * Rate); ++i) {
        const double t = double(i) / Rate;
        // Each sample draws from the generator shared with render, so changing the drum pattern
        // also changes which later bass off-beats are skipped.
        const float noise = float(rnd.Unit() * 2 - 1);
        // A one-pole high-pass on the noise, mixed with a 185 Hz tone that dies out over about 50
        // ms.
        hp = 0.7f * (hp + noise - prev);
        prev = noise;
        const double tone = std::sin(2 * Pi * 185 * t) * std::exp(-t / 0.05);
        m.add(s0 + i, float((hp * 0.8 * std::exp(-t / 0.07) + tone * 0.5) * level), 0.1f);
    }
}

void hat(Mix& m, double start, float level, Random& rnd) {
    const size_t s0 = size_t(start * Rate);
    float prev = 0, hp = 0;
    for (size_t i = 0; i < size_t(0.06 * Rate); ++i) {
        const double t = double(i) / Rate;
        const float noise = float(rnd.Unit() * 2 - 1);
        hp = 0.4f * (hp + noise - prev);
        prev = noise;
        m.add(s0 + i, float(hp * std::exp(-t / 0.014) * level), 0.35f);
    }
}

struct Piece {
    const char* name;
    const char* title;
    double bpm;
    int root; // MIDI note of the key
    bool minor;
    std::vector<std::vector<int>> chords; // semitones above the root, one chord per bar
    double brightness;                    // FM index of the melody
    std::uint64_t seed;
    bool halfTimeDrums;
};

std::vector<std::int16_t> render(const Piece& piece) {
    const double beat = 60.0 / piece.bpm, bar = 4 * beat;
    // Whole bars filling about 28 s, plus 2.5 s for the closing tail. Example: at 100 bpm a bar is
    // 2.4 s, 28 / 2.4 = 11.67 rounds to 12 bars, and the piece lasts 31.3 s.
    const int bars = int(std::round(28.0 / bar));
    const double length = bars * bar + 2.5;
    Mix m(length);
    Random rnd(piece.seed);
    const std::vector<int> scale =
        piece.minor ? std::vector<int>{0, 3, 5, 7, 10} : std::vector<int>{0, 2, 4, 7, 9};

    // A four-bar phrase, played twice with a new ending, framed by intro and outro.
    std::vector<std::pair<double, int>> phrase; // (start in eighths within 4 bars, scale step)
    int step = 5;
    // Eighths 0, 4, 8 and so on (beats one and three) always get a note, and the others get one
    // 55% of the time. int() truncates toward zero, so a change of 0 covers (-1, 1) and is about
    // twice as likely as ±1.
    for (int e = 0; e < 32; ++e) {
        const bool strong = e % 4 == 0;
        if (!strong && rnd.Unit() < 0.45) continue;
        step += int(rnd.Range(-2.0, 2.99));
        step = std::clamp(step, 2, 9);
        phrase.push_back({double(e), step});
    }
    // Step s picks octave s / 5 and degree s % 5. With a major scale, step 7 is root + 12 + 4, and
    // step 5 is the root an octave up.
    const auto scaleNote = [&](int s) { return piece.root + 12 * (s / 5) + scale[size_t(s % 5)]; };

    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        const auto& chord = piece.chords[size_t(b) % piece.chords.size()];
        for (int tone : chord)
            pad(m, t0, bar, piece.root + tone, 0.035f, 0.f);
        // Intro bars carry only pads and hats. The outro bar adds bass, but it has no kick, snare
        // or melody.
        const bool intro = b < 2, outro = b >= bars - 1;
        // Bass: root on the beat, octave on the off-beats.
        if (!intro)
            for (int e = 0; e < 8; ++e) {
                // Odd eighths are skipped 40% of the time. Eighths 3 and 7 play an octave above
                // the chord's first tone.
                if (e % 2 && rnd.Unit() < 0.4) continue;
                bass(m, t0 + e * beat / 2, beat / 2 * 0.9,
                     piece.root - 12 + chord[0] + (e % 4 == 3 ? 12 : 0), 0.3f);
            }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * beat / 2;
            hat(m, t, e % 2 ? 0.09f : 0.14f, rnd);
            if (intro || outro) continue;
            // Kick on beat one, on beat three unless the drums are half-time, and on the off-beat
            // after beat three in odd bars. Snare on beat three in half-time, otherwise on beats
            // two and four.
            if (e == 0 || (!piece.halfTimeDrums && e == 4) || (e == 5 && b % 2)) kick(m, t, 0.55f);
            if ((piece.halfTimeDrums && e == 4) || (!piece.halfTimeDrums && (e == 2 || e == 6)))
                snare(m, t, 0.2f, rnd);
        }
        // Melody from bar 2 on.
        if (b >= 2 && !outro) {
            // inPhrase picks which of the phrase's four bars plays, and e - inPhrase * 8 turns its
            // eighth into an offset within this bar. In bars 9, 17 and so on, the second half
            // resolves on step 5.
            const int inPhrase = (b - 2) % 4;
            const bool lastOfSecond = (b - 2) % 8 == 7;
            for (const auto& [e, s] : phrase) {
                if (int(e) / 8 != inPhrase) continue;
                int sv = s;
                if (lastOfSecond && int(e) % 8 >= 4) sv = 5; // resolve on the root
                keys(m, t0 + (e - inPhrase * 8) * beat / 2, beat / 2, scaleNote(sv), 0.16f, -0.25f,
                     piece.brightness);
            }
        }
    }
    const double last = bars * bar;
    // A closing note and a 1.6 s pad start right after the last bar, inside the 2.5 s added to
    // length.
    keys(m, last, bar, piece.root + 12, 0.15f, -0.25f, piece.brightness);
    pad(m, last, 1.6, piece.root + piece.chords[0][0], 0.03f, 0.f);

    // Soft limiter, fade-out, 16-bit.
    float peak = 0.0001f;
    // Peak starts just above zero, so a silent mix does not divide by zero.
    for (size_t i = 0; i < m.left.size(); ++i)
        peak = std::max({peak, std::abs(m.left[i]), std::abs(m.right[i])});
    std::vector<std::int16_t> out(m.left.size() * 2);
    for (size_t i = 0; i < m.left.size(); ++i) {
        const double t = double(i) / Rate;
        // Fades in over 50 ms and out linearly over the last 1.5 s. Samples are divided by the
        // peak, shaped by tanh(1.2x)/tanh(1.2) (which keeps ±1 at ±1 while rounding off loud
        // parts) and scaled to 89% of full scale.
        const double fade = std::clamp((length - t) / 1.5, 0.0, 1.0) * std::min(1.0, t / 0.05);
        const auto s = [&](float v) {
            return std::int16_t(
                std::lround(std::tanh(v / peak * 1.2) / std::tanh(1.2) * 0.89 * fade * 32767));
        };
        out[2 * i] = s(m.left[i]);
        out[2 * i + 1] = s(m.right[i]);
    }
    return out;
}

// Little-endian, as RIFF requires.
void put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}
void put16(QByteArray& b, std::uint16_t v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

} // namespace

std::vector<Track> Tracks() {
    // Fields in Piece order: name, title, tempo, root (60 is middle C), minor, chords, melody
    // brightness, seed and half-time drums.
    const std::vector<Piece> pieces = {
        {"01-sunny-cruise",
         "Sunny Cruise",
         100,
         60,
         false,
         {{0, 4, 7, 11}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12, 16}},
         1.2,
         3,
         false},
        {"02-night-drive",
         "Night Drive",
         84,
         57,
         true,
         {{0, 3, 7, 10}, {-4, 0, 3, 7}, {3, 7, 10, 14}, {-2, 2, 5, 10}},
         0.8,
         5,
         true},
        {"03-garage-groove",
         "Garage Groove",
         112,
         62,
         true,
         {{0, 3, 7, 10}, {5, 9, 12, 15}, {0, 3, 7, 10}, {-2, 2, 5, 8}},
         1.8,
         9,
         false},
    };
    std::vector<Track> out;
    for (const auto& p : pieces)
        out.push_back({p.name, p.title, render(p)});
    return out;
}

bool WriteWav(const Track& track, const QString& path) {
    QByteArray b;
    // samples interleaves both channels, so each entry takes 2 bytes.
    const std::uint32_t bytes = std::uint32_t(track.samples.size() * 2);
    b.append("RIFF");
    // This is a 44-byte header. The RIFF size counts everything after its first 8 bytes (36 +
    // data). It is followed by a 16-byte PCM format chunk: format 1, 2 channels, 4 bytes per frame
    // and 176400 bytes per second.
    put32(b, 36 + bytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 2);
    put32(b, Rate);
    put32(b, Rate * 4);
    put16(b, 4);
    put16(b, 16);
    b.append("data");
    put32(b, bytes);
    for (std::int16_t s : track.samples)
        put16(b, std::uint16_t(s));
    QFile f(path);
    // Returns false if the file cannot be opened or the write comes up short.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

} // namespace content
