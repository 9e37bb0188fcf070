#include "platform/audio/PitchEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gw {
namespace {

float Read(const int16_t* s, size_t i) { return float(s[i]); }
float Read(const float* s, size_t i) { return s[i]; }
void Write(int16_t* d, size_t i, float v) { d[i] = int16_t(std::lround(std::clamp(v, -32768.0f, 32767.0f))); }
void Write(float* d, size_t i, float v) { d[i] = v; }

// Writes `count` frames from `v.clip` at `v.position` on, `pitch` clip frames per frame;
// the frames a one-shot has no more samples for are silence.
template <class T>
void Resample(PitchVoice& v, T* out, size_t count, double pitch) {
    const T* in = static_cast<const T*>(v.clip);
    const size_t ch = static_cast<size_t>(v.channels);
    const double length = v.frames;
    for (size_t f = 0; f < count; ++f) {
        if (v.position >= length) {
            if (!v.loop || length == 0) {
                std::memset(out + f * ch, 0, (count - f) * ch * sizeof(T));
                v.over.store(true, std::memory_order_relaxed);
                return;
            }
            v.position = std::fmod(v.position, length);
        }
        const size_t k = static_cast<size_t>(v.position);
        const float t = float(v.position - double(k));
        // The frame after the last is the first again for a loop, the last for a one-shot.
        const size_t next = k + 1 < v.frames ? k + 1 : (v.loop ? 0 : k);
        for (size_t c = 0; c < ch; ++c) {
            const float a = Read(in, k * ch + c), b = Read(in, next * ch + c);
            Write(out, f * ch + c, a + (b - a) * t);
        }
        v.position += pitch;
    }
}

}  // namespace

void PitchVoice::Process(void* stream, int bytes) {
    const size_t sampleBytes = format == SampleFormat::Int16 ? sizeof(int16_t) : sizeof(float);
    const size_t frameBytes = sampleBytes * static_cast<size_t>(channels);
    if (frameBytes == 0 || bytes <= 0 || !clip) return;
    const size_t count = static_cast<size_t>(bytes) / frameBytes;
    const float p = pitch.load(std::memory_order_relaxed);
    if (!resampling && p != 1.0f) resampling = true;
    if (!resampling) {
        // The channel plays the clip itself: only the end of a one-shot needs doing.
        const double end = frames;
        if (!loop && position + double(count) > end) {
            const size_t keep = position < end ? static_cast<size_t>(end - position) : 0;
            std::memset(static_cast<unsigned char*>(stream) + keep * frameBytes, 0, (count - keep) * frameBytes);
            over.store(true, std::memory_order_relaxed);
        }
        position += double(count);
        if (loop && frames > 0) position = std::fmod(position, end);
        return;
    }
    if (format == SampleFormat::Int16)
        Resample(*this, static_cast<int16_t*>(stream), count, p);
    else
        Resample(*this, static_cast<float*>(stream), count, p);
}

}  // namespace gw
