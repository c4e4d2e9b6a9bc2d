#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/steps/StepOneTimeOffer.h"

namespace Tarnvale::Services::Analytics {
class IAnalyticsService;
}
namespace Tarnvale::Gameplay::Buildings {
class UnlockBuildingFlow;
class UpgradeBuildingFlow;
} // namespace Tarnvale::Gameplay::Buildings
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// "unlock" {name: the building's config id, amount: "Unlock", level: the step's chain index}.
void SendUnlockAnalytics(Services::Analytics::IAnalyticsService* analytics, const Buildings::UnlockBuildingFlow& building,
                         int tutorialIndex);
/// The weapon bench whose weapon is `weaponId`; null for none or no id.
Buildings::UpgradeBuildingFlow* FindWeaponBench(const World::WorldObjectsService* world, const World::WorldObjectId* weaponId);

/// Guides the player through paying one unlockable building until it is Unlocked; a building
/// that asks a weapon level first offers the weapon bench's price instead.
class UnlockBuildingTutorialStep : public TutorialStepBase, public StepOneTimeOffer {
public:
    UnlockBuildingTutorialStep();

    void Construct(std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService);

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    void Clear() override {}
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;

    /// The authored ids; null when unset.
    const World::WorldObjectId* BuildingId() const;
    const World::WorldObjectId* WeaponId() const;
    const CollectOneTimeResource& OneTimeResource() const { return _collectOneTimeResource; }

    /// Authoring, for objects built by code.
    void SetBuilding(std::shared_ptr<World::WorldObjectIdAsset> buildingId) { _buildingId = std::move(buildingId); }
    void SetWeapon(std::shared_ptr<World::WorldObjectIdAsset> weaponId) { _weaponId = std::move(weaponId); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<UnlockBuildingTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> UnlockBuildingAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _buildingId;
    std::shared_ptr<World::WorldObjectIdAsset> _weaponId;
    TutorialInfo _info;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
};

} // namespace Tarnvale::Gameplay::Tutorial
