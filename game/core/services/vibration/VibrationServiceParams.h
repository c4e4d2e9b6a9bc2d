#pragma once

#include "engine/platform/IHaptics.h"

namespace Tarnvale::Core {

/// The authored settings of VibrationService.
struct VibrationServiceParams {
    static constexpr float DefaultCooldown = 0.1f;

    /// Least real time, in seconds, between two effects; effects inside it are dropped.
    float Cooldown = DefaultCooldown;
    /// The preset every Vibrate plays.
    Engine::HapticPreset HapticType = Engine::HapticPreset::LightImpact;
};

} // namespace Tarnvale::Core
