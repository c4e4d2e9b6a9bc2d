#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Services::Analytics {
class IAnalyticsService;
}
namespace Tarnvale::Gameplay::Buildings {
class UnlockBuildingFlow;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Done as soon as any building of a list is Unlocked. The "unlock" event always names the
/// first listed building, whichever was unlocked.
class UnlockAnyBuildingTutorialStep : public TutorialStepBase {
public:
    UnlockAnyBuildingTutorialStep() = default;

    void Construct(std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService);

    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// The authored list, unset ids included.
    const std::vector<std::shared_ptr<World::WorldObjectIdAsset>>& BuildingIds() const { return _buildingIdList; }

    /// Authoring, for objects built by code.
    void SetBuildings(std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids) { _buildingIdList = std::move(ids); }
    void SetWeapon(std::shared_ptr<World::WorldObjectIdAsset> weaponId) { _weaponId = std::move(weaponId); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<UnlockAnyBuildingTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> UnlockBuildingAsync(Engine::CancellationToken ct);

    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> _buildingIdList;
    std::shared_ptr<World::WorldObjectIdAsset> _weaponId;
    TutorialInfo _info;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    /// The listed buildings of the current run, found before the wait.
    std::vector<Buildings::UnlockBuildingFlow*> _buildings;
};

} // namespace Tarnvale::Gameplay::Tutorial
