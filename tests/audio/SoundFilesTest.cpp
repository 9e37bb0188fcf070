// The game's sound files: they decode, and every one is a usable sound (loud enough,
// not clipped, centred on zero, and the loops go round without a click).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/scene/Assets.h"

namespace gw::test {
namespace {

// A RIFF WAVE file's bytes: the given format fields and the sample bytes.
std::vector<unsigned char> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                               const std::vector<unsigned char>& data, uint32_t claimedDataSize = 0) {
    // A claimedDataSize of 0 writes the true size; another value goes into the header as it is,
    // which lets a test promise more data than follows.
    std::vector<unsigned char> b;
    // RIFF numbers are little-endian: the lowest byte goes first, whatever the machine's own
    // order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xff); b.push_back(static_cast<unsigned char>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i])); };
    tag("RIFF");
    // The size of what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36, plus the samples.
    u32(static_cast<uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second: 22050 Hz in 16-bit stereo gives 22050 * 2 * 16 / 8 = 88200. The next field
    // is the size of one frame, here 4 bytes.
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(claimedDataSize ? claimedDataSize : static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFileTest, DecodesPcmAndFloatMixesStereoDownAndRefusesWhatItCannotRead) {
    WavSound sound;
    std::string error;
    // Stereo 16-bit: left 0.5, right -0.25, then full scale negative on both.
    ASSERT_TRUE(DecodeWav(Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xE0, 0x00, 0x80, 0x00, 0x80}), sound, error)) << error;
    EXPECT_EQ(sound.sampleRate, 22050);
    ASSERT_EQ(sound.samples.size(), 2u);
    // 0x4000 is 16384 / 32768 = 0.5 and 0xE000 is -0.25; their mean is 0.125. The second frame has
    // 0x8000 on both sides, exactly -1.
    EXPECT_FLOAT_EQ(sound.samples[0], 0.125f);
    EXPECT_FLOAT_EQ(sound.samples[1], -1.0f);

    // One value in range, one above full scale and one that is not a number. The comparison below
    // can pass only if the NaN was replaced, as a NaN is not equal even to itself.
    float values[] = {0.25f, 7.0f, NAN};
    std::vector<unsigned char> raw(sizeof values);
    std::memcpy(raw.data(), values, sizeof values);
    // Format 3 is 32-bit IEEE float, format 1 is PCM.
    ASSERT_TRUE(DecodeWav(Wav(3, 1, 44100, 32, raw), sound, error)) << error;
    EXPECT_EQ(sound.samples, (std::vector<float>{0.25f, 1.0f, 0.0f})) << "clamped, and no NaN gets through";

    std::vector<unsigned char> formatOnly = Wav(1, 1, 44100, 16, {});
    // Keeps the 12 bytes of RIFF header and the 24 of the format chunk, and cuts off the data
    // chunk's header.
    formatOnly.resize(36);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* error;
    };
    const Case bad[] = {
        {"not a wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
        {"8-bit", Wav(1, 1, 44100, 8, {1, 2}), "only 16-bit PCM"},
        {"six channels", Wav(1, 6, 44100, 16, std::vector<unsigned char>(12)), "only mono or stereo"},
        {"data past the end", Wav(1, 1, 44100, 16, {0, 0}, 1000000), "runs past the end"},
        {"no data", formatOnly, "no format or no data"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        // Cleared so that the last case's message cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(DecodeWav(c.bytes, sound, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The asset root is shared by the whole process, so it is set before each test and again after it.
class SoundFilesTest : public ::testing::Test {
protected:
    SoundFilesTest() { Assets::SetRoot(GW_SOURCE_DIR); }
    ~SoundFilesTest() override { Assets::SetRoot(""); }
};

TEST_F(SoundFilesTest, ClipsNamedByFileLoadAndResampleToTheirLength) {
    auto horn = AudioClip::Find("horn-short.wav");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->wave, AudioClip::Wave::Recorded);
    EXPECT_NEAR(horn->length(), 0.6, 1e-3);
    // At its own rate a recording comes back sample for sample, so exact equality holds; another
    // rate changes the number of samples to length times rate, about 28800 at 48000 Hz.
    EXPECT_EQ(horn->Render(horn->sampleRate), horn->samples);
    EXPECT_EQ(horn->Render(48000).size(), static_cast<size_t>(std::llround(horn->length() * 48000)));

    // The two failures that follow log errors on purpose; they are still captured, but not echoed.
    Log::SetEcho(false);
    EXPECT_EQ(AudioClip::Find("no-such-sound.wav"), nullptr);
    EXPECT_TRUE(Log::ContainsError("no-such-sound.wav] could not be read"));
    // The path leads back to the very file that loaded above, so the refusal is about the form of
    // the name and not about a missing file.
    EXPECT_EQ(AudioClip::Find("../Sounds/horn-short.wav"), nullptr);
    EXPECT_TRUE(Log::ContainsError("not a file name inside the sound folder"));
    Log::SetEcho(true);
}

// Each file: peak between -20 dB and just under full scale, the mean within 1% of
// zero, and for a loop the step from its last sample to its first no bigger than the
// steps inside it (99.9th percentile), so the seam does not click.
TEST_F(SoundFilesTest, EverySoundIsLevelCentredAndEveryLoopIsSeamless) {
    const std::filesystem::path folder = std::filesystem::path(GW_SOURCE_DIR) / "Resources" / "Sounds";
    int loops = 0, files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(name);
        ++files;
        auto clip = AudioClip::Find(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->samples;
        // Comes before the statistics, which divide by the size and use the first and last sample.
        ASSERT_GT(s.size(), 100u);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 0.99f);
        const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
        // Measured against the file's own peak: with a peak of 0.5 the mean may be off by 0.005.
        EXPECT_LT(std::abs(mean), 0.01 * peak);
        // The file's name alone decides whether it is checked as a loop.
        if (name.find("-loop") == std::string::npos) continue;
        ++loops;
        std::vector<float> steps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
        // Puts the 99.9th percentile in its place without sorting the rest: of 44099 steps it is
        // the one at index 44054. A single click inside the file therefore does not raise the
        // limit for the seam.
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        // The floor of 0.005 keeps a very smooth loop from failing over a step that is tiny in
        // itself.
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(usual, 0.005f));
    }
    // An empty folder would pass the loop above without checking anything.
    EXPECT_GE(files, 10) << "the synthesised sounds are in " << folder;
    EXPECT_GE(loops, 4);
}

}  // namespace
}  // namespace gw::test
