#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/quests/BaseQuest.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Combat {
class UpgradeFlow;
}
namespace Tarnvale::Gameplay::Tutorial {
class ITutorialScreenPresenter;
}

namespace Tarnvale::Gameplay::Quests {

class QuestsService;

/// Counts each rise of the stored level of the player's weapon of `_weaponTypeId` (a rise by
/// two levels in one change counts once). Drawn before the player owns such a weapon, it waits
/// for it, checking every frame, and counts from its first upgrade. Its go button points at the
/// weapon's upgrade building.
class UpgradeWeaponQuest : public BaseQuest {
public:
    UpgradeWeaponQuest() = default;
    UpgradeWeaponQuest(const UpgradeWeaponQuest& other) : BaseQuest(other), _weaponTypeId(other._weaponTypeId) {}
    ~UpgradeWeaponQuest() override;

    void Construct(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<QuestsService> questsService,
                   std::shared_ptr<Tutorial::ITutorialScreenPresenter> tutorialScreenPresenter);

    void OnClickGo() override;
    bool CanPerform() override { return true; }

    void SetWeaponTypeId(std::shared_ptr<World::WorldObjectId> id) { _weaponTypeId = std::move(id); }
    static const Engine::FieldList<UpgradeWeaponQuest>& Fields();

protected:
    void OnResolve(Engine::IResolver& resolver) override;
    void OnRun(const QuestId& id) override;
    void OnClear() override;

private:
    Engine::Task<> RunAsync(const QuestId& id, Engine::CancellationToken ct);
    Combat::UpgradeFlow* GetUpgradeFlow() const;

    std::shared_ptr<World::WorldObjectId> _weaponTypeId;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Tutorial::ITutorialScreenPresenter> _tutorialScreenPresenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    std::shared_ptr<QuestsService> _questsService;
    int _weaponLevel = 0;
};

} // namespace Tarnvale::Gameplay::Quests
