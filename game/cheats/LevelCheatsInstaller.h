#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/cheats/TutorialCheatArgs.h"

namespace Tarnvale::Project::Cheats {

/// Level object scope: the level's cheats, each made (and subscribed) when the scope is built.
/// Its TutorialCheat is the level's ITutorialCheatInfo, which every guided step needs.
class LevelCheatsInstaller : public Engine::ComponentInstaller {
public:
    LevelCheatsInstaller() = default;
    LevelCheatsInstaller(const LevelCheatsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    const TutorialCheatArgs& Args() const { return _tutorialCheatArgs; }
    static const Engine::FieldList<LevelCheatsInstaller>& Fields();

private:
    TutorialCheatArgs _tutorialCheatArgs;
};

} // namespace Tarnvale::Project::Cheats
