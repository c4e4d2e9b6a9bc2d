#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Leads the player to the level's exit building and ends on the first press of its leave
/// button (the building's own leave sequence starts on the same press). No arrow, no indicator.
class LevelLeaveTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }
    /// Nothing to give or take back: the leave is the building's.
    void CheatSkip(const Project::Cheats::TutorialCheatData&) override {}
    void CheatUndo(const Project::Cheats::TutorialCheatData&) override {}

    /// Authoring, for objects built by code.
    void SetBuilding(std::shared_ptr<World::WorldObjectIdAsset> id) { _buildingId = std::move(id); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<LevelLeaveTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _buildingId;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
