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

namespace Tarnvale::Gameplay::Tutorial {

/// Collect MaxAmountToCollect units of a consumable a craft building makes (the pump's fuel):
/// the counter counts the stock's gains only, from the stock at the start with
/// _useExistingAmount. Led to the building by the task and the camera, with no arrow or indicator.
class GasolineTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _consumableId = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<GasolineTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> CollectAsync(Engine::CancellationToken ct);

    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _consumableId;
    TutorialInfo _info;
    bool _useExistingAmount = false;
};

} // namespace Tarnvale::Gameplay::Tutorial
