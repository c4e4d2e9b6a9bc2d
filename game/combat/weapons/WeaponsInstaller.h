#pragma once

#include "engine/di/ComponentInstaller.h"

namespace Tarnvale::Gameplay::Combat {

/// Level-object scope: the level's WeaponsFactory over its registry and pools.
class WeaponsInstaller : public Engine::ComponentInstaller {
public:
    WeaponsInstaller() = default;
    WeaponsInstaller(const WeaponsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Gameplay::Combat
