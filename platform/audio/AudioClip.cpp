/*
 * Turns sound names into shared clips and clips into mono samples. A lookup tries the table of
 * known clips first, then reads a .wav file or builds a synthesised clip from the name's
 * colon-separated parts, and stores what it made. Synthesised clips hold only their parameters
 * until Render computes the waveform at the rate asked for; recorded ones carry their samples and
 * are resampled there. A static initialiser hooks the same lookup into the asset registry.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace gw {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 600;
constexpr double kFadeSeconds = 0.002;  // softens the clicks at a tone's ends

// The transparent std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& ByName() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> byName;
    return byName;
}

// Running i up to text.size() closes the last part too, so "tone:440" gives two parts and an empty
// text gives one empty part. The result therefore has at least one element, which Synthesise
// relies on.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ':') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// A number within [lo, hi] (lo excluded when `open`), or nothing.
std::optional<double> Number(std::string_view text, double lo, double hi, bool open) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be the number, so "1x" is refused. from_chars also accepts "inf" and
    // "nan", and a NaN would slip through the range comparisons below.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    if (v < lo || (open && v == lo) || v > hi) return std::nullopt;
    return v;
}

struct Spec {
    std::string_view kind;
    AudioClip::Wave wave;
    bool hasFrequency;
    // Counted without the kind itself.
    size_t minArgs, maxArgs;
};

constexpr Spec kSpecs[] = {
    {"tone", AudioClip::Wave::Tone, true, 1, 3},
    {"noise", AudioClip::Wave::Noise, false, 1, 2},
    {"silence", AudioClip::Wave::Silence, false, 1, 1},
};

// Arguments are read in order, and those left out keep the clip's defaults: "tone:440:2" sets
// frequency 440 and seconds 2 and leaves amplitude at 0.5. One bad argument rejects the whole
// name.
std::shared_ptr<AudioClip> Synthesise(std::string_view name) {
    const auto parts = Split(name);
    for (const Spec& s : kSpecs) {
        const size_t args = parts.size() - 1;
        if (parts[0] != s.kind || args < s.minArgs || args > s.maxArgs) continue;
        auto clip = std::make_shared<AudioClip>();
        clip->wave = s.wave;
        size_t i = 1;
        if (s.hasFrequency) {
            auto hz = Number(parts[i++], 0, 20000, true);
            if (!hz) return nullptr;
            clip->frequency = *hz;
        }
        if (i < parts.size()) {
            auto len = Number(parts[i++], 0, kMaxSeconds, true);
            if (!len) return nullptr;
            clip->seconds = *len;
        }
        if (i < parts.size()) {
            auto vol = Number(parts[i++], 0, 1, false);
            if (!vol) return nullptr;
            clip->amplitude = *vol;
        }
        return clip;
    }
    return nullptr;
}

bool EndsWithWav(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav";
}

std::shared_ptr<AudioClip> LoadWav(std::string_view name) {
    if (!IsSafeAssetName(name)) {
        Log::Error("Audio: [" + std::string(name) + "] is not a file name inside the sound folder");
        return nullptr;
    }
    const std::string path = AssetRegistry::ResourceFolder("Sounds") + "/" + std::string(name);
    WavSound sound;
    std::string error;
    if (!ReadWavFile(path, sound, error)) {
        Log::Error("Audio: [" + path + "] could not be read: " + error);
        return nullptr;
    }
    const double seconds = double(sound.samples.size()) / sound.sampleRate;
    if (sound.samples.empty() || seconds > kMaxSeconds) {
        Log::Error("Audio: [" + path + "] is empty or longer than 600 s");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->wave = AudioClip::Wave::Recorded;
    clip->amplitude = 1;
    clip->seconds = seconds;
    clip->sampleRate = sound.sampleRate;
    clip->samples = std::move(sound.samples);
    return clip;
}

// `samples` at `from` samples per second as `n` samples at `to`, by linear steps.
std::vector<float> Resample(const std::vector<float>& samples, int from, int to, size_t n) {
    if (from == to) {
        std::vector<float> out(samples);
        out.resize(n, 0.0f);
        return out;
    }
    std::vector<float> out(n, 0.0f);
    // From 22050 to 44100 the step is 0.5, so out[1] lies halfway between samples 0 and 1. Past
    // the last sample the output stays zero.
    const double step = double(from) / to;
    for (size_t i = 0; i < n; ++i) {
        const double at = i * step;
        const size_t k = static_cast<size_t>(at);
        if (k >= samples.size()) break;
        const float next = k + 1 < samples.size() ? samples[k + 1] : samples[k];
        out[i] = static_cast<float>(samples[k] + (next - samples[k]) * (at - double(k)));
    }
    return out;
}

std::shared_ptr<Asset> Resolve(std::string_view name) { return AudioClip::Find(name); }

// The comma expression gives the call a value, so it runs during static initialisation.
[[maybe_unused]] const bool registered = (AssetRegistry::SetResolver(AudioClip::kTypeName, Resolve), true);

}  // namespace

std::vector<float> AudioClip::Render(int rate) const {
    const size_t n = static_cast<size_t>(std::llround(seconds * rate));
    if (wave == Wave::Recorded) return Resample(samples, sampleRate, rate, n);
    std::vector<float> out(n, 0.0f);
    const double fade = kFadeSeconds * rate;
    uint32_t noise = 0x9e3779b9u;  // fixed seed: the same burst every run
    for (size_t i = 0; i < n && wave != Wave::Silence; ++i) {
        double v = 0;
        if (wave == Wave::Tone) {
            v = std::sin(2 * kPi * frequency * double(i) / rate);
        } else {
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits, divided by 2^23, span 0 to just under 2; subtracting 1 centres them
            // on zero.
            v = double(noise >> 8) / double(1u << 23) - 1.0;
        }
        // Ramps up from the first sample and down to the last, both of which are 0. At 44100 Hz
        // the fade is 88.2 samples, so sample 44 plays at about half strength.
        const double edge = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
        out[i] = static_cast<float>(v * amplitude * edge);
    }
    return out;
}

// Failed names are not stored, so each new request tries them again.
std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
    auto& byName = ByName();
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    auto clip = EndsWithWav(name) ? LoadWav(name) : Synthesise(name);
    if (!clip) return nullptr;
    clip->name = std::string(name);
    byName.emplace(std::string(name), clip);
    return clip;
}

// Replaces any clip already under that name; holders of the old one keep it. `clip` must not be
// null.
void AudioClip::Register(const std::string& name, std::shared_ptr<AudioClip> clip) {
    clip->name = name;
    ByName()[name] = std::move(clip);
}

}  // namespace gw
