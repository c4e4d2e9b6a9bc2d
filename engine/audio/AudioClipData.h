#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class AudioClip;
class ReadContext;

/// One note of a note sequence: `_hz` (0 is a rest), `_beats` long, with a linear rise of
/// `_attack` seconds and a fall of `_release` seconds inside its length.
struct AudioClipNote {
    float _hz = 440.0f;
    float _beats = 1.0f;
    float _attack = 0.01f;
    float _release = 0.05f;

    static const FieldList<AudioClipNote>& Fields();
};

/// A clip made from a recipe ("type": "AudioClipData"), so the game ships no sound files. The
/// recipe's `_kind` is "Tone" (`_hz`, `_seconds`, `_volume`), "Noise" (a falling burst:
/// `_seconds`, `_volume`, `_seed`) or "Notes" (`_tempo` beats a minute, `_wave` "Sine", "Square",
/// "Triangle" or "Saw", `_volume`, `_notes`; a music loop is one pass of its notes). The clip is
/// rendered when the asset is read; a recipe that cannot make a sound (an unknown kind or wave, a
/// length of 0 or less, a frequency outside 20..20000 Hz, a volume outside 0..1, no notes) fails
/// the read naming the file and the field.
class AudioClipData : public DataAsset {
public:
    static constexpr const char* kAssetTypeName = "AudioClipData";
    static constexpr float kMinHz = 20.0f;
    static constexpr float kMaxHz = 20000.0f;
    /// Longer recipes are refused: a clip is held in memory whole.
    static constexpr float kMaxSeconds = 120.0f;

    /// The rendered clip; null before the asset is read.
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }

    /// Checks the recipe and renders the clip (the content reader calls it).
    void AfterRead(ReadContext& ctx);

    /// Authoring in code (tests): sets the recipe; call AfterRead to render it.
    void SetTone(float hz, float seconds, float volume);
    void SetNoise(float seconds, float volume, uint32_t seed);
    void SetNotes(float tempo, std::string wave, float volume, std::vector<AudioClipNote> notes);

    static const FieldList<AudioClipData>& Fields();

private:
    std::shared_ptr<AudioClip> RenderNotes(float seconds) const;

    std::string _kind;
    float _hz = 440.0f;
    float _seconds = 0.0f;
    float _volume = 0.5f;
    int _seed = 1;
    float _tempo = 120.0f;
    std::string _wave = "Sine";
    std::vector<AudioClipNote> _notes;

    std::shared_ptr<AudioClip> _clip;
};

} // namespace Engine
