/*
 * Runs the building that opens expeditions once its requirements are met. On run it moves a
 * building that is not yet unlocked to Claim, asks for the fuel popup, listens to the zone and
 * starts a coroutine that checks the requirements one after another, a step per frame. When the
 * list is used up the coroutine sets the flow to Unlocked, which closes the popup and changes
 * which screen the zone opens. The watch, the zone subscription and the popup each have their own
 * handle, and OnClear releases them before the base class clears.
 */
#include "game/buildings/exits/UnlockExpeditionsBuildingView.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/buildings/ui/ExitBuildingScreens.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingInteractable.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/world/ILevelRun.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockExpeditionsBuildingView>& UnlockExpeditionsBuildingView::Fields() {
    using V = UnlockExpeditionsBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("UnlockExpeditionsBuildingView")
                                                   .Base(UnlockBuildingViewBase::Fields())
                                                   .Field("_gasolineId", &V::_gasolineId);
    return fields;
}

UnlockExpeditionsBuildingView::UnlockExpeditionsBuildingView(const UnlockExpeditionsBuildingView& other)
    : UnlockBuildingViewBase(other), _gasolineId(other._gasolineId) {}

// A scene torn down without a clear must not leave the watch waiting on a dead view.
UnlockExpeditionsBuildingView::~UnlockExpeditionsBuildingView() { CancelWatch(); }

void UnlockExpeditionsBuildingView::OnCopied(const Engine::CopyMap& map) { UnlockBuildingViewBase::OnCopied(map); }

void UnlockExpeditionsBuildingView::OnInit() {
    UnlockBuildingViewBase::OnInit();
    UnlockBuildingFlow* flow = Flow();
    // A missing flow or fuel id fails here because OnRun and CreatePopup dereference them without
    // a check.
    if (!flow)
        throw Engine::InvalidOperationException("UnlockExpeditionsBuildingView on '" + GetGameObject()->Path() +
                                                "' has no UnlockBuildingFlow.");
    if (!_gasolineId)
        throw Engine::InvalidOperationException("UnlockExpeditionsBuildingView on '" + GetGameObject()->Path() +
                                                "' has no _gasolineId.");
    // Expeditions and the gameplay screen may be null. Without expeditions the requirement list
    // stays empty and the zone opens nothing; without the gameplay screen there are no popups or
    // screens.
    _expeditions = flow->TryResolve<IBuildingExpeditions>();
    _consumables = flow->Resolve<Consumables::ConsumablesService>();
    _level = flow->Resolve<Persistence::LevelPersistenceService>();
    _hud = flow->TryResolve<Hud::GameplayScreenPresenter>();
}

void UnlockExpeditionsBuildingView::OnRun() {
    // The base's interaction subscriptions are not wanted: the popup belongs to the run's start.
    UnlockBuildingFlow& flow = *Flow();
    // Settled before ShowPopup, since CreatePopup refuses to open for an Unlocked building. A
    // building that is already Unlocked keeps its state.
    if (flow.GetState() != UnlockBuildingStates::Unlocked)
        flow.SetState(UnlockBuildingStates::Claim);
    ShowPopup();
    // Emptied first so that a second run does not open the screens twice per entry.
    _zone.Clear();
    if (UnlockBuildingInteractable* interactable = Interactable())
        _zone.Add(interactable->OnEnterInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { OpenExpeditionScreens(); }));
    // The watch ends with the level as well: its scene may go before the objects are cleared.
    const std::shared_ptr<World::ILevelRun> levelRun = Flow()->TryResolve<World::ILevelRun>();
    Engine::CancellationTokenSource own;
    // With a level run the linked source also fires when the level's token does; without one the
    // plain source is used. In both cases CancelWatch works on `_watch` alone.
    _watch = std::make_unique<Engine::CancellationTokenSource>(
        levelRun ? Engine::CancellationTokenSource::CreateLinkedTokenSource(own.Token(), levelRun->LevelToken())
                 : std::move(own));
    WatchRequirementsAsync(_watch->Token()).Forget();
}

// Ends only the watch; the zone subscription and the popup remain until OnClear.
void UnlockExpeditionsBuildingView::OnStop() { CancelWatch(); }

// Called from the destructor, OnStop and OnClear in whatever order they come; the reset turns
// repeated calls into no-ops.
void UnlockExpeditionsBuildingView::CancelWatch() {
    if (_watch) {
        _watch->Cancel();
        _watch->Dispose();
        _watch.reset();
    }
}

void UnlockExpeditionsBuildingView::OnClear() {
    CancelWatch();
    _zone.Clear();
    if (_popupBag) {
        _popupBag->Dispose();
        _popupBag.reset();
    }
    // The cached components belong to the requirement being watched, so a later run must look them
    // up afresh.
    _watchedState.reset();
    _watchedSurvivor.reset();
    UnlockBuildingViewBase::OnClear();
}

void UnlockExpeditionsBuildingView::OpenExpeditionScreens() {
    if (!_hud || !_expeditions)
        return;
    // An empty name means that no expedition group uses this building, so there is no screen to
    // open.
    const std::string group = _expeditions->GroupNameOfBuilding(*Flow()->Id());
    if (group.empty())
        return;
    // The state is read at each entry, so the same zone leads to the requirements first and to the
    // selection once unlocked.
    if (Flow()->GetState() == UnlockBuildingStates::Unlocked)
        _hud->RunExpeditionsSelectionScreen(Gameplay::Ui::ScreenOpenType::RequiredClick, nullptr, group);
    else
        _hud->RunExpeditionsRequirementScreen(Gameplay::Ui::ScreenOpenType::Auto, group);
}

Engine::Task<> UnlockExpeditionsBuildingView::WatchRequirementsAsync(Engine::CancellationToken ct) {
    _requirementIds.clear();
    if (_expeditions)
        _requirementIds = _expeditions->RequirementIdsOfBuilding(*Flow()->Id());
    // The index only moves forward: a requirement that was met once is not checked again, even if
    // it changes later.
    _watchIndex = 0;
    // The first check waits a frame, so the unlock does not happen inside OnRun even with an empty
    // list.
    co_await Engine::NextFrame(ct);
    while (_watchIndex < _requirementIds.size()) {
        const std::shared_ptr<World::WorldObjectId>& id = _requirementIds[_watchIndex];
        // A null id counts as met. With three requirements already met, they pass on frames 1, 2
        // and 3, and the unlock comes on frame 3 because the last one breaks out without another
        // wait.
        if (!id || IsRequirementMet(*id)) {
            // Dropped before moving on, otherwise IsRequirementMet would judge the next id by the
            // previous object's component.
            _watchedState.reset();
            _watchedSurvivor.reset();
            if (++_watchIndex == _requirementIds.size())
                break;
        }
        co_await Engine::NextFrame(ct);
    }
    Flow()->SetState(UnlockBuildingStates::Unlocked);
}

bool UnlockExpeditionsBuildingView::IsRequirementMet(const World::WorldObjectId& id) {
    // The lookup runs only while nothing is cached; after that each frame just reads the
    // component's current value.
    if (!_watchedState && !_watchedSurvivor) {
        std::shared_ptr<Persistence::PersistentObject> object;
        // A requirement whose object was never saved counts as met.
        if (!_level->TryGet(id, object) || !object)
            return true;
        _watchedState = object->FirstOrDefault<Persistence::UnlockBuildingStatePersistentComponent>();
        // The survivor component is tried only when there is no building state, so the building
        // state decides when an object has both.
        if (!_watchedState)
            _watchedSurvivor = object->FirstOrDefault<Persistence::SurvivorPersistentComponent>();
        // A saved object with neither component is not met. Nothing was cached, so the lookup is
        // repeated on the next frame.
        if (!_watchedState && !_watchedSurvivor)
            return false;
    }
    if (_watchedState)
        return _watchedState->Value() == UnlockBuildingStates::Unlocked;
    // Not null here: the lookup returns early unless it found at least one of the two components.
    return _watchedSurvivor->IsUnlocked;
}

bool UnlockExpeditionsBuildingView::IsPopupShown() const { return Screen() != nullptr; }

ExpeditionsBuildingScreen* UnlockExpeditionsBuildingView::Screen() const {
    return _presenter ? _presenter->Screen() : nullptr;
}

void UnlockExpeditionsBuildingView::CreatePopup(Engine::Transform* popupPoint) {
    if (IsPopupShown() || !_hud)
        return;
    if (Flow()->GetState() == UnlockBuildingStates::Unlocked)
        return;
    const Engine::IReadOnlyReactiveProperty<int>& fuel = _consumables->GetAmountProp(*_gasolineId);
    // The popup is a notice about missing fuel, so one unit or more means there is nothing to
    // show.
    if (fuel.Value() >= 1)
        return;
    _presenter = _hud->ScreenPopups().ShowScreen<ExpeditionsBuildingScreenPresenter, ExpeditionsBuildingScreen>(
        popupPoint, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    if (_popupBag)
        _popupBag->Dispose();
    // If a subscription fires while it is being added, DestroyPopup empties `_popupBag`; the local
    // pointer keeps the bag valid for the next Add.
    auto bag = std::make_shared<Engine::CompositeDisposable>();
    _popupBag = bag;
    // Reaching 1 closes the popup and ends this subscription with it, so fuel falling back to 0
    // does not reopen it from here.
    bag->Add(fuel.AsObservable().Subscribe([this](const int& amount) {
        if (amount < 1)
            UpdatePopup(Flow()->GetState());
        else
            DestroyPopup();
    }));
    // The garage unlocking by itself (its requirements met) takes the fuel notice away too.
    bag->Add(Flow()->StateProperty().Subscribe([this](const UnlockBuildingStates& state) { UpdatePopup(state); }));
    // Catches a state that became Unlocked while the popup was being opened.
    UpdatePopup(Flow()->GetState());
}

// Only ever closes the popup; the other states leave it as it is.
void UnlockExpeditionsBuildingView::UpdatePopup(UnlockBuildingStates state) {
    if (state == UnlockBuildingStates::Unlocked)
        DestroyPopup();
}

void UnlockExpeditionsBuildingView::DestroyPopup() {
    if (_popupBag) {
        // Kept alive to the end of this call: it may be the bag whose subscription called us.
        const std::shared_ptr<Engine::CompositeDisposable> bag = std::move(_popupBag);
        bag->Dispose();
    }
    // Tested separately from the bag, since the screen may already be gone when the subscriptions
    // are dropped.
    if (IsPopupShown())
        _presenter->Stop();
}

} // namespace Tarnvale::Gameplay::Buildings
