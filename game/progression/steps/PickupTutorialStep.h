#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
}
namespace Tarnvale::Gameplay::Combat {
class EquipmentIdAsset;
class EquipmentsService;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Expeditions::Ui {
class ExpeditionHudScreens;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Collect MaxAmountToCollect more units of a consumable (or have them already, with
/// _useExistingAmount). A consumable found only in an expedition shows that expedition's panel,
/// and the focus button opens its selection.
class PickupTutorialStep : public TutorialStepBase {
public:
    PickupTutorialStep() = default;
    /// The authored fields; a copy holds no subscriptions of a run.
    PickupTutorialStep(const PickupTutorialStep& other);

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    void Clear() override;
    /// Hands over the pickup, then adds MaxAmountToCollect units.
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;
    /// Adds MaxAmountToCollect - 1 units: the debug panel's way back gives, it does not take.
    void CheatUndo(const Project::Cheats::TutorialCheatData& cheatData) override;

    /// Read by the runner's notifications when the step starts.
    const World::WorldObjectId* WorldObjectId() const;
    const Consumables::ConsumablePersistenceId* PickupableId() const;
    const World::WorldObjectId* PickupWorldObjectId() const;

    /// Authoring, for objects built by code.
    void SetWorldObject(std::shared_ptr<World::WorldObjectIdAsset> id) { _worldObjectId = std::move(id); }
    void SetPickupWorldObject(std::shared_ptr<World::WorldObjectIdAsset> id) { _pickupWorldObjectId = std::move(id); }
    void SetPickupable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _pickupableId = std::move(id); }
    void SetCraftConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _craftConsumableId = std::move(id); }
    void SetUnlockWorld(std::shared_ptr<World::WorldObjectIdAsset> id) { _unlockWorldId = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PickupTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override;
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

    void DisposeBag();
    const Consumables::ConsumablePersistenceId& RequirePickupableId() const;

    std::shared_ptr<World::WorldObjectIdAsset> _worldObjectId;
    std::shared_ptr<World::WorldObjectIdAsset> _pickupWorldObjectId;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _pickupableId;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _craftConsumableId;
    std::shared_ptr<World::WorldObjectIdAsset> _unlockWorldId;
    TutorialInfo _info;
    bool _useExistingAmount = false;
    std::unique_ptr<Engine::CompositeDisposable> _compositeDisposable;

private:
    Engine::Task<> PickupWorldObjectAsync(Engine::CancellationToken ct);
    bool CheckConsumable(int amount);
    void OpenExpeditionSelection();
};

/// Gain MaxAmountToCollect more units of a consumable an expedition yields. In the base level the
/// focus button opens the selection on the yielding group and a UI arrow points at its tile each
/// time the selection is open; in an expedition the step ends once its task is shown.
class PickupWithExpeditionsTutorialStep : public PickupTutorialStep {
public:
    PickupWithExpeditionsTutorialStep() = default;
    /// The authored fields; a copy holds nothing of a run.
    PickupWithExpeditionsTutorialStep(const PickupWithExpeditionsTutorialStep& other) : PickupTutorialStep(other) {}

    void Construct(std::shared_ptr<Expeditions::Ui::ExpeditionHudScreens> expeditionScreens);

    static const Engine::FieldList<PickupWithExpeditionsTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    class TileArrow;

    Engine::Task<> PickupWorldObjectAsync(Engine::CancellationToken ct);
    Engine::Task<> PointAtTileAsync(int entryIndex, int required, Engine::CancellationToken ct);
    /// Owning any of the craft consumable, `amount` of the consumable, or the unlock building Unlocked.
    bool IsGoalReached(int amount);
    /// The position, over all groups' entries, of the first whose expeditions yield the consumable; -1 for none.
    int YieldingEntryIndex(const std::string& pickupName) const;
    bool SelectionShowsTiles() const;
    void OpenYieldingSelection();

    std::shared_ptr<Expeditions::Ui::ExpeditionHudScreens> _expeditionScreens;
    /// A tile the shown group lacks is said once per run, not every time the selection opens.
    bool _badTileLogged = false;
};

/// Obtain a piece of equipment: owned (level 0 or more), its craft consumable in stock, or its
/// unlock building Unlocked.
class PickupEquipmentTutorialStep : public TutorialStepBase {
public:
    void Construct(std::shared_ptr<Combat::EquipmentsService> equipmentsService);

    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// The authored ids; null when unset.
    const World::WorldObjectId* WorldObjectId() const;
    const World::WorldObjectId* PickupableId() const;

    /// Authoring, for objects built by code.
    void SetWorldObject(std::shared_ptr<World::WorldObjectIdAsset> id) { _worldObjectId = std::move(id); }
    void SetPickupable(std::shared_ptr<Combat::EquipmentIdAsset> id) { _pickupableId = std::move(id); }
    void SetCraftConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _craftConsumableId = std::move(id); }
    void SetUnlockWorld(std::shared_ptr<World::WorldObjectIdAsset> id) { _unlockWorldId = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PickupEquipmentTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> PickupWorldObjectAsync(Engine::CancellationToken ct);
    bool CheckConsumable();

    std::shared_ptr<World::WorldObjectIdAsset> _worldObjectId;
    std::shared_ptr<Combat::EquipmentIdAsset> _pickupableId;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _craftConsumableId;
    std::shared_ptr<World::WorldObjectIdAsset> _unlockWorldId;
    TutorialInfo _info;
    bool _useExistingAmount = false;
    std::shared_ptr<Combat::EquipmentsService> _equipmentsService;
};

/// Take one weapon pickup lying in the level; its saved taken flag is the goal.
class PickupWeaponTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }
    /// Hands over the pickup, then pays its rewards to the player at once.
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;

    /// The authored pickup; null when unset.
    const World::WorldObjectId* WorldObjectId() const;

    /// Authoring, for objects built by code.
    void SetWorldObject(std::shared_ptr<World::WorldObjectIdAsset> id) { _worldObjectId = std::move(id); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PickupWeaponTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> CollectWeaponAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _worldObjectId;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
