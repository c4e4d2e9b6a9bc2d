#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/steps/StepOneTimeOffer.h"

namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Raises one weapon to the task's RequiredWeaponLevel (counted from 1) at its bench, cycle by
/// cycle: pay, work, done, collect. The task switches to the collect block while an upgrade
/// waits to be collected.
class UpgradeTutorialStep : public TutorialStepBase, public StepOneTimeOffer {
public:
    UpgradeTutorialStep();

    TutorialInfo* GetTutorialInfo() override { return &_upgradeInfo; }
    /// Raises the saved level to RequiredWeaponLevel (one above the goal, capped by the levels),
    /// withdrawing nothing.
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;
    void CheatUndo(const Project::Cheats::TutorialCheatData& cheatData) override;

    /// The authored weapon; null when unset.
    const World::WorldObjectId* WeaponId() const;
    const CollectOneTimeResource& OneTimeResource() const { return _collectOneTimeResource; }

    /// Authoring, for objects built by code.
    void SetWeapon(std::shared_ptr<World::WorldObjectIdAsset> weaponId) { _weaponId = std::move(weaponId); }
    TutorialInfo& UpgradeInfo() { return _upgradeInfo; }
    TutorialInfo& CollectInfo() { return _collectInfo; }

    static const Engine::FieldList<UpgradeTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_upgradeInfo); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> UpgradeAsync(Engine::CancellationToken ct);
    const World::WorldObjectId& RequireWeaponId() const;

    std::shared_ptr<World::WorldObjectIdAsset> _weaponId;
    TutorialInfo _upgradeInfo;
    TutorialInfo _collectInfo;
};

} // namespace Tarnvale::Gameplay::Tutorial
