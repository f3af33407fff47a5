#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace {
const double PI = 3.14159265358979323846;
const double RATE = (double)SOUND_RATE;

using Signal = std::vector<double>;

Signal silence(double seconds) {
    return Signal((size_t)std::lround(seconds * RATE), 0.0);
}

// A tone with odd harmonics, softer than a square wave; phase in cycles.
double reedy(double phase) {
    const double a = 2.0 * PI * phase;
    return std::sin(a) + 0.3 * std::sin(3.0 * a) + 0.12 * std::sin(5.0 * a);
}

// Adds a note from start for length seconds: attack and release in seconds, the level held
// between them.
void add_note(Signal& s, double start, double length, double frequency, double level, double attack,
              double release) {
    const size_t first = (size_t)std::lround(start * RATE);
    const size_t count = (size_t)std::lround(length * RATE);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        const double t = (double)i / RATE;
        double envelope = 1.0;
        if (t < attack) envelope = t / attack;
        if (length - t < release) envelope = std::min(envelope, (length - t) / release);
        s[first + i] += level * envelope * reedy(frequency * t);
    }
}

// A bell: partials that are not harmonics, each dying away on its own.
void add_bell(Signal& s, double start, double frequency, double level, double decay) {
    const size_t first = (size_t)std::lround(start * RATE);
    for (size_t i = first; i < s.size(); ++i) {
        const double t = (double)(i - first) / RATE;
        const double attack = std::min(1.0, t / 0.002);
        s[i] += level * attack *
                (std::exp(-t / decay) * std::sin(2.0 * PI * frequency * t) +
                 0.35 * std::exp(-t / (decay * 0.5)) * std::sin(2.0 * PI * frequency * 2.76 * t) +
                 0.15 * std::exp(-t / (decay * 0.3)) * std::sin(2.0 * PI * frequency * 5.4 * t));
    }
}

// White noise from a fixed seed, the same on every run.
double white(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (double)(state & 0xFFFF) / 32768.0 - 1.0;
}

// Raised-cosine fades at both ends, so that the sound starts and ends at silence.
void fade_ends(Signal& s, double seconds) {
    const size_t n = std::min(s.size() / 2, (size_t)std::lround(seconds * RATE));
    for (size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(PI * (double)i / (double)n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    if (!s.empty()) s.front() = s.back() = 0.0;
}

std::vector<int16_t> to_samples(const Signal& s, double peak) {
    double loudest = 0.0;
    for (double v : s)
        loudest = std::max(loudest, std::fabs(v));
    const double gain = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = (int16_t)std::lround(s[i] * gain);
    return out;
}

// A soft pop: a falling sine with a breath of noise.
Signal shot() {
    Signal s = silence(0.11);
    uint32_t seed = 0x5EED0001u;
    double phase = 0.0, low = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = (double)i / RATE;
        phase += (180.0 + 620.0 * std::exp(-t / 0.02)) / RATE;
        low += 0.25 * (white(seed) - low);
        s[i] =
            std::exp(-t / 0.028) * std::sin(2.0 * PI * phase) + 0.35 * std::exp(-t / 0.006) * low;
    }
    fade_ends(s, 0.002);
    return s;
}

// A rising fanfare: G C E G up to a held high C over a chord.
Signal goal() {
    Signal s = silence(1.05);
    const double steps[] = {392.0, 523.25, 659.26, 783.99};
    for (int i = 0; i < 4; ++i)
        add_note(s, 0.09 * i, 0.085, steps[i], 0.8, 0.004, 0.02);
    add_note(s, 0.36, 0.66, 1046.5, 0.8, 0.006, 0.3);
    add_note(s, 0.36, 0.66, 659.26, 0.4, 0.006, 0.3);
    add_note(s, 0.36, 0.66, 783.99, 0.4, 0.006, 0.3);
    fade_ends(s, 0.004);
    return s;
}

// A burst: a crack of noise that darkens as it dies, over a falling thump.
Signal miss() {
    Signal s = silence(0.62);
    uint32_t seed = 0x5EED0002u;
    double low = 0.0, phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = (double)i / RATE;
        const double cutoff = 0.05 + 0.6 * std::exp(-t / 0.05);
        low += cutoff * (white(seed) - low);
        phase += (40.0 + 90.0 * std::exp(-t / 0.06)) / RATE;
        s[i] = std::exp(-t / 0.13) * low * 1.4 +
               0.8 * std::exp(-t / 0.09) * std::sin(2.0 * PI * phase);
    }
    fade_ends(s, 0.003);
    return s;
}

// A chime: two bells a fifth apart.
Signal one_up() {
    Signal s = silence(0.85);
    add_bell(s, 0.0, 1318.5, 0.7, 0.22);
    add_bell(s, 0.12, 1975.5, 0.6, 0.26);
    fade_ends(s, 0.02);
    return s;
}

// Two short beeps every half second. The tone's period is exactly 25 samples and each beep
// a whole number of periods starting at phase 0; the half second ends in silence, so the
// loop joins without a click.
Signal hurry() {
    Signal s = silence(0.5); // 11025 samples
    const size_t beep = 25 * 70, gap = 25 * 63, fade = 25 * 3;
    for (int b = 0; b < 2; ++b) {
        const size_t first = (size_t)b * (beep + gap);
        for (size_t i = 0; i < beep; ++i) {
            double envelope = 1.0;
            if (i < fade) envelope = 0.5 - 0.5 * std::cos(PI * (double)i / (double)fade);
            if (beep - i <= fade)
                envelope = 0.5 - 0.5 * std::cos(PI * (double)(beep - i) / (double)fade);
            s[first + i] = envelope * reedy((double)i / 25.0);
        }
    }
    return s;
}

Signal beep(double frequency, double length) {
    Signal s = silence(length);
    add_note(s, 0.0, length, frequency, 1.0, 0.004, length * 0.3);
    fade_ends(s, 0.003);
    return s;
}
} // namespace

std::vector<int16_t> synthesise_sound(int n) {
    switch (n) {
    case 0:
        return to_samples(shot(), 0.55);
    case 1:
        return to_samples(goal(), 0.7);
    case 2:
        return to_samples(miss(), 0.8);
    case 3:
        return to_samples(one_up(), 0.6);
    case 4:
        return to_samples(hurry(), 0.5);
    case 5:
        return to_samples(beep(784.0, 0.14), 0.55);
    default:
        return to_samples(beep(1568.0, 0.42), 0.6);
    }
}
