#pragma once

#include "engine/di/ComponentInstaller.h"

namespace Tarnvale::Consumables {

/// Level-object scope: one ConsumablesService per loaded level, on the level's ConsumablesData
/// (bound by the level start-up installer). Also binds the game's Core::Cipher when no scope
/// above binds one: from Engine::BuildSettings when bound, else from the settings file under the
/// application's content root.
class ConsumablesInstaller : public Engine::ComponentInstaller {
public:
    ConsumablesInstaller() = default;
    ConsumablesInstaller(const ConsumablesInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Consumables
