#pragma once

#include "engine/platform/IHaptics.h"

namespace Engine {

/// A desktop has no vibration motor: every preset is accepted and nothing happens.
class DesktopHaptics final : public IHaptics {
public:
    void Play(HapticPreset) override {}
};

} // namespace Engine
