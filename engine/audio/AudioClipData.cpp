/*
 * Turns the fields of a sound asset into a playable clip. The field lists bind keys to members,
 * and the setters fill the same members from code without building a clip. AfterRead checks the
 * values, then makes the clip with AudioClip's tone or noise generator or, for notes, with
 * RenderNotes, which relies on those checks having passed.
 */
#include "engine/audio/AudioClipData.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"

namespace Engine {

namespace {

constexpr float kFullTurn = 6.28318530718f;

bool AudibleHz(float hz) { return hz >= AudioClipData::kMinHz && hz <= AudioClipData::kMaxHz; }

/// One period of the wave at phase `p` (0..1), in -1..1.
float WaveAt(const std::string& wave, float p) {
    if (wave == "Square")
        return p < 0.5f ? 1.0f : -1.0f;
    // Rises from -1 at phase 0 to 1 at 0.5, then falls back, crossing 0 at 0.25 and 0.75.
    if (wave == "Triangle")
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    if (wave == "Saw")
        return 2.0f * p - 1.0f;
    // Any other name ends up as a sine; AfterRead refuses unknown names before rendering.
    return std::sin(kFullTurn * p);
}

bool KnownWave(const std::string& wave) {
    return wave == "Sine" || wave == "Square" || wave == "Triangle" || wave == "Saw";
}

/// Fails the read at `field` of the asset.
[[noreturn]] void FailAt(ReadContext& ctx, const std::string& field, const std::string& what) {
    ReadScope scope(ctx, field);
    ctx.Fail(what);
}

} // namespace

const FieldList<AudioClipNote>& AudioClipNote::Fields() {
    static const FieldList<AudioClipNote> fields = FieldList<AudioClipNote>("AudioClipNote")
        .Field("_hz", &AudioClipNote::_hz)
        .Field("_beats", &AudioClipNote::_beats)
        .Field("_attack", &AudioClipNote::_attack)
        .Field("_release", &AudioClipNote::_release);
    return fields;
}

const FieldList<AudioClipData>& AudioClipData::Fields() {
    static const FieldList<AudioClipData> fields = FieldList<AudioClipData>(kAssetTypeName)
        .Field("_kind", &AudioClipData::_kind)
        .Field("_hz", &AudioClipData::_hz)
        .Field("_seconds", &AudioClipData::_seconds)
        .Field("_volume", &AudioClipData::_volume)
        .Field("_seed", &AudioClipData::_seed)
        .Field("_tempo", &AudioClipData::_tempo)
        .Field("_wave", &AudioClipData::_wave)
        .Field("_notes", &AudioClipData::_notes);
    return fields;
}

void AudioClipData::SetTone(float hz, float seconds, float volume) {
    _kind = "Tone";
    _hz = hz;
    _seconds = seconds;
    _volume = volume;
}

void AudioClipData::SetNoise(float seconds, float volume, uint32_t seed) {
    _kind = "Noise";
    _seconds = seconds;
    _volume = volume;
    // AfterRead casts back to unsigned, so large seeds survive: 4294967295 is held as -1 and
    // returns unchanged.
    _seed = static_cast<int>(seed);
}

void AudioClipData::SetNotes(float tempo, std::string wave, float volume, std::vector<AudioClipNote> notes) {
    _kind = "Notes";
    _tempo = tempo;
    _wave = std::move(wave);
    _volume = volume;
    _notes = std::move(notes);
}

void AudioClipData::AfterRead(ReadContext& ctx) {
    // Dropped before the checks, so a failed read does not leave a clip made from earlier values.
    _clip = nullptr;
    // Written as a negated range because comparisons with NaN are false: this form refuses NaN,
    // while testing for below 0 or above 1 would let it through. The checks on length, tempo and
    // notes do the same.
    if (!(_volume >= 0.0f && _volume <= 1.0f))
        FailAt(ctx, "_volume", "expected a volume from 0 to 1");
    if (_kind == "Tone" || _kind == "Noise") {
        if (!(_seconds > 0.0f && _seconds <= kMaxSeconds))
            FailAt(ctx, "_seconds", "expected a length above 0 and at most 120 seconds");
        if (_kind == "Tone") {
            if (!AudibleHz(_hz))
                FailAt(ctx, "_hz", "expected a frequency from 20 to 20000 Hz");
            _clip = AudioClip::CreateTone(Name(), _hz, _seconds, _volume);
        } else {
            _clip = AudioClip::CreateNoiseBurst(Name(), _seconds, _volume, static_cast<uint32_t>(_seed));
        }
        return;
    }
    if (_kind != "Notes")
        FailAt(ctx, "_kind", "expected \"Tone\", \"Noise\" or \"Notes\", got \"" + _kind + "\"");
    if (!KnownWave(_wave))
        FailAt(ctx, "_wave", "expected \"Sine\", \"Square\", \"Triangle\" or \"Saw\", got \"" + _wave + "\"");
    if (!(_tempo > 0.0f))
        FailAt(ctx, "_tempo", "expected a tempo above 0 beats a minute");
    if (_notes.empty())
        FailAt(ctx, "_notes", "expected at least one note");
    double beats = 0.0;
    for (size_t i = 0; i < _notes.size(); ++i) {
        const AudioClipNote& note = _notes[i];
        // Both scopes last for one pass of the loop, so a failure below is placed at the list, the
        // note's index and then the field.
        ReadScope notes(ctx, "_notes");
        ReadScope at(ctx, i);
        if (!(note._beats > 0.0f))
            FailAt(ctx, "_beats", "expected a note length above 0 beats");
        if (note._hz != 0.0f && !AudibleHz(note._hz))
            FailAt(ctx, "_hz", "expected 0 (a rest) or a frequency from 20 to 20000 Hz");
        // When both values are bad, the attack is the one reported.
        if (!(note._attack >= 0.0f) || !(note._release >= 0.0f))
            FailAt(ctx, note._attack >= 0.0f ? "_release" : "_attack", "expected 0 seconds or more");
        beats += note._beats;
    }
    // For example, 4 beats at a tempo of 120 last 4 * 60 / 120 = 2 seconds. The limit is checked
    // before RenderNotes allocates samples for that length.
    const double seconds = beats * 60.0 / _tempo;
    if (seconds > kMaxSeconds)
        FailAt(ctx, "_notes", "expected at most 120 seconds of notes");
    _clip = RenderNotes(static_cast<float>(seconds));
}

std::shared_ptr<AudioClip> AudioClipData::RenderNotes(float seconds) const {
    const int frames = static_cast<int>(std::lround(double(seconds) * AudioClip::Frequency));
    std::vector<int16_t> samples(static_cast<size_t>(frames) * AudioClip::Channels, 0);
    const double secondsPerBeat = 60.0 / _tempo;
    double start = 0.0;
    for (const AudioClipNote& note : _notes) {
        const double length = note._beats * secondsPerBeat;
        // Each start is rounded from the running total, so rounding errors do not add up from note
        // to note.
        const int first = static_cast<int>(std::lround(start * AudioClip::Frequency));
        // Rounding start and length apart can overshoot the buffer. Two notes of 100.5 frames make
        // 201 in all; the second starts at 101 and rounds to 101 frames, so it is cut to 100.
        const int count = std::min(frames - first, static_cast<int>(std::lround(length * AudioClip::Frequency)));
        // Advanced before the rest check, so a rest takes up its time; its frames keep the zeros
        // the buffer was filled with.
        start += length;
        if (note._hz == 0.0f)
            continue;
        // The 2 ms floor softens clicks and keeps the envelope from dividing zero by zero on the
        // first frame when the attack is 0.
        const float attack = std::max(note._attack, 0.002f);
        const float release = std::max(note._release, 0.002f);
        float phase = 0.0f;
        // The part of a period each frame covers: 441 Hz gives 0.01, so 100 frames a period. At
        // most 20000 / 44100, about 0.45, it stays below 1, and one subtraction is enough to wrap
        // the phase.
        const float step = note._hz / float(AudioClip::Frequency);
        for (int i = 0; i < count; ++i) {
            const float t = float(i) / AudioClip::Frequency;
            const float left = float(count - i) / AudioClip::Frequency;
            // The lower ramp wins, so a note shorter than attack plus release never reaches full
            // level: 0.1 seconds with both set to 0.1 peaks at 0.5.
            const float envelope = std::clamp(std::min(t / attack, left / release), 0.0f, 1.0f);
            const float value = WaveAt(_wave, phase) * _volume * envelope;
            phase += step;
            if (phase >= 1.0f)
                phase -= 1.0f;
            const auto s = static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
            samples[size_t(first + i) * 2] = s;
            samples[size_t(first + i) * 2 + 1] = s;
        }
    }
    return std::make_shared<AudioClip>(Name(), std::move(samples));
}

} // namespace Engine
