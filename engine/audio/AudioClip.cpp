/*
 * Builds 16-bit stereo clips from a sine, a pseudo-random generator or a WAV file. Each path fills
 * a sample vector and hands it to the constructor, which keeps the frames whole. The generators
 * write one value to both channels, while the WAV path lets SDL convert format, channels and rate
 * in place in a work buffer.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

constexpr float kFadeSeconds = 0.005f;
constexpr float kTwoPi = 6.28318530718f;
/// Refuses files that would decode to more than ten minutes of sound.
constexpr size_t kMaxConvertedBytes = size_t(AudioClip::Frequency) * AudioClip::Channels * 2 * 600;

// Clamped before the cast, because converting a float outside the int16_t range is undefined. 1
// becomes 32767 and -1 becomes -32767.
int16_t ToSample(float value) { return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f); }

} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples) : _name(std::move(name)), _samples(std::move(samples)) {
    // An odd count would end in half a frame: 5 samples become 6, which is 3 frames.
    if (_samples.size() % Channels != 0)
        _samples.push_back(0);
}

std::shared_ptr<AudioClip> AudioClip::CreateTone(std::string name, float hz, float seconds, float volume) {
    const int frames = std::max(0, static_cast<int>(seconds * Frequency));
    std::vector<int16_t> samples(static_cast<size_t>(frames) * Channels);
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / Frequency;
        // The smallest ramp wins, so a tone under 10 ms never reaches full volume: one of 4 ms
        // peaks at 0.002 / 0.005 = 0.4.
        const float fade = std::min({1.0f, t / kFadeSeconds, (seconds - t) / kFadeSeconds});
        const int16_t s = ToSample(std::sin(kTwoPi * hz * t) * volume * std::max(fade, 0.0f));
        samples[size_t(i) * 2] = s;
        samples[size_t(i) * 2 + 1] = s;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::CreateNoiseBurst(std::string name, float seconds, float volume, uint32_t seed) {
    const int frames = std::max(0, static_cast<int>(seconds * Frequency));
    std::vector<int16_t> samples(static_cast<size_t>(frames) * Channels);
    // The shifts and xors below would keep a zero state at zero for good, so seed 0 gives the same
    // burst as seed 1.
    uint32_t state = seed ? seed : 1u;
    for (int i = 0; i < frames; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the low 16 bits, 0 to 65535, onto -1 to 1.
        const float noise = float(state & 0xFFFF) / 32767.5f - 1.0f;
        const float envelope = 1.0f - float(i) / float(frames);
        const int16_t s = ToSample(noise * volume * envelope * envelope);
        samples[size_t(i) * 2] = s;
        samples[size_t(i) * 2 + 1] = s;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    const std::string file = path.string();
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream)
        throw IOException(file + ": cannot open the sound file (" + SDL_GetError() + ")");
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too, so it is not closed here.
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length))
        throw FormatException(file + ": not a readable WAV file (" + SDL_GetError() + ")");
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Channels, Frequency) < 0) {
        SDL_FreeWAV(buffer);
        throw FormatException(file + ": unsupported WAV format (" + SDL_GetError() + ")");
    }
    // The conversion may need more room on the way than its result takes: len_mult sizes the
    // buffer, len_ratio predicts the final length for the limit.
    const size_t needed = size_t(length) * size_t(std::max(cvt.len_mult, 1));
    if (size_t(double(length) * cvt.len_ratio) > kMaxConvertedBytes) {
        SDL_FreeWAV(buffer);
        throw FormatException(file + ": sound is longer than ten minutes");
    }
    std::vector<Uint8> work(needed);
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw FormatException(file + ": cannot convert the sound (" + SDL_GetError() + ")");
    // Without a conversion len_cvt is not filled in, so the loaded length counts.
    const size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return std::make_shared<AudioClip>(path.stem().string(), std::move(samples));
}

} // namespace Engine
