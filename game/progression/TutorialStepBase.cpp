/*
 * Common ground of the tutorial steps: it runs a step's sub-steps in order, remembers how far the
 * player got, and offers derived steps helpers for the screen, camera, input and world. Inject
 * must come first, then Init, which resolves the services and binds the saved state, then
 * RunAsync. RunAsync takes the sub-steps from CreateSubSteps, skips those already counted in the
 * saved progress and adds one after each that ends. The lookups at the end let a step tell from
 * live buildings or saved data that its goal is already met.
 */
#include "game/progression/TutorialStepBase.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/IConsumableFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/progression/ITutorialCheatInfo.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/TutorialInfo.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/ReactiveValuePersistentComponent.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Tutorial {

// Only the id provider is listed; the services and the run's state are filled by Init and
// RunAsync.
const Engine::FieldList<TutorialStepBase>& TutorialStepBase::Fields() {
    static const Engine::FieldList<TutorialStepBase> fields =
        Engine::FieldList<TutorialStepBase>("TutorialStepBase").Field("_id", &TutorialStepBase::_id);
    return fields;
}

TutorialStepBase::~TutorialStepBase() = default;

void TutorialStepBase::Inject(Engine::IResolver& resolver) {
    // The services come from the level's container at Init: several (the toasts, the arrow
    // pools) stand on the level's pools, filled only after the scene has loaded.
    _resolver = &resolver;
}

// Called once, from the first Init after an injection. C++ leaves the order in which the arguments
// of Construct are evaluated open, so no service here may rely on another having been resolved
// before it.
void TutorialStepBase::ResolveServices() {
    Engine::IResolver& resolver = *_resolver;
    // Carries the dynamic type, hence the derived step and not this base, and stays open until
    // OnConstruct has returned.
    Engine::DiContainer::ResolveFrame frame(typeid(*this));
    // The arrow pools are received and never kept: they are not resolved.
    Construct(resolver.Resolve<Persistence::LevelPersistenceService>(), resolver.Resolve<ITutorialScreenPresenter>(),
              resolver.Resolve<Interaction::ICameraTargetingService>(), resolver.Resolve<Indicators::OffscreenIndicatorsService>(),
              nullptr, nullptr, resolver.Resolve<Player::PlayerInputService>(), resolver.Resolve<World::WorldObjectsService>(),
              resolver.Resolve<Consumables::ConsumablesData>(), resolver.Resolve<Consumables::ConsumablesService>(),
              resolver.Resolve<Toasts::ToastsService>(), resolver.Resolve<Expeditions::ExpeditionsService>(),
              resolver.Resolve<Combat::WeaponsData>(), resolver.Resolve<Hud::GameplayScreenPresenter>(),
              resolver.Resolve<IHighlightInfoComponent>(), resolver.Resolve<ITutorialCheatInfo>(),
              resolver.Resolve<Localization::UiScreensTutorialData>());
    // Comes after Construct, so a derived step finds the base services already set when it
    // resolves its own.
    OnConstruct(resolver);
}

// A copied step would still point at the provider of its source; the map replaces it with the
// provider that belongs to the copy.
void TutorialStepBase::OnCopied(const Engine::CopyMap& map) { _id = map.MapAs(_id); }

// Only stores what it is given. The two unnamed pool parameters are dropped, which is why the
// caller can pass null for them.
void TutorialStepBase::Construct(std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                 std::shared_ptr<ITutorialScreenPresenter> screenPresenter,
                                 std::shared_ptr<Interaction::ICameraTargetingService> cameraTargetingService,
                                 std::shared_ptr<Indicators::OffscreenIndicatorsService> offscreenIndicatorsService,
                                 std::shared_ptr<Indicators::ArrowsPool>, std::shared_ptr<Indicators::UiArrowsPool>,
                                 std::shared_ptr<Player::PlayerInputService> playerInputService,
                                 std::shared_ptr<World::WorldObjectsService> world,
                                 std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                                 std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                                 std::shared_ptr<Toasts::ToastsService> toastsService,
                                 std::shared_ptr<Expeditions::ExpeditionsService> expeditionsService,
                                 std::shared_ptr<Combat::WeaponsData> weaponsData,
                                 std::shared_ptr<Hud::GameplayScreenPresenter> gameplayScreenPresenter,
                                 std::shared_ptr<IHighlightInfoComponent> highlightInfoComponent,
                                 std::shared_ptr<ITutorialCheatInfo> tutorialCheat,
                                 std::shared_ptr<Localization::UiScreensTutorialData> uiScreensTutorialData) {
    _levelPersistenceService = std::move(levelPersistenceService);
    _screenPresenter = std::move(screenPresenter);
    _cameraTargetingService = std::move(cameraTargetingService);
    _offscreenIndicatorsService = std::move(offscreenIndicatorsService);
    _playerInputService = std::move(playerInputService);
    _world = std::move(world);
    _consumablesData = std::move(consumablesData);
    _consumablesService = std::move(consumablesService);
    _toastsService = std::move(toastsService);
    _expeditionsService = std::move(expeditionsService);
    _weaponsData = std::move(weaponsData);
    _gameplayScreenPresenter = std::move(gameplayScreenPresenter);
    _highlightInfoComponent = std::move(highlightInfoComponent);
    _tutorialCheat = std::move(tutorialCheat);
    _uiScreensTutorialData = std::move(uiScreensTutorialData);
}

// Null when there is no provider or the provider holds no id. Init then leaves the step without
// saved state, and RunAsync ends at once.
const World::WorldObjectId* TutorialStepBase::Id() const { return _id ? _id->Id().get() : nullptr; }

Core::Guid TutorialStepBase::CalcGuidFromName() const { return Core::GuidFromObject::CalcGuidFromName(*GetGameObject()); }

// Meant for error texts, hence an empty string instead of a failure when there is no game object.
std::string TutorialStepBase::Path() const { return GetGameObject() ? GetGameObject()->Path() : std::string(); }

// May be called again: the services are resolved only the first time, because the resolver is
// dropped after use, while the index, state, flow and unique id are worked out anew.
void TutorialStepBase::Init(int index) {
    if (_resolver) {
        ResolveServices();
        _resolver = nullptr;
    }
    _tutorialIndex = index;
    if (const World::WorldObjectId* id = Id()) {
        try {
            _state = Persistence::PersistenceServiceExtension::GetComponent<Persistence::TutorialPersistentComponent>(
                *_levelPersistenceService, *id);
        } catch (const std::exception& e) {
            // Adds the step's path to the message, since the persistence error alone does not tell
            // which scene object holds the id.
            throw Engine::InvalidOperationException(std::string(e.what()) + " (step " + Path() + ")");
        }
    } else {
        _state = nullptr;
    }
    _tutorialFlow = _world ? _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
    // The runner initialises its slots before the registry lists it in a level it joins late.
    if (!_tutorialFlow)
        _tutorialFlow = GetGameObject()->GetComponentInParent<Utils::Tutorial::TutorialFlow>(true);
    // Resolving through the flow has to wait until it is initialised. Before that the debug flag
    // keeps the value it had.
    if (_tutorialFlow && _tutorialFlow->IsInited()) {
        auto application = _tutorialFlow->TryResolve<Engine::Application>();
        _isDebugBuild = application && application->IsDebugBuild();
    }
    // The sibling index separates siblings whose names give the same guid: guid G at index 3
    // becomes G:3. Renaming or reordering the object therefore changes the id.
    _uniqueId = CalcGuidFromName().ToString() + ":" + std::to_string(GetTransform()->SiblingIndex());
    // Last on purpose: the derived step can rely on the state, the flow and the unique id, though
    // the first two may be null.
    OnInit();
}

// Lets one frame pass and then waits for a player flow, so sub-steps are not created before there
// is a player to guide.
Engine::Task<> TutorialStepBase::WaitRunAsync(Engine::CancellationToken ct) {
    co_await Engine::NextFrame(ct);
    co_await GetObjectFirstAsync<World::IPlayerFlow>(ct);
}

// Takes the sub-step by reference across a wait, so the caller must keep it alive until the task
// ends; RunAsync holds it in its own frame. Exceptions other than a cancellation pass through.
Engine::Task<> TutorialStepBase::RunSubStepAsync(TutorialSubStep& subStep) {
    // A cancellation, whether the call throws it or its task ends with it, counts as completed.
    try {
        co_await subStep();
    } catch (const Engine::OperationCanceledException&) {
    }
}

// Resumes from saved progress. With 4 sub-steps and a progress of 2, k = 1 and 2 are below 3 and
// skipped; k = 3 runs and raises the progress to 3, so k = 4 is not below 4 and runs too. Progress
// is a bare count, so CreateSubSteps must give the same order each time, or a saved count would
// point at another sub-step.
Engine::Task<> TutorialStepBase::RunAsync(Engine::CancellationToken ct) {
    if (!_state)
        co_return;
    // A level unloaded while a sub-step waits destroys the step before the cancellation resumes
    // this run: after each wait only the frame's own copies may be touched until the handle says
    // the step still lives.
    const Engine::Handle<Engine::Component> self = GetHandle();
    const std::shared_ptr<Persistence::TutorialPersistentComponent> state = _state;
    co_await WaitRunAsync(ct);
    // Closures of a run a debug request cancelled belong to a dead token: every run starts empty.
    _queue.clear();
    for (auto& subStep : CreateSubSteps(ct))
        _queue.push_back(std::move(subStep));
    int k = 0;
    while (!_queue.empty()) {
        // Moved out before the wait: the closure lives in this frame, so clearing the queue
        // meanwhile cannot destroy it while it runs.
        TutorialSubStep subStep = std::move(_queue.front());
        _queue.pop_front();
        // Counts skipped sub-steps too, which keeps k in line with the saved progress.
        ++k;
        if (k < _state->Progress() + 1)
            continue;
        co_await RunSubStepAsync(subStep);
        // Written through the frame's copy and before the test below, so the sub-step counts even
        // if the step was destroyed while it ran.
        state->SetProgress(state->Progress() + 1);
        if (self.IsDestroyed())
            co_return;
        OnSubStepComplete();
        co_await _screenPresenter->RunCompleteAsync();
        if (self.IsDestroyed())
            co_return;
        // Captures the service pointer and not this, so polling never touches the step. Without an
        // input service the input counts as free.
        auto inputFree = [input = _playerInputService.get()] { return !input || !input->IsBlocked(); };
        co_await Engine::WaitUntil(inputFree, ct);
        // Should the wait return although the token was cancelled, this leaves before the loop
        // reads the queue of a step that may be gone.
        ct.ThrowIfCancellationRequested();
    }
}

// The text needs a debug build, the cheat service and its switch together. If one is lacking the
// text is hidden, so an earlier one disappears once the switch is turned off and this is called
// again.
void TutorialStepBase::SetCheatInfo(const std::string& info) {
    if (!_screenPresenter || !_screenPresenter->HasCheatText())
        return;
    if (!_isDebugBuild || !_tutorialCheat || !_tutorialCheat->IsTutorialInfoEnabled()) {
        _screenPresenter->HideCheatText();
        return;
    }
    _screenPresenter->ShowCheatText(info);
}

// Uses the English text, so the mission name does not vary with the player's language. A step
// without saved state reports 0 as its number; without a record or a flow nothing is sent.
void TutorialStepBase::SendStepStartAnalytics(TutorialInfo* info) {
    if (!info || !_tutorialFlow)
        return;
    _tutorialFlow->OnStepStart({info->EngText(), _state ? _state->Step() : 0, info->Trigger(), info->LiveopsPackId()});
}

void TutorialStepBase::SendStepEndAnalytics(TutorialInfo* info) {
    if (!info || !_tutorialFlow)
        return;
    _tutorialFlow->OnStepEnd({info->EngText(), _state ? _state->Step() : 0, info->Trigger(), info->LiveopsPackId()});
}

// Hides first, so the previous task is closed before the next one opens. Note the order of
// arguments: the price flow comes last here but second in the presenter's Show.
void TutorialStepBase::ShowScreen(ITutorialInfo& info, Engine::Transform* target, bool activeSortingLayer,
                                  ITutorialUnlockPriceFlow* unlockPriceFlow) {
    _screenPresenter->Hide();
    _screenPresenter->Show(info, unlockPriceFlow, target, activeSortingLayer);
}

void TutorialStepBase::HideScreen() { _screenPresenter->Hide(); }

void TutorialStepBase::ScreenSetCollectedAmount(int amount) { _screenPresenter->SetCollectedAmount(amount); }

// RunAsync already awaits the same completion after each sub-step, so calling this inside a
// sub-step comes on top of that one.
Engine::Task<> TutorialStepBase::ShowComplete() { co_await _screenPresenter->RunCompleteAsync(); }

// Returns nothing to wait for, despite its name. Use the overload with a duration and a token when
// the sub-step must wait for the focus to finish.
void TutorialStepBase::FocusTargetAsync(Engine::Transform* target) { _screenPresenter->FocusTarget(target); }

Engine::Task<> TutorialStepBase::FocusTargetAsync(Engine::Transform* target, float duration, Engine::CancellationToken ct) {
    co_await _screenPresenter->FocusTargetAsync(target, duration, ct);
}

void TutorialStepBase::SetFocusTarget(Engine::Transform* target) { _screenPresenter->SetFocusTarget(target); }

void TutorialStepBase::RemoveFocusTarget() { _screenPresenter->RemoveFocusTarget(); }

void TutorialStepBase::SetFocusProvider(std::shared_ptr<ITutorialTargetProvider> provider) {
    _screenPresenter->SetFocusProvider(std::move(provider));
}

std::shared_ptr<Engine::IDisposable> TutorialStepBase::SubscribeFocusPanelClick(std::function<void()> onClick) {
    return _screenPresenter->SubscribeFocusPanelClick(std::move(onClick));
}

// The wrapper allows an empty callback: calling an empty std::function directly would throw
// std::bad_function_call.
std::shared_ptr<Engine::IDisposable> TutorialStepBase::SubscribeFocusEnd(std::function<void()> onFocusEnd) {
    return _screenPresenter->SubscribeFocusEnd([onFocusEnd = std::move(onFocusEnd)] {
        if (onFocusEnd)
            onFocusEnd();
    });
}

// Without an expeditions service the level counts as a base level.
bool TutorialStepBase::IsExpedition() const { return _expeditionsService && _expeditionsService->IsExpedition(); }

// Does nothing in an expedition or when the flow has no indicator id. One indicator is remembered,
// so hide it before showing another, or the first can no longer be removed through
// HideOffscreenIndicator. An empty icon leaves the indicator's icon as it is.
void TutorialStepBase::ShowOffscreenIndicator(Engine::Transform* target, const std::string& icon) {
    if (IsExpedition() || !_offscreenIndicatorsService || !_tutorialFlow || !_tutorialFlow->OffscreenIndicatorId())
        return;
    _offscreenIndicator = _offscreenIndicatorsService->Add(*_tutorialFlow->OffscreenIndicatorId(), target);
    if (_offscreenIndicator && !icon.empty())
        _offscreenIndicator->SetIcon(icon);
}

// May be called at any time: with no indicator shown it returns before touching the service.
void TutorialStepBase::HideOffscreenIndicator() {
    if (!_offscreenIndicator)
        return;
    _offscreenIndicatorsService->Remove(_offscreenIndicator);
    _offscreenIndicator = nullptr;
}

std::shared_ptr<Interaction::ICameraTargetingHandle> TutorialStepBase::ChangeCameraTarget(Engine::Transform* target) {
    return _cameraTargetingService->Enqueue(target);
}

// The block belongs to whoever holds the returned object. RunAsync waits for free input between
// sub-steps, so a block kept past the end of its sub-step holds up the next one.
std::shared_ptr<Engine::IDisposable> TutorialStepBase::BlockPlayerInput() { return _playerInputService->BlockInput(); }

// Null when the catalogue is absent, so callers must test the result even for an id they know to
// be valid.
const Consumables::ConsumableData* TutorialStepBase::GetConsumableData(const Consumables::ConsumablePersistenceId& id) const {
    return _consumablesData ? _consumablesData->GetData(id) : nullptr;
}

const Consumables::ConsumableData* TutorialStepBase::GetConsumableData(const std::string& consumableName) const {
    return _consumablesData ? _consumablesData->GetData(consumableName) : nullptr;
}

// Unlike the data lookups above, this needs the consumables service to be present, because a
// reference cannot stand for a missing one.
const Engine::IReadOnlyReactiveProperty<int>& TutorialStepBase::GetConsumableAmountProp(
    const Consumables::ConsumablePersistenceId& id) {
    return _consumablesService->GetAmountProp(id);
}

void TutorialStepBase::ChangeCheatAmount(const Consumables::ConsumablePersistenceId& id, int value) {
    _consumablesService->ChangeAmount(id, value, Consumables::TransactionSource(std::string(), std::string()));
}

// Remembers one name at a time. A second call for Plank at registry version 7 returns without a
// scan; version 8 or another name scans again, so alternating between two names gains nothing.
Buildings::CraftBuildingFlow* TutorialStepBase::FindCraftBuildingCached(const std::string& consumableName) {
    if (!_world)
        return nullptr;
    // Tested every frame: the registry's scan runs only when its objects or the name change.
    if (_craftCache.version != _world->ObjectsVersion() || _craftCache.key != consumableName || !_craftCache.valid) {
        _craftCache.version = _world->ObjectsVersion();
        _craftCache.key = consumableName;
        _craftCache.valid = true;
        // A miss is remembered as well: null stays the answer until the version or the name
        // changes.
        _craftCache.craft = nullptr;
        for (World::WorldObjectFlow* flow : _world->GetObjects())
            if (auto* craft = dynamic_cast<Buildings::CraftBuildingFlow*>(flow); craft && craft->Config().CraftResult.Name == consumableName) {
                _craftCache.craft = craft;
                break;
            }
    }
    return _craftCache.craft;
}

// Works like the craft lookup, but the key is the guid of the weapon a bench upgrades, not the id
// of the bench itself. The first matching bench wins.
Buildings::UpgradeBuildingFlow* TutorialStepBase::FindWeaponBenchCached(const World::WorldObjectId& weaponId) {
    if (!_world)
        return nullptr;
    if (_benchCache.version != _world->ObjectsVersion() || _benchCache.guid != weaponId.GetGuid() || !_benchCache.valid) {
        _benchCache.version = _world->ObjectsVersion();
        _benchCache.guid = weaponId.GetGuid();
        _benchCache.valid = true;
        _benchCache.bench = nullptr;
        for (World::WorldObjectFlow* flow : _world->GetObjects()) {
            auto* bench = dynamic_cast<Buildings::UpgradeBuildingFlow*>(flow);
            if (bench && bench->WeaponId() && bench->WeaponId()->GetGuid() == weaponId.GetGuid()) {
                _benchCache.bench = bench;
                break;
            }
        }
    }
    return _benchCache.bench;
}

// Tells whether the goal behind an id is already met in the live level. A world id is tried as an
// unlock building first and then as the weapon of an upgrade bench; a consumable id leads to the
// building that crafts it. A null id, an unknown kind or a missing building gives false, so the
// step is played.
bool TutorialStepBase::ShouldBeSkippedFromFlow(const Persistence::PersistenceId* id) {
    if (!id)
        return false;
    if (const auto* worldId = dynamic_cast<const World::WorldObjectId*>(id)) {
        if (auto* unlock = GetObject<Buildings::UnlockBuildingFlow>(*worldId))
            return static_cast<int>(unlock->GetState()) > 0;
        if (auto* upgrade = FindWeaponBenchCached(*worldId)) {
            TutorialInfo* info = GetTutorialInfo();
            if (!info)
                throw Engine::InvalidOperationException("Step '" + Path() + "' has no task record to test the upgrade of '" +
                                                        upgrade->ObjectName() + "' against.");
            // Either condition is enough. With a required level of 3, a weapon at level 3 skips
            // the step; at level 2 it is skipped only if the bench's state is above 0.
            const bool levelReached = upgrade->WeaponUpgrade() && upgrade->WeaponUpgrade()->GetLevel() >= info->RequiredWeaponLevel();
            return levelReached || static_cast<int>(upgrade->GetState()) > 0;
        }
        return false;
    }
    if (const auto* consumableId = dynamic_cast<const Consumables::ConsumablePersistenceId*>(id)) {
        const Consumables::ConsumableData* data = GetConsumableData(*consumableId);
        if (!data)
            return false;
        auto* craft = FindCraftBuildingCached(data->Name());
        return craft && static_cast<int>(craft->GetState()) > 0;
    }
    return false;
}

// The flag tells whether the amount comes from an unlock building at all: {false, 0} means the
// caller must look elsewhere, while {true, 0} means nothing has been brought yet. For a price of
// Wood and Stone, Stone is row 1 and gives the brought amount of that row.
std::pair<bool, int> TutorialStepBase::IsValueFromFlow(const Persistence::PersistenceId* id,
                                                       const Consumables::ConsumablePersistenceId& consumableValue) {
    const auto* worldId = dynamic_cast<const World::WorldObjectId*>(id);
    auto* unlock = worldId ? GetObject<Buildings::UnlockBuildingFlow>(*worldId) : nullptr;
    if (!unlock)
        return {false, 0};
    const Consumables::ConsumableData* data = GetConsumableData(consumableValue);
    // Used only in the error text. Unknown consumable data matches no row and so ends in the
    // exception below, with the guid in place of a name.
    const std::string name = data ? data->Name() : consumableValue.GetGuid().ToString();
    const auto& price = unlock->Config().UnlockPrice;
    for (size_t row = 0; row < price.size(); ++row)
        if (data && price[row].Name == data->Name())
            return {true, unlock->GetBroughtAmount(row)};
    throw Engine::InvalidOperationException("Step '" + Path() + "': the price of '" + unlock->ObjectName() +
                                            "' has no row of '" + name + "'.");
}

// True only when every price row holds enough for the wanted number of rounds: with a maximum of 2
// and a row of 5 Wood, 10 are needed and 9 give false. A missing or empty price counts as met, an
// unknown consumable as not met.
bool TutorialStepBase::SkipByAmount(Buildings::IConsumableFlow& consumableFlow, int maxAmountToCollect) {
    const auto* price = consumableFlow.Price();
    if (!price)
        return true;
    for (const auto& entry : *price) {
        const Consumables::ConsumableData* data = GetConsumableData(entry.Name);
        if (!data || consumableFlow.GetCurrentAmount(entry, *data) < maxAmountToCollect * entry.Amount)
            return false;
    }
    return true;
}

// Prefers the interactable's transform, so that arrows and focus point to where the player acts;
// the object's own transform is the fallback.
Engine::Transform* TutorialStepBase::GetTargetPoint(World::WorldObjectFlow* worldObjectFlow) {
    if (!worldObjectFlow)
        return nullptr;
    Interaction::InteractableBase* interactable = nullptr;
    if (worldObjectFlow->TryGet(interactable))
        return interactable->GetTransform();
    return worldObjectFlow->GetTransform();
}

// Reads the save and not the live object, so it also works when the object is not in the level.
// The first bool component found decides; a missing object or flag counts as not reached.
bool TutorialStepBase::IsSavedGoalReached(const World::WorldObjectId* id) const {
    if (!id || !_levelPersistenceService)
        return false;
    std::shared_ptr<Persistence::PersistentObject> object;
    if (!_levelPersistenceService->TryGet(*id, object))
        return false;
    std::shared_ptr<Persistence::ReactiveValuePersistentComponent<bool>> flag;
    return object->TryGetFirst(flag) && flag->Value();
}

// Changes nothing in the flow, whatever the name suggests: it copies the price rows into a reward
// list. A null object, one that takes no consumables or one without a price gives an empty list.
std::vector<OneTimeResource::Consumable::OneTimeResourceReward> TutorialStepBase::SetPriceFlowReward(
    World::WorldObjectFlow* worldObjectFlow) {
    std::vector<OneTimeResource::Consumable::OneTimeResourceReward> rewards;
    auto* flow = dynamic_cast<Buildings::IConsumableFlow*>(worldObjectFlow);
    const auto* price = flow ? flow->Price() : nullptr;
    if (!price)
        return rewards;
    for (const auto& entry : *price)
        rewards.push_back({entry.Name, entry.Amount});
    return rewards;
}

} // namespace Tarnvale::Gameplay::Tutorial
