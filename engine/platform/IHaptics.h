#pragma once

namespace Engine {

/// The haptics kit's preset effects.
enum class HapticPreset {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

/// Plays haptic presets on the device. Effects that cannot play are dropped silently.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    /// Plays the preset at once; `None` plays nothing.
    virtual void Play(HapticPreset preset) = 0;
};

} // namespace Engine
