#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/cheats/CheatWorldObjectId.h"

namespace Tarnvale::Project::Cheats {

/// The three cheat points of a level, authored on its LevelCheatsInstaller; each may be none.
struct TutorialCheatArgs {
    std::shared_ptr<CheatWorldObjectIdAsset> StartId;
    std::shared_ptr<CheatWorldObjectIdAsset> FeatureId;
    std::shared_ptr<CheatWorldObjectIdAsset> EndId;

    static const Engine::FieldList<TutorialCheatArgs>& Fields();
};

} // namespace Tarnvale::Project::Cheats
