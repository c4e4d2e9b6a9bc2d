#pragma once

#include "engine/di/IInstaller.h"

namespace Tarnvale::Standins {

/// Scene scope of a level: the least forms of the HUD presenter and the toasts.
class HudStandinsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Standins
