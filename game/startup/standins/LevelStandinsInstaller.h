#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Standins {

/// Level object scope: the least forms of the level services whose subsystems are not built yet
/// (pools, world objects, input, inventory, navigation, cutscenes, minimap indicators,
/// quests, shop, boosters, the one-time offers, interstitials, rate-us, live-ops)
/// and the extra auto-save's sources.
class LevelStandinsInstaller : public Engine::ComponentInstaller {
public:
    LevelStandinsInstaller() = default;
    LevelStandinsInstaller(const LevelStandinsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<LevelStandinsInstaller>& Fields();
};

} // namespace Tarnvale::Standins
