/*
 * Shows a card that describes the expedition's target, and ends when the card's screen does.
 * ShouldShow decides once, at the start of WorkAsync, from the expedition's state, its play count
 * and the target object; when it says no, the sub-step finishes at once and the chain moves on.
 * The screen factory comes from the level through OnConstruct and may be null until a card is
 * really needed.
 */
#include "game/progression/steps/ExpeditionTargetTutorialStep.h"

#include <optional>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "game/expeditions/ExpeditionInfo.h"
#include "game/expeditions/ExpeditionState.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/info/TutorialStepScreen.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/world/ITargetDescriptionTutorialComponent.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<ExpeditionTargetTutorialStep>& ExpeditionTargetTutorialStep::Fields() {
    using S = ExpeditionTargetTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionTargetTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_targetObjectId", &S::_targetObjectId)
                                                   .Field("_sprite", &S::_sprite)
                                                   .Field("_descriptionText", &S::_descriptionText)
                                                   .Field("_descriptionLocalization", &S::_descriptionLocalization);
    return fields;
}

void ExpeditionTargetTutorialStep::Construct(std::shared_ptr<Ui::ScreenFactory> screenFactory) {
    _screenFactory = std::move(screenFactory);
}

void ExpeditionTargetTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Construct(resolver.TryResolve<Ui::ScreenFactory>());
}

// Null when no asset is set or the asset has no id. The pointer belongs to the asset, so it is for
// use at once and not for keeping.
const World::WorldObjectId* ExpeditionTargetTutorialStep::TargetObjectId() const {
    return _targetObjectId && _targetObjectId->Id() ? _targetObjectId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> ExpeditionTargetTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return WorkAsync(ct); }};
}

// The tests run from the expedition down to the target, and a later one relies on those before it:
// the service is used only after its null check, and the id only after TargetObjectId has given
// one.
bool ExpeditionTargetTutorialStep::ShouldShow() const {
    Expeditions::ExpeditionsService* expeditions = ExpeditionsService();
    if (!IsExpedition() || !expeditions)
        return false;
    if (expeditions->GetExpeditionInfo().State == Expeditions::ExpeditionState::Completed)
        return false;
    // No play record is treated as never played, so no card is shown.
    const auto& played = expeditions->CurrentExpedition()->ExpeditionPlayedCountPersistence();
    if (!played)
        return false;
    // The count is kept per expedition index. With a record of 2 for index 0 and none for index 1,
    // index 0 goes on to the target checks and index 1 shows nothing; a stored 0 is the same as no
    // entry.
    const auto count = played->PlayedCountByKeyIndex.find(expeditions->GetExpeditionIndex());
    if (count == played->PlayedCountByKeyIndex.end() || count->second <= 0)
        return false;
    if (!TargetObjectId())
        return false;
    World::WorldObjectFlow* target = GetObject(*TargetObjectId());
    World::ITargetDescriptionTutorialComponent* description = nullptr;
    // The order matters: TryGet fills `description`, which the last test reads. A target that is
    // not registered at this moment means no card, as nothing here waits for it.
    return target && target->TryGet(description) && !description->TargetIsCompleted();
}

Engine::Task<> ExpeditionTargetTutorialStep::WorkAsync(Engine::CancellationToken ct) {
    // Comes before the factory check, so a level without a factory throws only when there is a
    // card to show.
    if (!ShouldShow())
        co_return;
    if (!_screenFactory)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the level has no screen factory.");
    // No sprite name is passed on as no value, not as an empty name.
    std::optional<std::string> sprite;
    if (!_sprite.empty())
        sprite = _sprite;
    // Lives in the coroutine's frame, and so lasts until RunAsync has returned.
    Info::TutorialStepScreenPresenter presenter(*_screenFactory, PlayerInputService(),
                                                {_descriptionLocalization, _descriptionText}, std::move(sprite));
    co_await presenter.RunAsync(Ui::ScreenOpenType::Auto, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
