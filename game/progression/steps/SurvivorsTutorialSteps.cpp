/*
 * Runs the two tutorial steps about rescuing survivors. Both send their start event, ask the saved
 * level data whether a rescue has already happened, and only then wait for a world object to
 * appear, show the screen and place arrow and focus. The first goes through a list of survivors
 * until each is rescued; the second points at the expedition car and waits until it is cancelled.
 */
#include "game/progression/steps/SurvivorsTutorialSteps.h"

#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/progression/StepTargetScope.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

/// The survivor's saved record says it was rescued. A rescued survivor clears itself when its
/// level runs again, so the registry alone would keep a step waiting for it for good.
bool IsSavedRescued(Persistence::LevelPersistenceService* storage, const World::WorldObjectId& id) {
    // False covers missing storage, no saved object, no survivor record and a record not yet
    // unlocked alike, so it means "not known to be rescued" and the caller goes on to look for the
    // live survivor.
    std::shared_ptr<Persistence::PersistentObject> object;
    if (!storage || !storage->TryGet(id, object))
        return false;
    std::shared_ptr<Persistence::SurvivorPersistentComponent> record;
    return object->TryGetFirst(record) && record->IsUnlocked;
}

// Asks the live survivor, where the helper above asks the save. A survivor without a record counts
// as not rescued, so a wait on this goes on until a record exists and is unlocked.
bool IsRescued(const Combat::SurvivorFlow& survivor) {
    const auto* record = survivor.SurvivorPersistence();
    return record && record->IsUnlocked;
}

} // namespace

// ---- SurvivorsTutorialStep -----------------------------------------------------------------

const Engine::FieldList<SurvivorsTutorialStep>& SurvivorsTutorialStep::Fields() {
    using S = SurvivorsTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("SurvivorsTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_survivorIds", &S::_survivorIds)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> SurvivorsTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return RescueSurvivorAsync(ct); }};
}

Engine::Task<> SurvivorsTutorialStep::RescueSurvivorAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    // An empty list completes the step right after its start event, with no screen.
    if (_survivorIds.empty())
        co_return;
    auto storage = Resolve<Persistence::LevelPersistenceService>();
    std::vector<Combat::SurvivorFlow*> survivors;
    // Entries are checked and awaited one by one, so an unset entry throws only after the entries
    // before it have been dealt with.
    for (const auto& asset : _survivorIds) {
        if (!asset || !asset->Id())
            throw Engine::InvalidOperationException("Step '" + Path() + "': an entry of _survivorIds is not set.");
        // Must come before the lookup below, which would wait for a survivor that may not appear
        // again.
        if (IsSavedRescued(storage.get(), *asset->Id()))
            continue;
        Combat::SurvivorFlow* survivor = co_await GetObjectAsync<Combat::SurvivorFlow>(asset->Id(), ct);
        // Checked again on the live object, since the rescue may have happened during the wait
        // above.
        if (!IsRescued(*survivor))
            survivors.push_back(survivor);
    }
    if (survivors.empty())
        co_return;
    if (_info.FocusOnStart())
        FocusTargetAsync(survivors.front()->GetTransform());
    ShowScreen(_info, nullptr, false, nullptr);
    // The survivors are taken in authored order. With A, B and C listed and B saved as rescued,
    // the list is A, C; if the player frees C first, the arrow stays on A, and C's check already
    // holds when its turn comes.
    for (Combat::SurvivorFlow* survivor : survivors) {
        // Declared inside the loop so that each survivor's scope is destroyed before the next one
        // shows its arrow.
        StepTargetScope scope(*this);
        scope.ShowArrow(survivor->GetTransform(), _info.ArrowPositionY());
        SetFocusTarget(survivor->GetTransform());
        auto rescued = [survivor] { return IsRescued(*survivor); };
        co_await Engine::WaitUntil(rescued, ct);
    }
}

// ---- SurvivorsInExpeditionTutorialStep -----------------------------------------------------

const Engine::FieldList<SurvivorsInExpeditionTutorialStep>& SurvivorsInExpeditionTutorialStep::Fields() {
    using S = SurvivorsInExpeditionTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("SurvivorsInExpeditionTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_expeditionCarId", &S::_expeditionCarId)
                                                   .Field("_survivorId", &S::_survivorId)
                                                   .Field("_info", &S::_info);
    return fields;
}

// Gives null for a missing asset as well as for an asset without an id. The pointer is not owning:
// the asset keeps the id.
const World::WorldObjectId* SurvivorsInExpeditionTutorialStep::ExpeditionCarId() const {
    return _expeditionCarId && _expeditionCarId->Id() ? _expeditionCarId->Id().get() : nullptr;
}

const World::WorldObjectId* SurvivorsInExpeditionTutorialStep::SurvivorId() const {
    return _survivorId && _survivorId->Id() ? _survivorId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> SurvivorsInExpeditionTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return RescueSurvivorAsync(ct); }};
}

Engine::Task<> SurvivorsInExpeditionTutorialStep::RescueSurvivorAsync(Engine::CancellationToken ct) {
    if (!ExpeditionCarId())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _expeditionCarId is not set.");
    SendStepStartAnalytics(&_info);
    // The survivor is optional: without one, no saved rescue is looked up. This check also runs
    // before the wait for the car, so a step already fulfilled does not wait for it.
    if (SurvivorId() && IsSavedRescued(Resolve<Persistence::LevelPersistenceService>().get(), *SurvivorId()))
        co_return;
    Engine::Transform* target = GetTargetPoint(co_await GetObjectAsync<World::WorldObjectFlow>(_expeditionCarId->Id(), ct));
    if (_info.FocusOnStart())
        FocusTargetAsync(target);
    ShowScreen(_info, nullptr, false, nullptr);
    // Lives in the coroutine's frame, so it lasts through the endless wait below and is destroyed
    // when the coroutine is unwound.
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY());
    SetFocusTarget(target);
    // Only leaving the level (or the debug skip) ends this step: a rescue meanwhile does not.
    auto never = [] { return false; };
    co_await Engine::WaitUntil(never, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
