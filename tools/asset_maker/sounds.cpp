#include "tools/asset_maker/sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

namespace asset_maker {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Frequency of a note name such as "A4", "F#3" or "Bb5".
double noteFrequency(const std::string& name) {
    // Semitones above C, indexed from A. A and B are 9 and 11 because octave numbers change at C.
    // The letter must be a capital from A to G, as the index isn't checked.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semitone = kSteps[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++semitone, ++i;
    if (name[i] == 'b') --semitone, ++i;
    // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference. F#3 gives 12 * 4 + 6 = 54, fifteen semitones
    // lower, about 185 Hz. A name without an octave number makes std::stoi throw.
    const int midi = 12 * (std::stoi(name.substr(i)) + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One layer a note of `notes` (space separated, "-" rests), each `step` seconds after the one
// before (0 stacks them into a chord), each lasting `noteLength` (0 for most of a step).
std::vector<Layer> tune(const char* notes, double step, Wave wave, double volume, double decay,
                        double start = 0, double noteLength = 0) {
    std::vector<Layer> layers;
    std::istringstream tokens(notes);
    std::string token;
    for (double t = start; tokens >> token; t += step) {
        // A rest adds no layer, but the loop still advances t. "A4 - C5" with a step of 0.25
        // starts its notes at 0 and 0.5.
        if (token == "-") continue;
        const double f = noteFrequency(token);
        // Equal start and end frequencies hold the pitch steady. A chord with step 0 must pass
        // noteLength, since 0.9 of a zero step would be a silent, zero-length note.
        layers.push_back({wave, t, noteLength > 0 ? noteLength : step * 0.9, f, f, volume, 0.006, decay});
    }
    return layers;
}

// Start times are kept as they are, so parts sound together unless they carry their own start. In
// start.ogg the held C6 begins at 0.44, just after four steps of 0.11.
std::vector<Layer> join(std::initializer_list<std::vector<Layer>> parts) {
    std::vector<Layer> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Expects phase in [0, 1). Noise yields 0 because render makes it from random numbers instead.
double oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5 ? 0.6 : -0.6;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Triangle:
            return 4 * std::fabs(phase - 0.5) - 1;
        case Wave::Noise:
            break;
    }
    return 0;
}

void render(const Layer& layer, std::vector<float>& out, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> white(-1, 1);
    const auto first = static_cast<std::size_t>(layer.start * kSampleRate);
    const auto count = static_cast<std::size_t>(layer.length * kSampleRate);
    double phase = 0, lowPassed = 0;
    // Samples are added to what earlier layers left, and a layer running past the end of the
    // buffer is cut off there.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The glide is geometric, so equal times cover equal musical intervals: 600 to 1900 Hz
        // passes about 1068 halfway. Both frequencies must be above zero.
        double f = layer.from * std::pow(layer.to / layer.from, t / layer.length);
        double value;
        if (layer.wave == Wave::Noise) {
            // For noise, f is the cut-off of a one-pole low-pass filter. Filtering scales the
            // variance by alpha / (2 - alpha), which the square root below undoes.
            const double alpha = 1 - std::exp(-kTwoPi * f / kSampleRate);
            lowPassed += alpha * (white(rng) - lowPassed);
            value =
                0.5 * lowPassed * std::sqrt((2 - alpha) / alpha);  // keeps loudness near cut-off independent
        } else {
            f *= 1 + layer.vibrato * std::sin(kTwoPi * 7 * t);
            // Phase is accumulated step by step so that a changing frequency bends the wave
            // without jumps. Wrapping it keeps it in the range oscillator needs.
            phase += f / kSampleRate;
            phase -= std::floor(phase);
            value = oscillator(layer.wave, phase);
        }
        double envelope = t < layer.attack ? t / layer.attack : 1;
        // After the attack the level drops to about 37% every decay seconds; a decay of 0 holds
        // it.
        if (layer.decay > 0 && t > layer.attack) envelope *= std::exp(-(t - layer.attack) / layer.decay);
        envelope *= std::min(1.0, (layer.length - t) / 0.005);  // no click at the end
        // Cubing the 0 to 1 swing narrows the peaks, turning the tremolo into separate pulses.
        if (layer.tremolo > 0) envelope *= std::pow(0.5 + 0.5 * std::sin(kTwoPi * layer.tremolo * t), 3);
        out[first + i] += static_cast<float>(layer.volume * envelope * value);
    }
}

}  // namespace

// Peak levels. The game plays every sound at full volume and the mixer adds whatever sounds at once
// and clips the sum, so the levels leave room for the busiest moments: in one physics step of a hard
// hit the ghost strikes two pieces, both break and a monster goes, while the stretch and the launch
// still ring; the fanfare's two sounds start together; taps and jingles play over the music. The
// encoder may overshoot a peak by a tenth.
constexpr double kHitLevel = 0.17;     // contacts, breaks and poofs, which pile up in a hit
constexpr double kLaunchLevel = 0.25;  // the stretch and the launch
constexpr double kJingleLevel = 0.35;  // taps, jingles and fanfares
constexpr double kMusicLevel = 0.45;   // the background tunes, under taps and jingles

std::vector<SoundSpec> soundTable() {
    using enum Wave;
    // Layer columns: wave, start, length, from Hz, to Hz, volume, attack, decay, vibrato, tremolo.
    return {
        {"tapsound.ogg",
         {{Sine, 0, 0.05, 1800, 900, 1, 0.001, 0.012}, {Noise, 0, 0.02, 6000, 6000, 0.4, 0.001, 0.005}},
         kJingleLevel},
        {"stretch.ogg",
         {{Saw, 0, 0.6, 90, 230, 0.6, 0.02, 0, 0, 26}, {Noise, 0, 0.6, 900, 2400, 0.25, 0.02, 0, 0, 26}},
         kLaunchLevel},
        {"wee.ogg", {{Sine, 0, 0.7, 600, 1900, 1, 0.05, 0.5, 0.03}}, kLaunchLevel},
        {"blastoff.wav", {{Noise, 0, 0.9, 300, 4500, 1, 0.25, 0.35}}, kLaunchLevel},
        {"impact.ogg",
         {{Sine, 0, 0.3, 140, 45, 1, 0.002, 0.08}, {Noise, 0, 0.15, 900, 200, 0.5, 0.001, 0.04}},
         kHitLevel},
        {"ghostpoof.ogg",
         {{Noise, 0, 0.45, 2500, 600, 1, 0.02, 0.12}, {Sine, 0, 0.35, 500, 950, 0.25, 0.02, 0.1, 0.05}},
         kHitLevel},
        {"monsterpoof.ogg",
         {{Noise, 0, 0.5, 1500, 300, 1, 0.01, 0.15}, {Square, 0, 0.25, 180, 80, 0.35, 0.005, 0.07}},
         kHitLevel},
        {"Explosion1.ogg",
         {{Noise, 0, 1.4, 5000, 250, 1, 0.004, 0.35}, {Sine, 0, 1.0, 80, 30, 0.8, 0.004, 0.3}},
         kHitLevel},
        {"slide.ogg", {{Noise, 0, 0.35, 600, 5000, 1, 0.12, 0.12}}, kJingleLevel},
        {"newround.ogg",
         join({tune("E5 B5", 0.2, Sine, 1, 0.3, 0, 0.7), tune("E6 B6", 0.2, Sine, 0.3, 0.2, 0, 0.7)}),
         kJingleLevel},
        {"start.ogg",
         join({tune("C5 E5 G5 C6", 0.11, Square, 0.5, 0.15), tune("C6", 0, Triangle, 0.8, 0.3, 0.44, 0.6)}),
         kJingleLevel},
        {"TimeToScore.ogg", join({tune("C5 E5 G5 C6 E6 G6", 0.1, Triangle, 1, 0.2),
                                  tune("C6 E6 G6", 0, Triangle, 0.6, 0.5, 0.6, 1.2)}),
         kJingleLevel},
        {"special2Appear.ogg", join({tune("G5 B5 D6 G6 B6 D7", 0.06, Sine, 1, 0.2, 0, 0.6)}), kJingleLevel},
        {"youlose.ogg", join({tune("G4 F#4 F4", 0.35, Triangle, 0.5, 0.3),
                              {{Triangle, 1.05, 0.9, 330, 300, 0.5, 0.01, 0.5, 0.02}}}),
         kJingleLevel},
        // Background music: a minor tune over a walking bass, with a faint rain of noise. Loops at 12 s.
        {"rainsound.ogg",
         join({tune("A4 - C5 E5 D5 - C5 - B4 - G4 B4 A4 - - - A4 - C5 E5 G5 - F5 E5 "
                    "D5 - B4 - C5 - - - E5 - D5 C5 B4 - C5 D5 E5 - A4 - A4 - - -",
                    0.25, Triangle, 0.6, 0.25),
               tune("A2 E3 A2 E3 F2 C3 G2 D3 A2 E3 C3 G2 D3 A2 G2 D3 C3 G2 E2 B2 A2 E3 A2 E3", 0.5, Sine, 1,
                    0.4),
               {{Noise, 0, 12, 2500, 2500, 0.06, 0, 0}}}),
         kMusicLevel, 12},
        {"sound1.ogg",
         join({tune("E5 G5 A5 G5 E5 D5 C5 D5 E5 - G5 - A5 G5 E5 -", 0.25, Square, 0.35, 0.2),
               tune("C3 G2 A2 F2", 1, Triangle, 1, 0.5)}),
         kMusicLevel, 4},
    };
}

std::vector<float> synthesise(const SoundSpec& sound) {
    double length = sound.length;
    if (length == 0) {
        for (const Layer& layer : sound.layers) length = std::max(length, layer.start + layer.length);
    }
    std::vector<float> samples(static_cast<std::size_t>(std::lround(length * kSampleRate)), 0.0f);
    unsigned seed = 1;
    for (const Layer& layer : sound.layers) render(layer, samples, seed++);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        for (float& s : samples) s *= static_cast<float>(sound.level / peak);
    }
    return samples;
}

}  // namespace asset_maker
