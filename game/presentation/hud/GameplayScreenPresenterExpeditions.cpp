// The expeditions buttons, one per expedition group, and the tutorial hand over them.
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Hud {

using Ui::ScreenOpenType;
using World::UnlockBuildingStates;

// Each group gets its own task and the loop doesn't wait for it, so a group whose car is still
// locked doesn't hold back the groups after it.
void GameplayScreenPresenter::RunAllExpeditions(Engine::CancellationToken token) {
    // The selection and requirement presenters are handed in by the expeditions' binding.
    for (const std::string& group : _expeditions.ExpeditionGroups())
        RunExpeditions(group, token).Forget();
}

// A press on the HUD button and a step into the building both end here. The state is read at that
// moment, not when the handlers were wired, so a building unlocked later switches from the
// requirement screen to the selection screen without new wiring.
void GameplayScreenPresenter::OpenExpeditionScreensOf(const std::string& infoName, const IHudUnlockBuilding& expeditionBuilding) {
    if (expeditionBuilding.StateProperty().Value() == UnlockBuildingStates::Unlocked)
        RunExpeditionsSelectionScreen(ScreenOpenType::RequiredClick, nullptr, infoName);
    else
        RunExpeditionsRequirementScreen(ScreenOpenType::Auto, infoName, nullptr);
}

// The name is taken by value because the coroutine suspends and still needs it after the caller's
// loop has moved on. The button stays hidden until the car exists, the car is unlocked and the
// expedition building exists, in that order.
Engine::Task<> GameplayScreenPresenter::RunExpeditions(std::string infoName, Engine::CancellationToken token) {
    ExpeditionsButton* button = _screen.AddExpeditionsButton(infoName, _expeditions.GetExpeditionIcon(infoName));
    button->SetActive(false);
    IHudWorld& world = *_services.World;

    // A group that names no car building keeps its button hidden, as one whose car never unlocks.
    const std::shared_ptr<World::WorldObjectId> carId = _expeditions.GetCarBuildingUnlockObjectIdByName(infoName);
    if (!carId)
        co_return;
    IHudUnlockBuilding* car = nullptr;
    // The look-up is repeated until it finds the building, and the assignment inside the condition
    // leaves the result in `car` for the next wait.
    co_await Engine::WaitUntil([&] { return (car = world.FindUnlockBuilding(*carId)) != nullptr; }, token);
    co_await Engine::WaitUntil([&] { return car->StateProperty().Value() == UnlockBuildingStates::Unlocked; }, token);

    const std::shared_ptr<World::WorldObjectId> buildingId = _expeditions.GetExpeditionBuildingUnlockObjectId(infoName);
    if (!buildingId)
        co_return;
    IHudUnlockBuilding* building = nullptr;
    // Only the building's presence is awaited, not its unlock. The button can therefore show while
    // the building is locked, and a press then leads to the requirement screen.
    co_await Engine::WaitUntil([&] { return (building = world.FindUnlockBuilding(*buildingId)) != nullptr; }, token);

    button->SetActive(true);
    // The handlers can run after this coroutine has returned, so they capture the name and the
    // pointer by value and not as references to its locals.
    _disposable->Add(button->OnButtonClickAsObservable().Subscribe(
        [this, infoName, building](const Engine::Unit&) { OpenExpeditionScreensOf(infoName, *building); }));
    _disposable->Add(building->OnEnterInteractAsObservable().Subscribe(
        [this, infoName, building](const Engine::Unit&) { OpenExpeditionScreensOf(infoName, *building); }));
    button->NotificationActive(false);

    IHudTutorialNotification* notification = world.FindTutorialNotification();
    if (!notification)
        co_return;
    // The event reaches each group that got this far with its building unlocked. The dot lights
    // only where the id equals the group's car id; a null id or another car's id turns it off.
    _disposable->Add(notification->OnTutorialStepPickupExpeditionsEventAsObservable()
                         .Where([building](const std::shared_ptr<World::WorldObjectId>&) {
                             return building->StateProperty().Value() == UnlockBuildingStates::Unlocked;
                         })
                         .Subscribe([this, button, carId](const std::shared_ptr<World::WorldObjectId>& id) {
                             button->NotificationActive(id && *id == *carId);
                             Slot(HudScreenKind::TutorialNotification).End();
                             _screen.PlayHandAnimation(GameplayScreen::IdleAnim(), nullptr);
                         }));

    const std::optional<Core::Guid> fuel = _expeditions.FirstExpeditionEntryConsumable();
    // Without an entry consumable this stays null, and the loop below keeps polling without ever
    // showing the hand.
    const Engine::IReadOnlyReactiveProperty<int>* amount = fuel ? &_consumables.AmountProperty(*fuel) : nullptr;
    auto* buttonRect = dynamic_cast<Engine::RectTransform*>(button->GetTransform());
    while (!token.IsCancellationRequested()) {
        // Yielding first in each pass keeps the `continue` below from spinning without giving up
        // control.
        co_await Engine::Yield(token);
        if (!notification->FirstNotification())
            co_return;
        // An amount of 0 keeps the loop waiting, while 1 is enough to point the hand at the
        // button.
        if (building->StateProperty().Value() != UnlockBuildingStates::Unlocked || !amount || amount->Value() < 1)
            continue;
        ScreenKindSlot& hand = Slot(HudScreenKind::TutorialNotification);
        // The source is replaced before the token is read, so the hand runs on the new source's
        // token and not on the earlier one.
        hand.ReplaceSource();
        // Only a cancellation ends the endless hand, and it ends this group's loop with it.
        co_await TutorialFocusNotification(kEndlessHandIterations, buttonRect, hand.Token());
    }
}

// One pass holds the focus for 0.95 and the idle pose for 1.0, so a count of 3 takes 3 x 1.95 =
// 5.85 in delays. Zero returns without touching the animation; a negative count skips the loop and
// only sets the idle pose.
Engine::Task<> GameplayScreenPresenter::TutorialFocusNotification(int iteration, Engine::RectTransform* tr,
                                                                  Engine::CancellationToken token) {
    if (iteration == 0)
        co_return;
    // A finite count ends the hand on its own; a cancellation ends it sooner.
    while (iteration > 0 && !token.IsCancellationRequested()) {
        _screen.PlayHandAnimation(GameplayScreen::FocusAnim(), tr);
        co_await Engine::Delay(0.95, token);
        --iteration;
        _screen.PlayHandAnimation(GameplayScreen::IdleAnim(), nullptr);
        co_await Engine::Delay(1.0, token);
    }
    _screen.PlayHandAnimation(GameplayScreen::IdleAnim(), nullptr);
}

} // namespace Tarnvale::Gameplay::Hud
