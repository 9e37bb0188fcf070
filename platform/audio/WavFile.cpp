/*
 * Turns the bytes of a RIFF WAVE file into mono float samples. ReadWavFile loads the whole file
 * and hands it to DecodeWav, which first walks the chunks to find the format and the data, then
 * checks the encoding, and only then converts. The output is left untouched until those checks
 * pass, so a failed call keeps what it held.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gw {
namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr int kMaxRate = 192000;

// Built byte by byte because the file is little-endian and the pointer may be unaligned.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool DecodeWav(const std::vector<unsigned char>& bytes, WavSound& out, std::string& error) {
    const size_t size = bytes.size();
    const unsigned char* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t chunk = U32(b + at + 4);
        // The loop condition ensures at + 8 <= size, so the subtraction cannot wrap below zero.
        if (chunk > size - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const unsigned char* body = b + at + 8;
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (chunk < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            // The extensible form keeps the actual encoding in the first two bytes of its
            // sub-format, at offset 24. A shorter chunk leaves the format as it is, and it is
            // refused below.
            if (format == kExtensible && chunk >= 26) format = U16(body + 24);
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            data = body;
            dataSize = chunk;
        }
        // A 5-byte chunk moves on by 14.
        at += 8 + chunk + (chunk & 1);  // chunks are padded to an even size
    }
    if (!format || !data) {
        error = "no format or no data chunk";
        return false;
    }
    if (!((format == kPcm && bits == 16) || (format == kFloat && bits == 32))) {
        error = "only 16-bit PCM and 32-bit float samples are read";
        return false;
    }
    if (channels < 1 || channels > 2 || rate < 1000 || rate > kMaxRate) {
        error = "only mono or stereo at 1,000 to 192,000 samples per second are read";
        return false;
    }
    // The checks above leave 2, 4 or 8 bytes here, never zero. A partial last frame is dropped: 10
    // bytes of 16-bit stereo give 2 frames.
    const size_t frameBytes = size_t(bits / 8) * channels;
    const size_t frames = dataSize / frameBytes;
    out.sampleRate = static_cast<int>(rate);
    out.samples.assign(frames, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            const unsigned char* s = data + i * frameBytes + c * (bits / 8);
            if (format == kPcm) {
                sum += static_cast<int16_t>(U16(s)) / 32768.0f;
            } else {
                const uint32_t raw = U32(s);
                float v;
                std::memcpy(&v, &raw, sizeof v);
                sum += v;
            }
        }
        const float v = sum / channels;
        // The finite test is needed because clamp lets a NaN through.
        out.samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return true;
}

bool ReadWavFile(const std::string& path, WavSound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, out, error);
}

}  // namespace gw
