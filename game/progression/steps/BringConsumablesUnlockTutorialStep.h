/*
 * Declares a tutorial step whose consumable, plot and existing-amount flag are set from outside
 * through the setters. The step owns one TutorialInfo, which goes out by pointer and by reference
 * and is sent with the end analytics when a sub-step completes. The vibration service is a shared
 * dependency that Construct takes separately from the authored values.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
}
namespace Tarnvale::Core {
class VibrationService;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Bring MaxAmountToCollect units of a consumable into a plot's unlock price, one haptic pulse
/// per frame that saw a deposit. Deposits before the start count only with _useExistingAmount.
class BringConsumablesUnlockTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }
    void Construct(std::shared_ptr<Core::VibrationService> vibrationService) { _vibrationService = std::move(vibrationService); }

    /// Authoring, for objects built by code.
    void SetConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _consumableId = std::move(id); }
    void SetUnlockBuilding(std::shared_ptr<World::WorldObjectIdAsset> id) { _unlockBuildingId = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    // Returns the live member and not a copy, so a caller's edits reach the object GetTutorialInfo
    // points to.
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<BringConsumablesUnlockTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> BringConsumablesAsync(Engine::CancellationToken ct);

    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _consumableId;
    std::shared_ptr<World::WorldObjectIdAsset> _unlockBuildingId;
    TutorialInfo _info;
    bool _useExistingAmount = false;
    // Null in a new step; Construct moves the caller's shared pointer in and replaces what was
    // held before.
    std::shared_ptr<Core::VibrationService> _vibrationService;
};

} // namespace Tarnvale::Gameplay::Tutorial
