// PitchEffect: plays a clip faster or slower than recorded (pitch and speed together, as
// a tape does), for the mixer's channels. The mixer hands each channel's next stretch of
// samples to the effect before mixing; the effect writes the clip's own samples there,
// read from its own position at `pitch` frames per frame with linear interpolation.
//
// Until the pitch first leaves 1 the channel's samples go through untouched (the effect
// only keeps count), so an unpitched voice sounds exactly as before. A voice that does
// not loop goes silent at the clip's end and says so (`over`); the owner then halts it.
//
// The pitch is written by the game's thread and read by the audio thread, hence atomic;
// everything else belongs to the audio thread once the effect is registered.
#pragma once

#include <atomic>
#include <cstdint>

namespace gw {

enum class SampleFormat { Int16, Float32 };

struct PitchVoice {
    const void* clip = nullptr;  // the whole clip in the device's format, interleaved
    uint32_t frames = 0;         // frames in `clip`
    int channels = 2;
    SampleFormat format = SampleFormat::Int16;
    bool loop = false;
    double position = 0;         // frames into the clip
    bool resampling = false;     // the pitch has left 1 once: from then on we write every sample
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> over{false};  // a one-shot ran past its end

    /// Fills `stream` (`bytes` long, the channel's samples for this stretch) and moves on.
    void Process(void* stream, int bytes);
};

}  // namespace gw
