/*
 * Turns mono float samples into files on disk, through libvorbis and libogg or as a WAV image laid
 * out byte by byte. The Vorbis path goes from analysis buffer to block, packet, Ogg page and file,
 * with one VorbisEncoder holding the state for a single file. Its order is fixed: three header
 * packets, the audio in chunks, then a zero-length write that ends the stream. The WAV path builds
 * the whole file in memory and writes it in one call.
 */
#include "tools/asset_maker/audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace asset_maker {

namespace {

// The encoder's state, released in reverse order of creation.
struct VorbisEncoder {
    vorbis_info info;
    vorbis_comment comment;
    // The dsp state keeps a pointer to `info`, and the block a pointer to `dsp`, so the struct
    // must stay where it was built; copying is deleted for that reason.
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool ready = false;

    explicit VorbisEncoder(int rate) {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        // One channel at quality 0.2. A rate the encoder rejects leaves `ready` false, and the
        // members below stay uninitialised.
        if (vorbis_encode_init_vbr(&info, 1, rate, 0.2f) != 0) return;
        vorbis_comment_add_tag(&comment, "ENCODER", "asset_maker");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 0x42565400);
        ready = true;
    }
    ~VorbisEncoder() {
        // When setup stopped early, only the comment and info were initialised, so only those two
        // may be cleared.
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

// An Ogg page points into buffers owned by its stream, so it has to be written before the next
// call on that stream.
void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves every finished block of the encoder into pages on `out`.
void drain(VorbisEncoder& e, std::ofstream& out) {
    ogg_packet packet;
    ogg_page page;
    // Returns 1 while enough samples are buffered for another block; 0 means more input is needed,
    // not that something failed.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) != 0) writePage(out, page);
        }
    }
}

// Lowest byte first, whatever the host's byte order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00
// 00.
void putLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool writeOggVorbis(const std::filesystem::path& path, std::span<const float> samples, int rate) {
    VorbisEncoder e(rate);
    std::ofstream out(path, std::ios::binary);
    if (!e.ready || !out) return false;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) writePage(out, page);  // audio starts on a new page
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        // The last chunk may be short: 10000 samples go in as 4096, 4096 and 1808.
        const std::size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain(e, out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // marks the end of the stream
    drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) != 0) writePage(out, page);
    return static_cast<bool>(out);
}

bool writeWav(const std::filesystem::path& path, std::span<const float> samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    auto tag = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field themselves, so it is the 44 header bytes
    // minus 8, plus the data.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLittleEndian(bytes, 16, 4);  // format chunk size
    putLittleEndian(bytes, 1, 2);   // PCM
    putLittleEndian(bytes, 1, 2);   // mono
    putLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
    putLittleEndian(bytes, 2, 2);                                     // bytes per frame
    putLittleEndian(bytes, 16, 2);                                    // bits per sample
    tag("data");
    putLittleEndian(bytes, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes first so the scaled value fits 16 bits: 1.0 gives 32767, -1.0 gives
        // -32767, and 2.5 is held at 32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        putLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace asset_maker
