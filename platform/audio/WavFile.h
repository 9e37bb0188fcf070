// WavFile: reads the game's sound files. RIFF WAVE with 16-bit PCM or 32-bit float
// samples, mono or stereo (stereo is mixed down to mono); other encodings, and files
// whose chunks do not fit inside them, are refused with a reason.
#pragma once

#include <string>
#include <vector>

namespace gw {

struct WavSound {
    int sampleRate = 0;          // samples per second
    std::vector<float> samples;  // mono, -1..1
};

/// The sound in `bytes`; false with `error` set when they are not a sound we read.
bool DecodeWav(const std::vector<unsigned char>& bytes, WavSound& out, std::string& error);
/// The sound in the file at `path`; false with `error` set when it cannot be read.
bool ReadWavFile(const std::string& path, WavSound& out, std::string& error);

}  // namespace gw
