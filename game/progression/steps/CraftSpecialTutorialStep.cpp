/*
 * Guides the making of a consumable by watching two values each frame: the stock, which decides
 * when the step ends, and the building's finished units, which decide which task is on screen. It
 * waits for a craft building of the consumable to exist, points the arrow and indicator at it,
 * then loops. The checks, the stock and both tasks come from CraftStepBase.
 */
#include "game/progression/steps/CraftSpecialTutorialStep.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/progression/StepTargetScope.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<CraftSpecialTutorialStep>& CraftSpecialTutorialStep::Fields() {
    static const Engine::FieldList<CraftSpecialTutorialStep> fields =
        Engine::FieldList<CraftSpecialTutorialStep>("CraftSpecialTutorialStep").Base(CraftStepBase::Fields());
    return fields;
}

std::vector<TutorialSubStep> CraftSpecialTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return CraftAsync(ct); }};
}

Engine::Task<> CraftSpecialTutorialStep::CraftAsync(Engine::CancellationToken ct) {
    // Copied into the coroutine, since the lambda below refers to it while the wait is suspended.
    const std::string name = RequireConsumable().Name();
    SendStepStartAnalytics(&_craftInfo);
    if (IsUnlockBuildingUnlocked())
        co_return;
    const int amountToCollect = _craftInfo.MaxAmountToCollect();
    if (_useExistingAmount && Stock() >= amountToCollect)
        co_return;
    auto found = [this, &name] { return FindCraftBuildingCached(name) != nullptr; };
    co_await Engine::WaitUntil(found, ct);
    Buildings::CraftBuildingFlow* building = FindCraftBuildingCached(name);
    Engine::Transform* target = GetTargetPoint(building);
    SetWorldObjects(building);

    ShowScreen(_craftInfo, target, false, nullptr);
    ScreenSetCollectedAmount(0);
    // Tied to this coroutine's scope, so the arrow and indicator also go when a wait is cancelled.
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _craftInfo.ArrowPositionY()).ShowIndicator(target, _craftInfo.Icon());
    if (_craftInfo.FocusOnStart())
        FocusTargetAsync(target);
    if (_useExistingAmount && Stock() >= amountToCollect)
        co_return;

    bool isShowing = true;
    while (Stock() < amountToCollect) {
        co_await Engine::Yield(ct);
        ScreenSetCollectedAmount(Stock());
        // Brings the craft task back after a pickup. When that pickup filled the stock, the loop
        // has already ended and the craft task is not shown again.
        if (!isShowing) {
            ShowScreen(_craftInfo, target, false, nullptr);
            isShowing = true;
        }
        if (FinishedUnits(*building) >= 1) {
            // With 2 in stock, the collect task stays up until the stock reads 3 or more.
            const int oldValue = Stock();
            ShowScreen(_collectInfo, target, false, nullptr);
            auto taken = [this, oldValue] { return Stock() > oldValue; };
            co_await Engine::WaitUntil(taken, ct);
            isShowing = false;
        }
    }
    SetWorldObjects(nullptr);
}

} // namespace Tarnvale::Gameplay::Tutorial
