// The table of every sound the game plays, as layers of simple synthesised voices.
#pragma once

#include <vector>

namespace asset_maker {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice of a sound. Tonal waves glide from `from` to `to` Hz; noise is low-passed with a
// cut-off gliding from `from` to `to` Hz. Times are in seconds from the start of the sound.
struct Layer {
    Wave wave;
    double start, length;
    double from, to;
    double volume;
    double attack;       // linear fade-in time
    double decay;        // time constant of the exponential fall after the attack; 0 holds
    double vibrato = 0;  // pitch wobble at 7 Hz, as a fraction of the pitch
    double tremolo = 0;  // rate in Hz of a pulsing loudness, 0 for none
};

struct SoundSpec {
    const char* name;  // file name; ".wav" is written as 16-bit PCM, anything else as Ogg Vorbis
    std::vector<Layer> layers;
    double level;       // peak as a fraction of full scale, before encoding
    double length = 0;  // seconds; 0 ends with the last layer, loops give their exact length
};

// Every sound of the game.
std::vector<SoundSpec> soundTable();

// Mixes the layers into mono samples at kSampleRate, normalised to a peak of the sound's level.
std::vector<float> synthesise(const SoundSpec& sound);

}  // namespace asset_maker
