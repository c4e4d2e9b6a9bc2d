#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Sound data ready for the device: 16-bit stereo at 44100 Hz, interleaved. Made by a
/// generator (tones, noise) or read from a WAV file, then shared (std::shared_ptr) by the
/// sources that play it. Immutable once made.
class AudioClip {
public:
    static constexpr int Frequency = 44100;
    static constexpr int Channels = 2;

    /// A clip of the given samples (stereo frames, interleaved).
    AudioClip(std::string name, std::vector<int16_t> samples);

    const std::string& Name() const { return _name; }
    /// Length in seconds.
    float Length() const { return float(FrameCount()) / float(Frequency); }
    int FrameCount() const { return static_cast<int>(_samples.size() / Channels); }
    const std::vector<int16_t>& Samples() const { return _samples; }

    /// A sine tone of `hz` for `seconds` at `volume` (0..1), with short fades so it does not click.
    static std::shared_ptr<AudioClip> CreateTone(std::string name, float hz, float seconds, float volume);
    /// White noise shaped by a falling envelope (hits, steps), seeded so it repeats.
    static std::shared_ptr<AudioClip> CreateNoiseBurst(std::string name, float seconds, float volume, uint32_t seed);
    /// Reads a WAV file (any format SDL reads) and converts it. Throws IOException naming the
    /// file when it cannot be read, FormatException when it is not a WAV SDL can convert.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);

private:
    std::string _name;
    std::vector<int16_t> _samples;
};

} // namespace Engine
