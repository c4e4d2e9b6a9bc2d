#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Gameplay::Combat {
class EquipmentIdAsset;
class EquipmentsData;
class EquipmentsService;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
class GameplayScreenPresenter;
} // namespace Tarnvale::Gameplay::Hud
namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectIdAsset;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Tutorial {

/// One piece of equipment raised to a level through the inventory: arrows over the HUD's
/// inventory button, the equipment's slot and the upgrade panel's button, with the rest of the
/// HUD under the hider. While the player lacks the equipment or the next level's price the task
/// shows with input free; the walkthrough starts once both are there. Every way out undoes what it changed.
class EquipmentsTutorialStep : public TutorialStepBase {
public:
    void Construct(std::shared_ptr<Combat::EquipmentsService> equipmentsService,
                   std::shared_ptr<Hud::GameplayScreen> gameplayScreen,
                   std::shared_ptr<Hud::GameplayScreenPresenter> gameplayScreenPresenter,
                   std::shared_ptr<Combat::EquipmentsData> equipmentsData, std::shared_ptr<Core::IConfigsService> configs);

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    /// The equipment's saved level is at least the goal (-1 for an equipment not owned).
    bool CheckUpgrade() const;

    /// Authoring, for objects built by code.
    void SetEquipment(std::shared_ptr<Combat::EquipmentIdAsset> id, int requiredUpgradeLevel) {
        _equipmentId = std::move(id);
        _requiredUpgradeLevel = requiredUpgradeLevel;
    }
    TutorialInfo& Info() { return _info; }
    /// The authored equipment; null when unset.
    const World::WorldObjectId* EquipmentId() const;

    static const Engine::FieldList<EquipmentsTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    class Walkthrough;

    Engine::Task<> WorkAsync(Engine::CancellationToken ct);
    /// The equipment is owned and the ledger holds the price of its next level.
    bool CanPayNextLevel() const;

    std::shared_ptr<Combat::EquipmentIdAsset> _equipmentId;
    int _requiredUpgradeLevel = 0;
    TutorialInfo _info;

    std::shared_ptr<Combat::EquipmentsService> _equipmentsService;
    std::shared_ptr<Hud::GameplayScreen> _gameplayScreen;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Combat::EquipmentsData> _equipmentsData;
    std::shared_ptr<Core::IConfigsService> _configs;
};

/// A door pointed at until it is open. A door not registered yet is waited for.
class DoorTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetDoor(std::shared_ptr<World::WorldObjectIdAsset> id) { _doorFlowId = std::move(id); }
    TutorialInfo& Info() { return _info; }
    /// The authored door; null when unset.
    const World::WorldObjectId* DoorId() const;

    static const Engine::FieldList<DoorTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> PuzzleStepAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _doorFlowId;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
