/*
 * Declares the installer that carries a cooldown and a haptic preset and binds the vibration
 * service with them.
 */
#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/core/services/vibration/VibrationServiceParams.h"

namespace Tarnvale::Startup {

/// Level object scope: VibrationService with its authored cooldown and preset.
class VibrationInstaller : public Engine::ComponentInstaller {
public:
    VibrationInstaller() = default;
    VibrationInstaller(const VibrationInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<VibrationInstaller>& Fields();

private:
    // Takes the parameter struct's own constant, so the default cooldown is defined in one place.
    float _cooldown = Core::VibrationServiceParams::DefaultCooldown;
    Engine::HapticPreset _hapticType = Engine::HapticPreset::LightImpact;
};

} // namespace Tarnvale::Startup
