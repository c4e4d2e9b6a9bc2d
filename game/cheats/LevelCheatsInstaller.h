#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Project::Cheats {

/// Level object scope: the level's cheats, each made (and subscribed) when the scope is built.
/// Its TutorialCheat is the level's ITutorialCheatInfo, which every guided step needs.
class LevelCheatsInstaller : public Engine::ComponentInstaller {
public:
    LevelCheatsInstaller() = default;
    LevelCheatsInstaller(const LevelCheatsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<LevelCheatsInstaller>& Fields();
};

} // namespace Tarnvale::Project::Cheats
