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

/// Waits for the boss of an expedition: its spawner has spawned it and is empty again, or an enemy
/// of it died before. Shows no task and sets no focus.
class ExpeditionBossTutorialStep final : public TutorialStepBase {
public:
    static constexpr const char* TUTORIAL_NAME = "Expedition Boss";

    ExpeditionBossTutorialStep() = default;
    ExpeditionBossTutorialStep(const ExpeditionBossTutorialStep& other) : TutorialStepBase(other), _spawnerId(other._spawnerId) {}

    TutorialInfo* GetTutorialInfo() override { return nullptr; }
    Engine::Task<> ExpeditionCompleteAsync(Engine::CancellationToken ct);

    void SetSpawnerId(std::shared_ptr<World::WorldObjectIdAsset> id) { _spawnerId = std::move(id); }
    static const Engine::FieldList<ExpeditionBossTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override;
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    /// A record made anew for each event.
    TutorialInfo BossInfo();

    std::shared_ptr<World::WorldObjectIdAsset> _spawnerId;
};

} // namespace Tarnvale::Gameplay::Tutorial
