// The generated assets folder holds every image and sound the game loads, each a complete file of
// the right kind: PNGs walked chunk by chunk with their checksums, Ogg Vorbis walked page by page,
// WAV by its chunks. Decoding pixels or audio is left to the game's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Asset names in the tables and in the game's sources are paths relative to this folder, so
// "image/c2.png" means a subfolder of it.
const fs::path kAssets = BVT_ASSETS_DIR;
const fs::path kSource = BVT_SOURCE_DIR;

// A file that cannot be opened gives an empty vector rather than an error. All three readers turn
// empty input into nothing, so callers may pass the result straight on and test only the reader's
// answer.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Does no bounds check: the caller must know that four bytes exist from `at`. The bytes 00 00 00
// 0D give 13.
std::uint32_t bigEndian(const Bytes& b, std::size_t at) {
    // Each shifted byte is widened to unsigned first; left as a promoted int, a top byte of 0x80
    // or more would be shifted into the sign bit.
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           b[at + 3];
}

// Takes `size` bytes, at most 8, and leaves the bounds to the caller. It starts from the last
// byte, the most significant: 44 AC 00 00 becomes 0x0000AC44, which is 44100.
std::uint64_t littleEndian(const Bytes& b, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
    return value;
}

// The checksum PNG chunks carry (CRC-32, reflected, polynomial 0xEDB88320).
std::uint32_t crc32(const Bytes& b, std::size_t from, std::size_t count) {
    // Starting from all ones makes leading zero bytes count; from zero they would leave the
    // checksum unchanged.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < from + count; ++i) {
        crc ^= b[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct PngInfo {
    std::uint32_t width, height;
};

// The size in the header of a complete PNG: signature, IHDR first, image data, IEND exactly at the
// end of the file and every chunk's checksum right. Anything else gives nothing.
std::optional<PngInfo> readPng(const Bytes& b) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test has to come first, because std::equal reads eight bytes from `b` whatever its
    // length.
    if (b.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
        return std::nullopt;
    std::optional<PngInfo> info;
    bool sawData = false;
    // A chunk takes 12 bytes besides its data: four each for length, type and checksum. The first
    // one follows the 8-byte signature.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::size_t length = bigEndian(b, at);
        // The size test guards the reads after it. The checksum covers the type and the data but
        // not the length field, hence the start at `at + 4` and the count of `length + 4`. For an
        // IHDR at 8 with 13 data bytes, bytes 12 to 28 are summed, the checksum is read at 29 and
        // the next chunk begins at 33.
        if (at + 12 + length > b.size() || crc32(b, at + 4, length + 4) != bigEndian(b, at + 8 + length))
            return std::nullopt;
        const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               b.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // `at` only grows, so this branch runs for the first chunk alone. Passing it sets `info`,
        // which the IEND test below relies on when it dereferences it.
        if (at == 8) {
            if (type != "IHDR" || length != 13) return std::nullopt;
            info = PngInfo{bigEndian(b, at + 8), bigEndian(b, at + 12)};
        }
        sawData = sawData || type == "IDAT";
        at += 12 + length;
        // IEND settles the result either way: bytes after it, no IDAT before it or a zero
        // dimension all give nothing.
        if (type == "IEND")
            return at == b.size() && sawData && info->width > 0 && info->height > 0 ? info : std::nullopt;
    }
    // Reached when the bytes run out before an IEND chunk was seen.
    return std::nullopt;
}

struct SoundInfo {
    int channels;
    std::uint32_t rate;
    double seconds;
};

// The format of a complete Ogg Vorbis stream: pages back to back up to the end of the file, one
// serial number, sequence numbers counting up, a Vorbis identification header first and the
// end-of-stream flag on the last page, whose position gives the length.
std::optional<SoundInfo> readOgg(const Bytes& b) {
    std::optional<SoundInfo> info;
    // The first page's own sequence number is not compared. The count starts at 0 and is raised
    // before each comparison, so the second page must carry 1, the third 2.
    std::uint64_t serial = 0, sequence = 0, lastPosition = 0;
    bool ended = false;
    for (std::size_t at = 0; at < b.size();) {
        // `ended` is still set from the previous page here, so anything following the
        // end-of-stream page is refused. 27 bytes is the fixed part of a page header, which must
        // be present before its fields are read.
        if (ended || at + 27 > b.size() ||
            std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + 4)) != "OggS")
            return std::nullopt;
        // Byte 26 counts the entries of the segment table that follows the fixed header. Each
        // entry is one byte, and their sum is the size of the page body: entries 255, 255 and 10
        // make 520 bytes.
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) return std::nullopt;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
        const std::size_t start = at + 27 + segments;
        if (start + body > b.size()) return std::nullopt;
        if (at == 0) {
            static constexpr unsigned char kVorbisId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
            // Requiring 30 bytes, the length of a Vorbis identification header, also covers the
            // reads of the channel count at offset 11 and the rate at 12 to 15.
            if (body < 30 || !std::equal(std::begin(kVorbisId), std::end(kVorbisId),
                                         b.begin() + static_cast<std::ptrdiff_t>(start)))
                return std::nullopt;
            serial = littleEndian(b, at + 14, 4);
            info = SoundInfo{b[start + 11], static_cast<std::uint32_t>(littleEndian(b, start + 12, 4)), 0};
        } else if (littleEndian(b, at + 14, 4) != serial || littleEndian(b, at + 18, 4) != ++sequence) {
            return std::nullopt;
        }
        ended = (b[at + 5] & 0x04) != 0;
        // For Vorbis the page position counts samples per channel from the start of the stream, so
        // the value kept from the last page, divided by the rate, is the duration: 88200 at 44100
        // Hz is 2 seconds.
        lastPosition = littleEndian(b, at + 6, 8);
        at = start + body;
    }
    // Empty input never enters the loop and ends here with no `info`. A zero rate is refused
    // before it becomes a divisor.
    if (!info || !ended || info->rate == 0) return std::nullopt;
    info->seconds = static_cast<double>(lastPosition) / info->rate;
    return info;
}

// The format of a complete 16-bit PCM WAV file whose RIFF size matches the file.
std::optional<SoundInfo> readWav(const Bytes& b) {
    // Checks no bounds itself; each call comes after a test that enough bytes remain.
    auto tagAt = [&](std::size_t at) {
        return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                           b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    // The RIFF size leaves out the tag and the size field itself, so a 1000-byte file must state
    // 992. Testing for 12 bytes first also keeps the unsigned `size() - 8` from wrapping.
    if (b.size() < 12 || tagAt(0) != "RIFF" || tagAt(8) != "WAVE" || littleEndian(b, 4, 4) != b.size() - 8)
        return std::nullopt;
    std::optional<SoundInfo> info;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t length = littleEndian(b, at + 4, 4);
        if (at + 8 + length > b.size()) return std::nullopt;
        if (tagAt(at) == "fmt ") {
            // Offsets count from the chunk's start, with 8 bytes of tag and length before the
            // data: format code at 8, where 1 means PCM, channels at 10, rate at 12, bits per
            // sample at 22.
            if (length < 16 || littleEndian(b, at + 8, 2) != 1 || littleEndian(b, at + 22, 2) != 16)
                return std::nullopt;
            info = SoundInfo{static_cast<int>(littleEndian(b, at + 10, 2)),
                             static_cast<std::uint32_t>(littleEndian(b, at + 12, 4)), 0};
        } else if (tagAt(at) == "data") {
            // "fmt " has to come before "data", since the length in seconds needs the channel
            // count and rate, both of them nonzero.
            if (!info || info->channels == 0 || info->rate == 0 || length == 0) return std::nullopt;
            // Two bytes per sample and channel: 88200 data bytes of mono at 44100 Hz last 1
            // second. The 2.0 makes the whole product floating point.
            info->seconds = static_cast<double>(length) / (2.0 * info->channels * info->rate);
            return info;
        }
        // RIFF chunks are padded to an even length that the length field does not include, so a
        // 5-byte chunk moves `at` by 14.
        at += 8 + length + (length % 2);
    }
    return std::nullopt;
}

// Whether `bytes` make a complete file of the kind the extension of `name` names.
bool parses(const fs::path& name, const Bytes& bytes) {
    // The comparison is case-sensitive, and an extension other than these three gives false.
    const fs::path ext = name.extension();
    if (ext == ".png") return readPng(bytes).has_value();
    if (ext == ".ogg") return readOgg(bytes).has_value();
    return ext == ".wav" && readWav(bytes).has_value();
}

::testing::AssertionResult isCompleteAsset(const fs::path& path) {
    // Tested apart from parsing so that the failure message tells an absent file from a damaged
    // one.
    if (!fs::is_regular_file(path)) return ::testing::AssertionFailure() << path << " is missing";
    if (!parses(path, readFile(path))) return ::testing::AssertionFailure() << path << " is damaged";
    return ::testing::AssertionSuccess();
}

// Every image the game shows, at the size it draws it.
struct ExpectedImage {
    const char* name;
    std::uint32_t width, height;
};

constexpr ExpectedImage kImages[] = {
    {"vertical-wood.png", 54, 190},
    {"horizontal-wood.png", 188, 64},
    {"vertical-stone.png", 94, 144},
    {"tombstone.png", 68, 96},
    {"ball.png", 64, 64},
    {"monster.png", 56, 70},
    {"monster2.png", 56, 70},
    {"ghost1-waiting.png", 106, 120},
    {"ghost1.png", 106, 120},
    {"ghost1-destroyed.png", 106, 120},
    // Drawn at their own size, which puts their tips at the bands' anchors.
    {"images/slingshot_strut_back.png", 60, 280},
    {"images/slingshot_strut_front.png", 60, 280},
    {"greenpoof.png", 80, 70},
    {"background1.png", 1524, 1068},
    {"background2.png", 1524, 1068},
    {"altbackground1.png", 1524, 1068},
    {"altbackground2.png", 1524, 1068},
    {"ground1.png", 1024, 188},
    {"ground2.png", 1024, 188},
    {"clouds-left.png", 1024, 768},
    {"clouds-right.png", 1024, 768},
    {"mainmenu.png", 1424, 768},
    {"mainmenublur.png", 1424, 768},
    {"loading.png", 1424, 768},
    {"brakel.png", 1024, 768},
    {"logo.png", 620, 202},
    {"brak.png", 270, 332},
    {"tovin.png", 270, 332},
    {"playbtn.png", 150, 150},
    {"playbtn-over.png", 96, 96},
    {"pausebtn.png", 44, 44},
    {"pausebtn-over.png", 120, 120},
    {"pausemenubtn.png", 44, 44},
    {"pausemenubtn-over.png", 120, 120},
    {"menubtn.png", 60, 60},
    {"menubtn-over.png", 60, 60},
    {"restartbtn.png", 60, 60},
    {"restartbtn-over.png", 60, 60},
    {"nextlevelbtn.png", 60, 60},
    {"nextlevelbtn-over.png", 60, 60},
    {"closebtn.png", 44, 44},
    {"closebtn-over.png", 44, 44},
    {"Ratebtn.png", 44, 44},
    {"Ratebtn-over.png", 44, 44},
    {"Quillobtn.png", 44, 44},
    {"Fennikbtn.png", 44, 44},
    {"facebookbtn.png", 302, 40},
    {"facebookbtn-over.png", 302, 40},
    {"level_egg_2.png", 70, 70},
    {"level_egg_3.png", 70, 70},
    {"level_egg_4.png", 70, 70},
    {"level_egg_locked.png", 70, 70},
    {"star_0.png", 53, 18},
    {"star_1.png", 53, 18},
    {"star_2.png", 53, 18},
    {"star_3.png", 53, 18},
    {"star.png", 134, 134},
    {"youwin.png", 970, 404},
    {"youlose.png", 970, 404},
    {"lifeicon.png", 50, 55},
    {"showhand.png", 150, 155},
    {"finger.png", 160, 480},
    {"image/c2.png", 10, 10},
    {"image/p2.png", 9, 6},
    {"image/s1.png", 14, 14},
    {"image/s2.png", 14, 14},
    {"image/s3.png", 14, 14},
};

// Every sound the game plays, with the range of lengths that fits its use.
struct ExpectedSound {
    const char* name;
    double minSeconds, maxSeconds;
};

// Both limits are inclusive.
constexpr ExpectedSound kSounds[] = {
    {"tapsound.ogg", 0.02, 0.5},   {"stretch.ogg", 0.2, 2},     {"wee.ogg", 0.2, 2},
    {"blastoff.wav", 0.3, 3},      {"impact.ogg", 0.05, 1},     {"ghostpoof.ogg", 0.1, 1.5},
    {"monsterpoof.ogg", 0.1, 1.5}, {"Explosion1.ogg", 0.5, 3},  {"newround.ogg", 0.3, 2},
    {"start.ogg", 0.3, 3},         {"TimeToScore.ogg", 0.5, 4}, {"special2Appear.ogg", 0.3, 4},
    {"youlose.ogg", 0.5, 4},       {"slide.ogg", 0.1, 1.5},     {"rainsound.ogg", 8, 15},
    {"sound1.ogg", 2, 15},
};

// File names the game builds at run time rather than spelling out.
constexpr const char* kComposedNames[] = {"level_egg_2.png", "level_egg_3.png", "level_egg_4.png",
                                          "star_0.png",      "star_1.png",      "star_2.png",
                                          "star_3.png"};

// Every string literal naming an image or sound in the game's sources.
std::set<std::string> namesInGameSources() {
    // The quotes on both sides mean the whole literal must be a file name: "star.png" matches, but
    // a literal with a space or other text after the extension does not. Group 1 is the name
    // without its quotes. The `re` delimiter is needed because the pattern itself contains `)"`,
    // which would end a plain raw string.
    static const std::regex literal(R"re("([A-Za-z0-9_/-]+\.(png|ogg|wav))")re");
    std::set<std::string> names;
    for (const char* folder : {"app", "scenes", "level", "classes"}) {
        // The directory iterator would throw on a folder that does not exist.
        if (!fs::is_directory(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const Bytes bytes = readFile(entry.path());
            const std::string text(bytes.begin(), bytes.end());
            // The matches point into `text`, which therefore has to be a named string that
            // outlives the loop.
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                names.insert((*m)[1]);
        }
    }
    return names;
}

TEST(AssetFiles, EveryNameInTheGameSourcesIsACompleteFile) {
    std::set<std::string> names = namesInGameSources();
    // The scan finds only whole names in quotes, so names put together at run time are added by
    // hand. A name already found is kept once, as this is a set.
    names.insert(std::begin(kComposedNames), std::end(kComposedNames));
    for (const std::string& name : names)
        EXPECT_TRUE(isCompleteAsset(kAssets / name)) << "named by the game: " << name;
}

TEST(AssetFiles, ImagesHaveTheSizeTheGameDrawsThemAt) {
    for (const ExpectedImage& image : kImages) {
        const auto png = readPng(readFile(kAssets / image.name));
        // ASSERT rather than EXPECT, because the lines below dereference `png`; a wrong size lets
        // the loop go on to the next image.
        ASSERT_TRUE(png.has_value()) << image.name << " is missing or damaged";
        EXPECT_EQ(png->width, image.width) << image.name;
        EXPECT_EQ(png->height, image.height) << image.name;
    }
}

TEST(AssetFiles, SoundsAreCompleteMonoStreamsOfFittingLength) {
    for (const ExpectedSound& sound : kSounds) {
        const Bytes bytes = readFile(kAssets / sound.name);
        const auto info = fs::path(sound.name).extension() == ".wav" ? readWav(bytes) : readOgg(bytes);
        ASSERT_TRUE(info.has_value()) << sound.name << " is missing or damaged";
        EXPECT_EQ(info->channels, 1) << sound.name;
        EXPECT_EQ(info->rate, 44100u) << sound.name;
        EXPECT_GE(info->seconds, sound.minSeconds) << sound.name;
        EXPECT_LE(info->seconds, sound.maxSeconds) << sound.name;
    }
}

// The checks above would pass anything if the readers accepted damaged files.
TEST(AssetFiles, ReadersRejectDamagedFiles) {
    // `apply` edits a copy in memory, never the asset itself. A plain function pointer is enough
    // because the lambdas capture nothing.
    struct Damage {
        const char* file;
        const char* what;
        void (*apply)(Bytes&);
    };
    // The fixed offsets follow from the layouts. With a single segment entry, the first Ogg page's
    // body begins at 28, so byte 29 is the 'v' of "vorbis". With "fmt " as the first WAV chunk, at
    // 12, its format code lies at 20, where 3 stands for floating point.
    const Damage cases[] = {
        {"ball.png", "cut short", [](Bytes& b) { b.resize(b.size() - 20); }},
        {"ball.png", "a flipped pixel byte", [](Bytes& b) { b[b.size() / 2] ^= 0x40; }},
        {"ball.png", "no signature", [](Bytes& b) { b[1] = 'X'; }},
        {"tapsound.ogg", "cut short", [](Bytes& b) { b.resize(b.size() - 20); }},
        {"tapsound.ogg", "no end-of-stream flag",
         [](Bytes& b) {
             static constexpr unsigned char kCapture[] = {'O', 'g', 'g', 'S'};
             // The last "OggS" in the file marks the header of the last page. Its byte 5 holds the
             // flags, and 0xfb clears just the 0x04 bit that readOgg looks for.
             const auto lastPage =
                 std::find_end(b.begin(), b.end(), std::begin(kCapture), std::end(kCapture));
             lastPage[5] &= 0xfb;
         }},
        {"tapsound.ogg", "no Vorbis header", [](Bytes& b) { b[29] = 'X'; }},
        {"blastoff.wav", "cut short", [](Bytes& b) { b.resize(b.size() - 20); }},
        {"blastoff.wav", "floating-point samples", [](Bytes& b) { b[20] = 3; }},
    };
    for (const Damage& damage : cases) {
        Bytes bytes = readFile(kAssets / damage.file);
        ASSERT_FALSE(bytes.empty()) << damage.file;
        // The untouched file must be accepted first; otherwise a reader that refuses everything
        // would pass the check below.
        ASSERT_TRUE(parses(damage.file, bytes)) << damage.file;
        damage.apply(bytes);
        EXPECT_FALSE(parses(damage.file, bytes)) << damage.file << " with " << damage.what;
    }
}

}  // namespace
