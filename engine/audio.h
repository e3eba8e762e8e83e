// Audio over SDL_mixer: sounds loaded whole into memory, streams played from their file, 16 mixing
// channels of which game channel 1 is reserved, so "any free channel" never takes it. Game channel
// numbers are 1-based: game channel n is mixer channel n - 1. Without an audio device the game runs
// silent; in both cases every request is recorded, for tests.
//
// Streams are SDL_mixer music, which plays beside the mixing channels, one at a time. A stream asked
// for on a channel is recorded with that channel, but it takes no mixing channel: while the
// background stream "occupies" channel 1, a sound asked for on channel 1 plays on the reserved
// mixing channel and the stream goes on playing under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/console.h"

namespace eng {

// A loaded sound or stream. Valid ids start at 1; the default id names nothing and plays nothing.
struct SoundId {
    int value = 0;
    bool valid() const { return value > 0; }
    friend bool operator==(SoundId, SoundId) = default;
};

struct PlayOptions {
    std::optional<int> channel;  // 1-based game channel; empty = any free channel
    int loops = 0;               // 0 plays once, -1 (or any negative) without end, n = n extra times
    int fadeInMs = 0;            // fade-in time in ms; 0 or less starts at full volume
};

// One play request as it was asked, device or not.
struct PlayRecord {
    std::string file;
    std::optional<int> channel;
    int loops = 0;
    int fadeInMs = 0;
    bool stream = false;
    int64_t atMs = 0;  // the clock's time of the request
};

// One file actually loaded (a cache miss); `found` is false when it could not be loaded.
struct LoadRecord {
    std::string file;
    bool stream = false;
    bool found = false;
};

struct VolumeRecord {
    double asked = 0;    // the value passed to setMasterVolume
    double applied = 0;  // after clamping to 0..1
    int64_t atMs = 0;
};

// The largest sound or stream file opened; a larger one counts as missing.
constexpr std::size_t maxSoundFileBytes = std::size_t{64} << 20;

class Audio {
public:
    static constexpr int kChannels = 16;

    // Sound files are looked up in `assetsDir`. With `tryDevice`, opens the mixer (44100 Hz, stereo,
    // 1024-frame buffers); when that is off or fails, runs silent. `console` must outlive the Audio.
    Audio(std::filesystem::path assetsDir, Console& console, bool tryDevice);
    // Stops everything and frees every loaded sound and stream, then closes the mixer.
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True when a mixer device is open (false: silent).
    bool hasDevice() const { return static_cast<bool>(device_); }

    // Loads a file whole into memory (sound) or opens it to be played as it goes (stream), once per
    // file and kind: a second load returns the same id. Sounds live for the whole run. Only a
    // regular file of at most maxSoundFileBytes is opened, silent or not; anything else (a FIFO,
    // a device, a folder) is missing. A file that cannot be loaded prints one console line; its
    // id is still valid and plays silently.
    SoundId loadSound(const std::string& file);
    SoundId loadStream(const std::string& file);

    // Plays `id` with `options` and records the request. A sound on a busy channel stops what that
    // channel played; a stream replaces (restarts) the stream that plays. Returns the 1-based game
    // channel used (a stream: the channel asked for, 1 when none was), or 0 when nothing audible
    // started: silent mode, a file that did not load, no free channel, a channel outside 1..16.
    // An invalid id returns 0 and records nothing.
    int play(SoundId id, const PlayOptions& options = {});

    // Stops every channel and the stream. Recorded.
    void stopAll();
    // Sets the volume of every channel and of the stream; `volume` is clamped to 0..1 (NaN: 0).
    void setMasterVolume(double volume);
    double masterVolume() const { return volume_; }

    // The time source of the records, in ms; by default (or when given nothing) always 0.
    void setClock(std::function<int64_t()> clock);

    // A stream was played and stopAll has not been called since.
    bool isPlayingStream() const { return streamPlaying_; }

    // What was asked, in order, since the start or the last clearRecord.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    const std::vector<LoadRecord>& loads() const { return loads_; }
    const std::vector<int64_t>& stopAllTimes() const { return stopAllTimes_; }
    std::size_t stopAllCount() const { return stopAllTimes_.size(); }
    const std::vector<VolumeRecord>& volumeChanges() const { return volumeChanges_; }
    // Empties the records above; loaded sounds, the volume and isPlayingStream stay as they are.
    void clearRecord();

private:
    struct Device;  // the open mixer and the SDL_mixer objects, in audio.cpp
    struct Entry {
        std::string file;
        bool stream = false;
        bool found = false;
    };

    SoundId load(const std::string& file, bool stream);
    int64_t now() const { return clock_ ? clock_() : 0; }

    std::filesystem::path assetsDir_;
    Console& console_;
    std::unique_ptr<Device> device_;
    std::vector<Entry> entries_;                         // index = id value - 1
    std::map<std::pair<std::string, bool>, SoundId> cache_;  // (file, stream) -> id
    std::function<int64_t()> clock_;
    double volume_ = 1.0;
    bool streamPlaying_ = false;

    std::vector<PlayRecord> plays_;
    std::vector<LoadRecord> loads_;
    std::vector<int64_t> stopAllTimes_;
    std::vector<VolumeRecord> volumeChanges_;
};

}  // namespace eng
