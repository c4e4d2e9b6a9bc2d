#pragma once

#include <vector>

#include "engine/platform/IHaptics.h"

namespace Engine {

/// Remembers every preset it was asked to play, in order (for tests and headless runs).
class RecordingHaptics final : public IHaptics {
public:
    void Play(HapticPreset preset) override {
        if (preset != HapticPreset::None)
            _played.push_back(preset);
    }
    const std::vector<HapticPreset>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPreset> _played;
};

} // namespace Engine
