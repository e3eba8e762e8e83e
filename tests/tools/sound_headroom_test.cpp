// Sounds that play together must not clip. The game plays every sound at full volume and the mixer
// adds its channels and clamps the sum to 16 bits, so the only headroom there is lies in the levels
// of the generated files. The sounds are decoded from the generated assets folder by SDL_mixer, at
// the game's output format, exactly as the game decodes them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "engine/input_script.h"

namespace {

constexpr int kRate = 44100;         // the game's output rate
constexpr int kBufferFrames = 1024;  // the game's mixer buffer: a sound starts at the next one
constexpr int kFullScale = 32767;    // a 16-bit sample at or beyond this is clipped
constexpr int kChannels = 16;        // the game's mixing channels; channel 1 only when asked for

using Samples = std::vector<int16_t>;  // one side of the stereo output (mono sources: both alike)

// Every sound file in the assets folder decoded once, the first time one is asked for.
const Samples& decoded(const std::string& file) {
    static const std::map<std::string, Samples> sounds = [] {
        std::map<std::string, Samples> all;
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return all;
        if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0) {
            int rate = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&rate, &format, &channels);
            for (const auto& entry : std::filesystem::directory_iterator(BVT_ASSETS_DIR)) {
                const std::string ext = entry.path().extension().string();
                if (ext != ".ogg" && ext != ".wav") continue;
                Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
                if (!chunk) continue;
                if (rate == kRate && format == AUDIO_S16SYS && channels == 2) {
                    const auto* frames = reinterpret_cast<const int16_t*>(chunk->abuf);
                    Samples left(chunk->alen / 4);
                    for (std::size_t i = 0; i < left.size(); ++i) left[i] = frames[2 * i];
                    all.emplace(entry.path().filename().string(), std::move(left));
                }
                Mix_FreeChunk(chunk);
            }
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return all;
    }();
    static const Samples none;
    const auto it = sounds.find(file);
    EXPECT_NE(it, sounds.end()) << file << " could not be decoded";
    return it == sounds.end() ? none : it->second;
}

// The largest magnitude in `file`.
int peakOf(const std::string& file) {
    int peak = 0;
    for (int16_t v : decoded(file)) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// One sound as the game asked for it.
struct Start {
    std::string file;
    int64_t atMs;
    std::optional<int> channel;  // 1-based; empty: any free channel but 1
};

struct Mix {
    int64_t clipped = 0;  // samples that reach full scale
    int peak = 0;         // the largest magnitude of the sum before the clamp
};

// Mixes `starts` the way the game's mixer does: a sound requested during one buffer starts at the
// beginning of the next (`phase` shifts where the buffers fall against the game's clock); a sound
// on a named channel stops what that channel played; a sound for any free channel takes the lowest
// free one but channel 1, or does not play when none is free; `stops` end every sound.
Mix mix(const std::vector<Start>& starts, const std::vector<int64_t>& stops, int phase) {
    auto toSample = [phase](int64_t ms) {
        return ((ms * kRate / 1000 + phase) / kBufferFrames + 1) * kBufferFrames - phase;
    };
    struct Playing {
        const Samples* samples;
        int64_t from, until;
    };
    std::vector<Playing> played;
    std::vector<std::optional<std::size_t>> onChannel(kChannels);  // what each channel plays last
    std::size_t nextStop = 0;
    auto stopUpTo = [&](int64_t ms) {
        for (; nextStop < stops.size() && stops[nextStop] <= ms; ++nextStop)
            for (Playing& p : played) p.until = std::clamp(toSample(stops[nextStop]), p.from, p.until);
    };
    for (const Start& start : starts) {
        const int64_t at = toSample(start.atMs);
        stopUpTo(start.atMs);
        auto busy = [&](int c) {
            const auto& last = onChannel[static_cast<std::size_t>(c)];
            return last && played[*last].until > at;
        };
        int channel = start.channel ? *start.channel - 1 : -1;
        for (int c = 1; c < kChannels && channel < 0; ++c)
            if (!busy(c)) channel = c;
        if (channel < 0) continue;
        auto& last = onChannel[static_cast<std::size_t>(channel)];
        if (last) played[*last].until = std::min(played[*last].until, at);
        const Samples& s = decoded(start.file);
        played.push_back({&s, at, at + static_cast<int64_t>(s.size())});
        last = played.size() - 1;
    }
    stopUpTo(std::numeric_limits<int64_t>::max());
    int64_t end = 0;
    for (const Playing& p : played) end = std::max(end, p.until);
    std::vector<int32_t> sum(static_cast<std::size_t>(end), 0);
    for (const Playing& p : played)
        for (int64_t i = p.from; i < p.until; ++i)
            sum[static_cast<std::size_t>(i)] += (*p.samples)[static_cast<std::size_t>(i - p.from)];
    Mix result;
    for (int32_t v : sum) {
        result.peak = std::max(result.peak, std::abs(v));
        result.clipped += std::abs(v) >= kFullScale;
    }
    return result;
}

// The worst of `mix` over eight placements of the mixer's buffers against the game's clock, since
// which requests share a buffer, and so start together, depends on where the buffers fall.
Mix worstMix(const std::vector<Start>& starts, const std::vector<int64_t>& stops = {}) {
    Mix worst;
    for (int phase = 0; phase < kBufferFrames; phase += kBufferFrames / 8) {
        const Mix m = mix(starts, stops, phase);
        worst.clipped = std::max(worst.clipped, m.clipped);
        worst.peak = std::max(worst.peak, m.peak);
    }
    return worst;
}

// Shots of level 1 by a new player, each played through the game on the virtual clock from the
// title screen, with a tap to go on once the shot is over: the sounds of a whole shot, from the
// slingshot's stretch to the result screen's fanfare or the next round.
struct Shot {
    const char* what;
    const char* drag;  // the input script line of the shot
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.what; }

class ShotsOfLevelOne : public ::testing::TestWithParam<Shot> {};

TEST_P(ShotsOfLevelOne, MixWithoutASampleAtFullScale) {
    shell_test::Game g;
    g.app->start();
    const auto parsed = eng::parseScript(std::string("at 3000 tap 512 410\n"  // Play
                                                     "at 3800 tap 62 174\n") +  // the egg of level 1
                                         GetParam().drag + "\nat 12800 tap 600 300\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    eng::ScriptPlayer player(parsed.events);
    while (g.rt->now() < 17000) {
        player.feed(*g.rt, static_cast<int64_t>(g.rt->framesRun() * 1000 / 60));
        g.rt->runFrame();
    }
    // The music is left out: it stops before the level, and the title's moments over it are below.
    std::vector<Start> starts;
    for (const eng::PlayRecord& p : g.rt->audio().plays())
        if (!p.stream) starts.push_back({p.file, p.atMs, p.channel});
    ASSERT_TRUE(std::any_of(starts.begin(), starts.end(), [](const Start& s) { return s.file == "impact.ogg"; }))
        << "the shot hit nothing";
    const Mix m = worstMix(starts, g.rt->audio().stopAllTimes());
    EXPECT_EQ(m.clipped, 0) << "samples at full scale; the sum peaks at " << m.peak << " of " << kFullScale;
}

INSTANTIATE_TEST_SUITE_P(
    SoundHeadroom, ShotsOfLevelOne,
    ::testing::Values(Shot{"the winning shot", "at 9000 drag 210 518 150 500 300"},
                      Shot{"a low shot into the planks", "at 9000 drag 210 518 130 480 300"},
                      Shot{"a long pull", "at 9000 drag 210 518 80 500 300"},
                      Shot{"a high shot", "at 9000 drag 210 518 170 450 300"}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

// The busiest moments the game's rules allow, each as the sounds that start within a few frames of
// one another (ms from the first) and the music, if any, that may be anywhere under them.
struct Moment {
    const char* what;
    std::vector<Start> sounds;
    const char* music = nullptr;
};

TEST(SoundHeadroom, TheBusiestMomentsOfPlayStayBelowFullScale) {
    const Moment moments[] = {
        {"in one physics step the ghost strikes two pieces, both break and a monster goes, while the "
         "stretch and the launch still ring",
         {{"stretch.ogg", 0, {}},
          {"wee.ogg", 200, {}},
          {"blastoff.wav", 200, {}},
          {"impact.ogg", 450, {}},
          {"impact.ogg", 450, {}},
          {"Explosion1.ogg", 450, {}},
          {"Explosion1.ogg", 450, {}},
          {"monsterpoof.ogg", 450, {}}}},
        {"the ghost vanishes as two pieces break and a monster goes",
         {{"ghostpoof.ogg", 0, 1},
          {"Explosion1.ogg", 0, {}},
          {"Explosion1.ogg", 0, {}},
          {"monsterpoof.ogg", 0, {}}}},
        {"the win fanfare over the last two breaks",
         {{"Explosion1.ogg", 0, {}},
          {"Explosion1.ogg", 0, {}},
          {"special2Appear.ogg", 0, {}},
          {"TimeToScore.ogg", 0, {}}}},
        {"a high score's fanfare, called again at 1.5 s and 2.5 s, with a button tapped at once",
         {{"special2Appear.ogg", 0, {}},
          {"TimeToScore.ogg", 0, {}},
          {"tapsound.ogg", 0, 1},
          {"special2Appear.ogg", 1500, {}},
          {"special2Appear.ogg", 2500, {}}}},
        {"the lose sound over the last two breaks",
         {{"Explosion1.ogg", 0, {}}, {"Explosion1.ogg", 0, {}}, {"youlose.ogg", 0, 1}}},
        {"the title's jingle over the music", {{"start.ogg", 0, 1}}, "rainsound.ogg"},
        {"a tap over the music", {{"tapsound.ogg", 0, 1}}, "rainsound.ogg"},
    };
    for (const Moment& moment : moments) {
        const int music = moment.music ? peakOf(moment.music) : 0;
        EXPECT_LT(worstMix(moment.sounds).peak + music, kFullScale) << moment.what;
    }
}

}  // namespace
