#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/regular_file.h"

namespace eng {

namespace {

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

// Rounds to the nearest mixer step; with a maximum of 128, a volume of 0.3 is 38.4 and becomes 38.
int toMixerVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// A stream over a file checked by openRegularFile, closed with it; nullptr (and the file closed)
// when none can be made.
SDL_RWops* rwopsOf(OpenFile file) {
    const int fd = file.release();
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) std::fclose(stream);
    return rw;
}

}  // namespace

// The open mixer. Loaded objects sit at the same index as Audio::entries_; a null pointer is a file
// that did not load.
struct Audio::Device {
    // At most one of the two pointers is set, depending on whether the entry is a stream.
    struct Loaded {
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
        std::unique_ptr<Mix_Music, MusicFree> music;
    };
    std::vector<Loaded> loaded;

    // Opens SDL audio and the mixer; nullptr (and nothing left open) when either fails.
    static std::unique_ptr<Device> open(Console& console) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            console.print("Audio: no device, running silent", SDL_GetError());
            return nullptr;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            console.print("Audio: no device, running silent", Mix_GetError());
            // Undoes the subsystem start above, since no Device exists whose destructor would do
            // it.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_AllocateChannels(kChannels);
        Mix_ReserveChannels(1);  // game channel 1: only asked for by number, never "any free"
        Mix_Volume(-1, MIX_MAX_VOLUME);
        Mix_VolumeMusic(MIX_MAX_VOLUME);
        return std::unique_ptr<Device>(new Device());
    }

    ~Device() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        loaded.clear();  // frees chunks and music while the mixer is still open
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    // Private so that open() is the one place a Device is made, which pairs the destructor's
    // closing calls with a successful opening.
    Device() = default;
};

Audio::Audio(std::filesystem::path assetsDir, Console& console, bool tryDevice)
    : assetsDir_(std::move(assetsDir)), console_(console) {
    if (tryDevice) device_ = Device::open(console_);
}

// Defined here because destroying the unique_ptr needs the complete Device type, which the header
// just declares.
Audio::~Audio() = default;

SoundId Audio::loadSound(const std::string& file) { return load(file, false); }
SoundId Audio::loadStream(const std::string& file) { return load(file, true); }

SoundId Audio::load(const std::string& file, bool stream) {
    const auto key = std::make_pair(file, stream);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    // Only a regular file of a sane size is opened (the mixer's own open of a FIFO would wait for
    // a writer), and the same check runs silent or not, so both report the same files missing.
    OpenFile opened = openRegularFile(assetsDir_ / file, maxSoundFileBytes);
    bool found = opened.status == FileRead::Status::ok;
    if (device_) {
        Device::Loaded loaded;
        if (found) {
            // Both take the stream over, and close it when they fail or (music) are freed.
            if (SDL_RWops* rw = rwopsOf(std::move(opened))) {
                if (stream) loaded.music.reset(Mix_LoadMUS_RW(rw, 1));
                else loaded.chunk.reset(Mix_LoadWAV_RW(rw, 1));
            }
        }
        found = loaded.music || loaded.chunk;
        device_->loaded.push_back(std::move(loaded));
    }
    if (!found) console_.print("WARNING: cannot load sound", file);

    entries_.push_back({file, stream, found});
    loads_.push_back({file, stream, found});
    const SoundId id{static_cast<int>(entries_.size())};
    cache_.emplace(key, id);
    return id;
}

int Audio::play(SoundId id, const PlayOptions& options) {
    if (!id.valid() || id.value > static_cast<int>(entries_.size())) return 0;
    const Entry& entry = entries_[static_cast<std::size_t>(id.value - 1)];
    // Recorded before the device, file and channel checks, so a silent run leaves the same record
    // of requests as one with sound.
    plays_.push_back({entry.file, options.channel, options.loops, options.fadeInMs, entry.stream, now()});

    const int loops = options.loops < 0 ? -1 : options.loops;
    const int fadeMs = options.fadeInMs > 0 ? options.fadeInMs : 0;
    if (entry.stream) {
        // Set before the device check, so the flag follows requests and not what can be heard.
        streamPlaying_ = true;
        if (!device_ || !entry.found) return 0;
        Mix_Music* music = device_->loaded[static_cast<std::size_t>(id.value - 1)].music.get();
        // Music counts plays, not repeats (0 and 1 both play once), and a stream that plays is
        // halted first so a fading one does not block.
        const int plays = loops < 0 ? -1 : loops + 1;
        Mix_HaltMusic();
        const int rc = fadeMs > 0 ? Mix_FadeInMusic(music, plays, fadeMs) : Mix_PlayMusic(music, plays);
        return rc == 0 ? options.channel.value_or(1) : 0;
    }

    // Comes before the device check, so a channel out of range is reported in silent mode as well.
    if (options.channel && (*options.channel < 1 || *options.channel > kChannels)) {
        console_.print("WARNING: no such audio channel", *options.channel);
        return 0;
    }
    if (!device_ || !entry.found) return 0;
    Mix_Chunk* chunk = device_->loaded[static_cast<std::size_t>(id.value - 1)].chunk.get();
    // Game channel 3 is mixer channel 2; -1 asks the mixer for a free unreserved channel.
    const int mixerChannel = options.channel ? *options.channel - 1 : -1;
    const int used = fadeMs > 0 ? Mix_FadeInChannel(mixerChannel, chunk, loops, fadeMs)
                                : Mix_PlayChannel(mixerChannel, chunk, loops);
    // The mixer answers with a 0-based channel or -1, so channel 0 is returned as 1 and a failure
    // as 0.
    return used < 0 ? 0 : used + 1;
}

void Audio::stopAll() {
    stopAllTimes_.push_back(now());
    // Cleared before the early return, to keep the flag right in silent mode too.
    streamPlaying_ = false;
    if (!device_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

void Audio::setMasterVolume(double volume) {
    // 1.5 becomes 1, and -0.2 becomes 0; the record keeps both the asked and the applied value.
    const double applied = volume >= 0 ? (volume > 1 ? 1.0 : volume) : 0.0;  // NaN fails >= 0
    volume_ = applied;
    volumeChanges_.push_back({volume, applied, now()});
    if (!device_) return;
    Mix_Volume(-1, toMixerVolume(applied));
    Mix_VolumeMusic(toMixerVolume(applied));
}

void Audio::setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

void Audio::clearRecord() {
    plays_.clear();
    loads_.clear();
    stopAllTimes_.clear();
    volumeChanges_.clear();
}

}  // namespace eng
