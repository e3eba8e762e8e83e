/*
 * Drives the audio layer through loads, plays, stops and volume changes, and checks what it
 * records against what was asked. The fixture writes two silent WAVs into a folder of its own,
 * builds the audio object on that folder and feeds it a clock the tests set by hand, so recorded
 * times are exact. The returned channel is where the two modes differ: 0 without a device, a real
 * channel with one. Loading comes before playing, since play takes the id a load returned, and the
 * console collects the warnings about files that did not load.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/audio.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The header of a mono 16-bit WAV whose samples are the `bytes` bytes that follow it.
void writeWavHeader(std::ofstream& out, uint32_t bytes) {
    // The fields below add up to 44 bytes, a sum the oversized-file case relies on.
    const uint32_t rate = 22050;
    // Copies the value as it lies in memory, so the header is right on a little-endian machine,
    // the byte order RIFF uses.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the samples: 2240 for
    // 2204 bytes of sound.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
}

// A short WAV of silence; SDL_mixer loads WAV both as a sound and as a stream.
void writeWav(const fs::path& p, int milliseconds) {
    // Dividing before doubling keeps whole 2-byte samples: 50 ms gives 1102 samples, 2204 bytes.
    // The product fits 32 bits up to 194783 ms.
    const uint32_t bytes = 22050 * static_cast<uint32_t>(milliseconds) / 1000 * 2;
    std::ofstream out(p, std::ios::binary);
    writeWavHeader(out, bytes);
    out << std::string(bytes, '\0');
}

// Runs every case silent and, when a device opens (the dummy driver under ctest), with the mixer:
// the record must be the same either way.
class AudioTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test programs running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("bvt-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeWav(dir / "tapsound.wav", 50);
        writeWav(dir / "rainsound.wav", 2000);
        audio.emplace(dir, console, GetParam());
        audio->setClock([this] { return clock; });
        // A skip here leaves out the test body, but TearDown still runs and removes the folder.
        if (GetParam() && !audio->hasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    void TearDown() override {
        // Goes first, while the folder and the clock its callback reads still exist.
        audio.reset();
        fs::remove_all(dir);
    }
    bool device() const { return audio->hasDevice(); }

    fs::path dir;
    // Declared before the audio object, which writes its warnings here, so that it outlives it.
    Console console{false};
    std::optional<Audio> audio;
    int64_t clock = 0;
};

struct PlayCase {
    const char* file;
    bool stream;
    // Braces fill channel, loops and fade-in time in that order; nullopt asks for no particular
    // channel.
    PlayOptions options;
    int channelWithDevice;  // what play returns with a mixer; -1: any channel but the reserved one
};

TEST_P(AudioTest, PlaysAreRecordedAsAsked) {
    const PlayCase cases[] = {
        {"rainsound.wav", true, {1, -1, 5000}, 1},   // the background stream, on channel 1
        {"tapsound.wav", false, {1, 0, 0}, 1},       // a tap on channel 1 while the stream plays
        {"tapsound.wav", false, {std::nullopt, 2, 0}, -1},
        {"tapsound.wav", false, {7, -1, 250}, 7},
        {"rainsound.wav", true, {std::nullopt, 0, 0}, 1},  // restarts the stream
    };
    std::vector<PlayRecord> expected;
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Gives each play its own time, 100 to 500, so a record stamped with another play's time
        // shows up.
        clock += 100;
        const SoundId id = c.stream ? audio->loadStream(c.file) : audio->loadSound(c.file);
        const int channel = audio->play(id, c.options);
        if (!device()) EXPECT_EQ(channel, 0);
        else if (c.channelWithDevice > 0) EXPECT_EQ(channel, c.channelWithDevice);
        else EXPECT_TRUE(channel >= 2 && channel <= Audio::kChannels) << channel;
        // Expects the channel as asked, nullopt included, not the one play returned; that is what
        // makes the record equal in both modes.
        expected.push_back({c.file, c.options.channel, c.options.loops, c.options.fadeInMs, c.stream, clock});
    }
    // Must hold before the loop, which indexes the record by the expected count.
    ASSERT_EQ(audio->plays().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const PlayRecord& r = audio->plays()[i];
        EXPECT_EQ(r.file, expected[i].file);
        EXPECT_EQ(r.channel, expected[i].channel);
        EXPECT_EQ(r.loops, expected[i].loops);
        EXPECT_EQ(r.fadeInMs, expected[i].fadeInMs);
        EXPECT_EQ(r.stream, expected[i].stream);
        EXPECT_EQ(r.atMs, expected[i].atMs);
    }
    EXPECT_TRUE(audio->isPlayingStream());
    EXPECT_TRUE(console.lines().empty());
}

TEST_P(AudioTest, EachFileLoadsOnceAndMissingFilesPlaySilently) {
    const SoundId tap = audio->loadSound("tapsound.wav");
    EXPECT_EQ(audio->loadSound("tapsound.wav"), tap);
    const SoundId tapStream = audio->loadStream("tapsound.wav");  // another kind, another load
    EXPECT_NE(tapStream, tap);
    EXPECT_EQ(audio->loadStream("tapsound.wav"), tapStream);

    const SoundId missing = audio->loadSound("nothere.ogg");
    EXPECT_TRUE(missing.valid());
    EXPECT_EQ(audio->loadSound("nothere.ogg"), missing);
    // Two loads of the missing name, one warning: the failure is remembered like a success.
    EXPECT_EQ(console.count("WARNING: cannot load sound\tnothere.ogg"), 1u);

    // Repeated loads add no entry, so the order is sound, stream, missing file.
    ASSERT_EQ(audio->loads().size(), 3u);
    EXPECT_TRUE(audio->loads()[0].found);
    EXPECT_FALSE(audio->loads()[2].found);

    // Returns 0 even with a mixer, yet the play is recorded, unlike the unknown ids below.
    EXPECT_EQ(audio->play(missing, {2, 0, 0}), 0);
    ASSERT_EQ(audio->plays().size(), 1u);
    EXPECT_EQ(audio->plays()[0].file, "nothere.ogg");

    EXPECT_EQ(audio->play(SoundId{}), 0);        // names nothing
    EXPECT_EQ(audio->play(SoundId{99}), 0);
    EXPECT_EQ(audio->plays().size(), 1u);
}

// Stops the test program if a step hangs, as the mixer's own open of a FIFO would (it waits for a
// writer that never comes).
class HangGuard {
public:
    // The alarm's signal ends the whole process by default. A process has a single alarm, so
    // guards must not overlap.
    explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

TEST_P(AudioTest, OnlyRegularFilesOfASaneSizeAreOpened) {
    const struct {
        const char* file;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"fifo.ogg", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link-to-fifo.ogg", [this](const fs::path& p) { fs::create_symlink(dir / "fifo.ogg", p); }},
        {"folder.ogg", [](const fs::path& p) { fs::create_directory(p); }},
        // A whole WAV of silence one byte past the limit (sparse: nothing is written).
        {"huge.wav", [](const fs::path& p) {
             {
                 // The inner scope closes the stream, so the header is on disk before the file is
                 // resized.
                 std::ofstream out(p, std::ios::binary);
                 // Sample bytes plus the 44 of the header make the limit plus one, so the header
                 // agrees with the file's length and size alone is at fault.
                 writeWavHeader(out, static_cast<uint32_t>(maxSoundFileBytes + 1 - 44));
             }
             fs::resize_file(p, maxSoundFileBytes + 1);
         }},
    };
    for (const auto& c : cases) c.make(dir / c.file);
    const HangGuard guard(30);
    for (const auto& c : cases) {
        for (const bool stream : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (stream ? " as a stream" : " as a sound"));
            // Lets the count of 1 below hold for each kind of load separately.
            console.clear();
            const SoundId id = stream ? audio->loadStream(c.file) : audio->loadSound(c.file);
            EXPECT_TRUE(id.valid());
            EXPECT_FALSE(audio->loads().back().found);
            EXPECT_EQ(console.count(std::string("WARNING: cannot load sound\t") + c.file), 1u);
            EXPECT_EQ(audio->play(id, {2, 0, 0}), 0);
        }
    }
}

// Channel allocation only exists with a mixer.
class MixerTest : public AudioTest {};

TEST_P(MixerTest, AnyFreeChannelNeverTakesChannelOne) {
    const SoundId rain = audio->loadSound("rainsound.wav");
    std::set<int> taken;
    // Endless loops keep each channel busy, so every play has to find another one; distinct
    // results above 1 fill the set.
    for (int i = 0; i < Audio::kChannels - 1; ++i) taken.insert(audio->play(rain, {std::nullopt, -1, 0}));
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(Audio::kChannels - 1));
    EXPECT_EQ(taken.count(0), 0u);
    EXPECT_EQ(taken.count(1), 0u);
    EXPECT_EQ(audio->play(rain, {}), 0);  // every free channel busy
    EXPECT_EQ(audio->play(rain, {1, 0, 0}), 1);
    EXPECT_EQ(audio->play(rain, {5, 0, 0}), 5);  // busy: what it played stops
    EXPECT_EQ(audio->play(rain, {0, 0, 0}), 0);
    EXPECT_EQ(audio->play(rain, {17, 0, 0}), 0);
}

TEST_P(AudioTest, StopAllIsRecordedAndEndsTheStream) {
    audio->play(audio->loadSound("tapsound.wav"));
    EXPECT_FALSE(audio->isPlayingStream());
    audio->play(audio->loadStream("rainsound.wav"), {1, -1, 5000});
    EXPECT_TRUE(audio->isPlayingStream());
    clock = 1234;
    audio->stopAll();
    EXPECT_FALSE(audio->isPlayingStream());
    clock = 2000;
    // Nothing is playing by now, but the call is still counted and stamped.
    audio->stopAll();
    EXPECT_EQ(audio->stopAllCount(), 2u);
    EXPECT_EQ(audio->stopAllTimes(), (std::vector<int64_t>{1234, 2000}));

    audio->clearRecord();
    EXPECT_TRUE(audio->plays().empty());
    EXPECT_EQ(audio->stopAllCount(), 0u);
}

TEST_P(AudioTest, MasterVolumeIsClampedToZeroToOne) {
    struct {
        double asked, applied;
    } const cases[] = {{0.5, 0.5}, {1, 1}, {0, 0}, {-0.25, 0}, {3, 1},
                       {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 1}};
    // Full volume is the starting value, before a change is recorded.
    EXPECT_EQ(audio->masterVolume(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        audio->setMasterVolume(c.asked);
        EXPECT_EQ(audio->masterVolume(), c.applied);
        // The record holds the clamped value: asking for 3 gives 1, and NaN, which fits no range,
        // gives 0.
        EXPECT_EQ(audio->volumeChanges().back().applied, c.applied);
    }
    EXPECT_EQ(audio->volumeChanges().size(), std::size(cases));
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithMixer" : "Silent"; });
// The derived suite needs its own instantiation, and true alone, since without a mixer play
// returns 0 and the set would hold one value.
INSTANTIATE_TEST_SUITE_P(Audio, MixerTest, ::testing::Values(true));

}  // namespace
}  // namespace eng
