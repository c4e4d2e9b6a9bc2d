/*
 * Four steps that wait for the player to obtain a consumable, a piece of equipment or a pickup.
 * Their routines follow one path: check the authored ids, report the start, leave early if the
 * goal already holds, await the target object, show the screen and markers, then poll a goal test.
 * The two consumable steps also keep a bag with the focus-panel click subscription, renewed on
 * each run and disposed at completion. The expedition step derives from the plain one and swaps
 * its single wait for a loop that follows the selection screen.
 */
#include "game/progression/steps/PickupTutorialStep.h"

#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/consumables/ConsumablesService.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionHudScreens.h"
#include "game/expeditions/ui/ExpeditionsScreen.h"
#include "game/expeditions/ui/ExpeditionsSelectionScreen.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/RequiredItemType.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/TutorialCheatData.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

// Folds a missing asset and an asset without an id into one null. The pointer owns nothing and is
// good only while the id object itself is kept alive.
const World::WorldObjectId* IdOf(const std::shared_ptr<World::WorldObjectIdAsset>& asset) {
    return asset && asset->Id() ? asset->Id().get() : nullptr;
}

const Consumables::ConsumablePersistenceId* IdOf(const std::shared_ptr<Consumables::ConsumablePersistenceIdAsset>& asset) {
    return asset && asset->Id() ? asset->Id().get() : nullptr;
}

/// The group whose expeditions yield the consumable, or null when none does.
const Expeditions::ExpeditionsInfoArgsList* YieldingGroup(Expeditions::ExpeditionsService& expeditions,
                                                          const Consumables::ConsumablePersistenceId& id) {
    // Two lookups in a row: the consumable leads to an expedition id, and that id to the group
    // listing it. A miss in the first or absent service arguments both give null.
    const Persistence::PersistenceId* expedition = expeditions.GetExpeditionByPickupId(id);
    const auto& args = expeditions.GetServiceArgs();
    return expedition && args ? args->GetExpeditionsInfoArgsListById(*expedition) : nullptr;
}

} // namespace

// ---- PickupTutorialStep --------------------------------------------------------------------

const Engine::FieldList<PickupTutorialStep>& PickupTutorialStep::Fields() {
    using S = PickupTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PickupTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_worldObjectId", &S::_worldObjectId)
                                                   .Field("_pickupWorldObjectId", &S::_pickupWorldObjectId)
                                                   .Field("_pickupableId", &S::_pickupableId)
                                                   .Field("_craftConsumableId", &S::_craftConsumableId)
                                                   .Field("_unlockWorldId", &S::_unlockWorldId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_useExistingAmount", &S::_useExistingAmount);
    return fields;
}

// The subscription bag is left out on purpose of ownership: the source keeps its own subscriptions
// and the copy does not share them. A new authored field has to be added to this list too, or
// copies will not carry its value.
PickupTutorialStep::PickupTutorialStep(const PickupTutorialStep& other)
    : TutorialStepBase(other),
      _worldObjectId(other._worldObjectId),
      _pickupWorldObjectId(other._pickupWorldObjectId),
      _pickupableId(other._pickupableId),
      _craftConsumableId(other._craftConsumableId),
      _unlockWorldId(other._unlockWorldId),
      _info(other._info),
      _useExistingAmount(other._useExistingAmount) {}

const World::WorldObjectId* PickupTutorialStep::WorldObjectId() const { return IdOf(_worldObjectId); }

const Consumables::ConsumablePersistenceId* PickupTutorialStep::PickupableId() const { return IdOf(_pickupableId); }

const World::WorldObjectId* PickupTutorialStep::PickupWorldObjectId() const { return IdOf(_pickupWorldObjectId); }

// The throwing form is for the routines and goal tests, which cannot work without the id; the
// click handler and the cheats use the nullable PickupableId and do nothing instead.
const Consumables::ConsumablePersistenceId& PickupTutorialStep::RequirePickupableId() const {
    const Consumables::ConsumablePersistenceId* id = PickupableId();
    if (!id)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _pickupableId is not set.");
    return *id;
}

std::vector<TutorialSubStep> PickupTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PickupWorldObjectAsync(ct); }};
}

// The bag is moved out first, so the member is already empty while Dispose runs and a second call
// finds nothing to do.
void PickupTutorialStep::DisposeBag() {
    if (auto bag = std::move(_compositeDisposable))
        bag->Dispose();
}

void PickupTutorialStep::OnSubStepComplete() {
    SendStepEndAnalytics(&_info);
    DisposeBag();
}

void PickupTutorialStep::Clear() { DisposeBag(); }

// True as soon as one of three things holds: at least one crafted item, enough of the consumable,
// or the building unlocked. With an amount of 5, a stock of 2 and nothing crafted it is false; a
// single crafted item makes it true.
bool PickupTutorialStep::CheckConsumable(int amount) {
    const Consumables::ConsumablePersistenceId& id = RequirePickupableId();
    int counted = GetConsumableAmountProp(id).Value();
    bool unlocked = false;
    if (const World::WorldObjectId* unlockId = IdOf(_unlockWorldId)) {
        if (auto* building = GetObject<Buildings::UnlockBuildingFlow>(*unlockId)) {
            const Consumables::ConsumableData* data = GetConsumableData(id);
            // When the unlock building is found, its own amount replaces the stock rather than
            // adding to it: a stock of 2 and a building amount of 5 count as 5, not 7.
            counted = building->GetCurrentAmount(data ? data->Name() : std::string(), id);
            unlocked = building->GetState() == Buildings::UnlockBuildingStates::Unlocked;
        }
    }
    const Consumables::ConsumablePersistenceId* craft = IdOf(_craftConsumableId);
    const int crafted = craft ? GetConsumableAmountProp(*craft).Value() : 0;
    return crafted > 0 || counted >= amount || unlocked;
}

void PickupTutorialStep::OpenExpeditionSelection() {
    Expeditions::ExpeditionsService* expeditions = ExpeditionsService();
    const Consumables::ConsumablePersistenceId* id = PickupableId();
    if (!expeditions || !id || !GameplayScreenPresenter())
        return;
    // A click on a consumable that no expedition yields opens nothing. The group can still be null
    // past this point, when the service has no arguments, hence the test on it below.
    if (!expeditions->GetExpeditionByPickupId(*id))
        return;
    const Expeditions::ExpeditionsInfoArgsList* group = YieldingGroup(*expeditions, *id);
    GameplayScreenPresenter()->RunExpeditionsSelectionScreen(Ui::ScreenOpenType::Auto, id, group ? group->Name : std::string());
}

Engine::Task<> PickupTutorialStep::PickupWorldObjectAsync(Engine::CancellationToken ct) {
    const Consumables::ConsumablePersistenceId& id = RequirePickupableId();
    // An id the catalogue lacks is authored wrong: say which step and field before anything shows.
    const Consumables::ConsumableData* data = GetConsumableData(id);
    if (!data)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _pickupableId " + id.GetGuid().ToString() +
                                                " names no consumable of the catalogue.");
    const Engine::IReadOnlyReactiveProperty<int>& stock = GetConsumableAmountProp(id);
    SendStepStartAnalytics(&_info);
    // Renewed before the first exit or wait: a second run drops the click subscription of the one
    // before, and the Add further down needs a bag to be there.
    DisposeBag();
    _compositeDisposable = std::make_unique<Engine::CompositeDisposable>();
    // With this flag, what the player already has counts toward the full amount: 3 in stock with 3
    // to collect ends the step before any screen shows.
    if (_useExistingAmount && CheckConsumable(_info.MaxAmountToCollect()))
        co_return;

    Engine::Transform* target = nullptr;
    if (WorldObjectId())
        target = GetTargetPoint(co_await GetObjectAsync<World::WorldObjectFlow>(_worldObjectId->Id(), ct));

    Expeditions::ExpeditionsService* expeditions = ExpeditionsService();
    // The requirement is changed before ShowScreen is handed _info, so the task is already an
    // expedition one when it is shown.
    if (expeditions && expeditions->GetExpeditionByPickupName(data->Name())) {
        _info.SetConsumableId(_pickupableId->Id());
        _info.UpdateRequirement(RequiredItemType::Expedition);
    }
    ShowScreen(_info, target, false, nullptr);
    // The pickup's saved goal ends the step before any click subscription or marker is made.
    if (IsSavedGoalReached(IdOf(_pickupWorldObjectId)))
        co_return;
    // The callback uses this step, so its subscription is kept in the bag, which ties it to the
    // step's completion or Clear.
    _compositeDisposable->Add(SubscribeFocusPanelClick([this] { OpenExpeditionSelection(); }));

    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (target && _info.FocusOnStart())
        FocusTargetAsync(target);
    // Asked again because awaiting the target may have taken a while, and the goal can have been
    // met in the meantime.
    if (_useExistingAmount && CheckConsumable(_info.MaxAmountToCollect()))
        co_return;
    // The stock at this moment is the baseline, so only what comes on top of it counts: with 4 in
    // stock and 3 to collect the test asks for 7.
    const int required = stock.Value() + _info.MaxAmountToCollect();
    auto collected = [this, required] { return CheckConsumable(required); };
    // Polls the whole test, not just the stock, so crafting the item or unlocking the building
    // also ends the wait.
    co_await Engine::WaitUntil(collected, ct);
}

// The two parts are independent: a step without a pickup object or a callback still changes the
// consumable's amount.
void PickupTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) {
    if (const World::WorldObjectId* pickupId = IdOf(_pickupWorldObjectId); pickupId && cheatData.NextTutorial)
        cheatData.NextTutorial(GetObject<Pickup::PickupFlow>(*pickupId));
    if (const Consumables::ConsumablePersistenceId* id = PickupableId())
        ChangeCheatAmount(*id, _info.MaxAmountToCollect());
}

void PickupTutorialStep::CheatUndo(const Project::Cheats::TutorialCheatData&) {
    if (const Consumables::ConsumablePersistenceId* id = PickupableId())
        ChangeCheatAmount(*id, _info.MaxAmountToCollect() - 1);
}

// ---- PickupWithExpeditionsTutorialStep ----------------------------------------------------

/// The UI arrow over a selection tile, hidden at once by any way out of the wait.
class PickupWithExpeditionsTutorialStep::TileArrow {
public:
    // Keeps the handle beside the plain pointer because this object sits in a coroutine frame that
    // can be torn down after the step is destroyed.
    explicit TileArrow(PickupWithExpeditionsTutorialStep& step) : _step(&step), _stepHandle(step.GetHandle()) {}
    ~TileArrow() { Hide(); }
    TileArrow(const TileArrow&) = delete;
    TileArrow& operator=(const TileArrow&) = delete;

    void Show(Engine::Transform* tile, float offsetY) {
        // Drops the arrow shown before, so one object never holds more than one. The offset goes
        // on with its sign turned: 2 is passed as -2.
        Hide();
        if (IHighlightInfoComponent* highlight = _step->HighlightInfoComponent())
            _arrow = highlight->ShowTargetUiArrow(tile, -offsetY, true);
    }
    void Hide() {
        // The member is emptied first, so the destructor finds nothing after an explicit Hide. The
        // handle is tested before _step is used, as that pointer says nothing about whether the
        // step still exists.
        Indicators::IArrowHandle* arrow = std::exchange(_arrow, nullptr);
        if (!arrow || _stepHandle.IsDestroyed())
            return;
        if (IHighlightInfoComponent* highlight = _step->HighlightInfoComponent())
            highlight->HideTargetUIArrow(arrow, true);
    }

private:
    PickupWithExpeditionsTutorialStep* _step;
    Engine::Handle<Engine::Component> _stepHandle;
    Indicators::IArrowHandle* _arrow = nullptr;
};

const Engine::FieldList<PickupWithExpeditionsTutorialStep>& PickupWithExpeditionsTutorialStep::Fields() {
    static const Engine::FieldList<PickupWithExpeditionsTutorialStep> fields =
        Engine::FieldList<PickupWithExpeditionsTutorialStep>("PickupWithExpeditionsTutorialStep").Base(PickupTutorialStep::Fields());
    return fields;
}

void PickupWithExpeditionsTutorialStep::Construct(std::shared_ptr<Expeditions::Ui::ExpeditionHudScreens> expeditionScreens) {
    _expeditionScreens = std::move(expeditionScreens);
}

// A null result is kept as it is. SelectionShowsTiles tests for it, and PointAtTileAsync is meant
// to run only after that test has passed.
void PickupWithExpeditionsTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    // An expedition level has no selection screen: the step ends there before it would look.
    Construct(resolver.TryResolve<Expeditions::Ui::ExpeditionHudScreens>());
}

std::vector<TutorialSubStep> PickupWithExpeditionsTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PickupWorldObjectAsync(ct); }};
}

// The same three ways to finish as the base step, but measured on the stock alone: an unlock
// building counts only by being unlocked, never by the amount it holds. For an amount of 5, a
// stock of 3 passes only if an item is crafted or the building is unlocked.
bool PickupWithExpeditionsTutorialStep::IsGoalReached(int amount) {
    if (const Consumables::ConsumablePersistenceId* craft = IdOf(_craftConsumableId))
        if (GetConsumableAmountProp(*craft).Value() > 0)
            return true;
    if (GetConsumableAmountProp(RequirePickupableId()).Value() >= amount)
        return true;
    const World::WorldObjectId* unlockId = IdOf(_unlockWorldId);
    auto* building = unlockId ? GetObject<Buildings::UnlockBuildingFlow>(*unlockId) : nullptr;
    return building && building->GetState() == Buildings::UnlockBuildingStates::Unlocked;
}

int PickupWithExpeditionsTutorialStep::YieldingEntryIndex(const std::string& pickupName) const {
    Expeditions::ExpeditionsService* expeditions = ExpeditionsService();
    const Persistence::PersistenceId* yielding = expeditions ? expeditions->GetExpeditionByPickupName(pickupName) : nullptr;
    if (!yielding)
        return -1;
    const auto flows = expeditions->GetAllExpeditionsFlows();
    // Matches by address, not by value: an entry is found only if the service returned the very id
    // object that the flow holds. An equal id stored elsewhere would end in -1.
    for (size_t i = 0; i < flows.size(); ++i)
        if (&flows[i]->GetId() == yielding)
            return static_cast<int>(i);
    return -1;
}

// One condition drives both directions: the routine waits for it to become true before pointing,
// and PointAtTileAsync waits for it to become false.
bool PickupWithExpeditionsTutorialStep::SelectionShowsTiles() const {
    const auto* selection = _expeditionScreens ? _expeditionScreens->Selection().get() : nullptr;
    if (!selection || !selection->IsRunning() || selection->SelectionPanels().empty())
        return false;
    // The focus button's pickup opens the yielding entry's list over the tiles: the arrow waits
    // for the list to close rather than pointing at a tile the list hides.
    const auto* list = selection->ExpeditionsScreenPresenter();
    return !list || !list->IsRunning();
}

void PickupWithExpeditionsTutorialStep::OpenYieldingSelection() {
    Expeditions::ExpeditionsService* service = ExpeditionsService();
    const Expeditions::ExpeditionsInfoArgsList* group = service ? YieldingGroup(*service, RequirePickupableId()) : nullptr;
    // No yielding group: the button stays inert rather than opening a selection of nothing.
    if (!group || !GameplayScreenPresenter()) {
        // The flag is shared with PointAtTileAsync, so a run logs one error at most, whichever of
        // the two meets its problem first, however often the button is clicked.
        if (!std::exchange(_badTileLogged, true))
            Engine::Log::Error("[Tutorial] Step '{}': no expedition yields its consumable; the focus button opens nothing", Path());
        return;
    }
    GameplayScreenPresenter()->RunExpeditionsSelectionScreen(Ui::ScreenOpenType::Auto, PickupableId(), group->Name);
}

Engine::Task<> PickupWithExpeditionsTutorialStep::PointAtTileAsync(int entryIndex, int required, Engine::CancellationToken ct) {
    // Selection is dereferenced without a test, so the caller must first have waited for
    // SelectionShowsTiles.
    const auto& tiles = _expeditionScreens->Selection()->SelectionPanels();
    // Declared before the wait, so its destructor hides the arrow when the wait completes and also
    // when it is cancelled.
    TileArrow arrow(*this);
    // The index counts every group's entries but the screen shows one group: an index past its
    // tiles (or no yielding entry) leaves the screen without an arrow rather than pointing anywhere.
    if (entryIndex >= 0 && entryIndex < static_cast<int>(tiles.size()) && tiles[static_cast<size_t>(entryIndex)]) {
        // With 3 tiles the indexes 0 to 2 pass, while 3 or -1 goes to the log branch. An arrow
        // height of 40 becomes 40 / 20 = 2, which Show then negates.
        arrow.Show(tiles[static_cast<size_t>(entryIndex)]->GetTransform(), static_cast<float>(_info.ArrowPositionY()) / 20.0f);
    } else if (!std::exchange(_badTileLogged, true)) {
        Engine::Log::Error("[Tutorial] Step '{}': the selection shows {} tiles and the yielding entry is {}; no arrow",
                           Path(), tiles.size(), entryIndex);
    }
    // Awaited even when no arrow could be shown; otherwise the caller's loop would come straight
    // back for the same open screen.
    auto closed = [this, required] { return !SelectionShowsTiles() || IsGoalReached(required); };
    co_await Engine::WaitUntil(closed, ct);
}

Engine::Task<> PickupWithExpeditionsTutorialStep::PickupWorldObjectAsync(Engine::CancellationToken ct) {
    const Consumables::ConsumablePersistenceId* id = &RequirePickupableId();
    const Consumables::ConsumableData* data = GetConsumableData(*id);
    if (!data)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _pickupableId " + id->GetGuid().ToString() +
                                                " names no consumable of the catalogue.");
    const Engine::IReadOnlyReactiveProperty<int>& stock = GetConsumableAmountProp(*id);
    SendStepStartAnalytics(&_info);
    DisposeBag();
    _compositeDisposable = std::make_unique<Engine::CompositeDisposable>();
    // Cleared with the new bag, so each run of the step may report its problem once.
    _badTileLogged = false;
    if (_useExistingAmount && IsGoalReached(_info.MaxAmountToCollect()))
        co_return;

    Engine::Transform* target = nullptr;
    if (WorldObjectId())
        target = GetTargetPoint(co_await GetObjectAsync<World::WorldObjectFlow>(_worldObjectId->Id(), ct));
    Expeditions::ExpeditionsService* expeditions = ExpeditionsService();
    if (expeditions && expeditions->GetExpeditionByPickupName(data->Name())) {
        _info.SetConsumableId(_pickupableId->Id());
        // Set ahead of ShowScreen for the same reason as in the base step: the task has to carry
        // the expedition requirement when it is shown.
        _info.UpdateRequirement(RequiredItemType::Expedition);
    }
    ShowScreen(_info, target, false, nullptr);
    if (IsSavedGoalReached(IdOf(_pickupWorldObjectId)))
        co_return;
    // Differs from the base step in its handler: OpenYieldingSelection logs when no group yields
    // the consumable, where the base handler just returns.
    _compositeDisposable->Add(SubscribeFocusPanelClick([this] { OpenYieldingSelection(); }));

    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY());
    if (target) {
        scope.ShowIndicator(target, _info.Icon());
        if (_info.FocusOnStart())
            FocusTargetAsync(target);
    }
    // Repeats the earlier test, since the goal can have been met while the target was awaited.
    if (_useExistingAmount && IsGoalReached(_info.MaxAmountToCollect()))
        co_return;
    const int required = stock.Value() + _info.MaxAmountToCollect();
    // In an expedition level the step ends here whether or not the goal is met, before the
    // selection screen is looked at.
    if (IsExpedition())
        co_return;
    // Looked up once: the same index serves each time the selection is opened during this run.
    const int entryIndex = YieldingEntryIndex(data->Name());
    // The player may open and close the selection many times. Each pass waits for tiles, points at
    // one until they go away, then starts over, until the goal is met.
    while (!IsGoalReached(required)) {
        // Gives up control at least once per pass, so two waits whose conditions already hold
        // cannot turn the loop into a busy spin.
        co_await Engine::Yield(ct);
        auto ready = [this, required] { return IsGoalReached(required) || SelectionShowsTiles(); };
        co_await Engine::WaitUntil(ready, ct);
        // The wait ends for either reason, so the goal is asked again: with it met there may be no
        // selection screen for PointAtTileAsync to read.
        if (IsGoalReached(required))
            break;
        co_await PointAtTileAsync(entryIndex, required, ct);
    }
}

// ---- PickupEquipmentTutorialStep -----------------------------------------------------------

const Engine::FieldList<PickupEquipmentTutorialStep>& PickupEquipmentTutorialStep::Fields() {
    using S = PickupEquipmentTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PickupEquipmentTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_worldObjectId", &S::_worldObjectId)
                                                   .Field("_pickupableId", &S::_pickupableId)
                                                   .Field("_craftConsumableId", &S::_craftConsumableId)
                                                   .Field("_unlockWorldId", &S::_unlockWorldId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_useExistingAmount", &S::_useExistingAmount);
    return fields;
}

const World::WorldObjectId* PickupEquipmentTutorialStep::WorldObjectId() const { return IdOf(_worldObjectId); }

const World::WorldObjectId* PickupEquipmentTutorialStep::PickupableId() const {
    return _pickupableId && _pickupableId->Id() ? _pickupableId->Id().get() : nullptr;
}

void PickupEquipmentTutorialStep::Construct(std::shared_ptr<Combat::EquipmentsService> equipmentsService) {
    _equipmentsService = std::move(equipmentsService);
}

void PickupEquipmentTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Engine::DiDetail::CallConstruct(*this, &PickupEquipmentTutorialStep::Construct, resolver);
}

std::vector<TutorialSubStep> PickupEquipmentTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PickupWorldObjectAsync(ct); }};
}

bool PickupEquipmentTutorialStep::CheckConsumable() {
    if (_pickupableId && _pickupableId->Id() && _equipmentsService) {
        // An unchecked downcast from the base id type: the authored asset has to hold an
        // EquipmentId.
        const auto& equipmentId = static_cast<const Combat::EquipmentId&>(*_pickupableId->Id());
        // Level 0 already counts as obtained; a negative level does not.
        if (_equipmentsService->GetEquipmentLevel(equipmentId).Value() >= 0)
            return true;
    }
    if (const Consumables::ConsumablePersistenceId* craft = IdOf(_craftConsumableId))
        if (GetConsumableAmountProp(*craft).Value() > 0)
            return true;
    // Reached only when neither the equipment nor the craft item settled it. A building that is
    // not found falls through to false.
    if (const World::WorldObjectId* unlockId = IdOf(_unlockWorldId))
        if (auto* building = GetObject<Buildings::UnlockBuildingFlow>(*unlockId))
            return building->GetState() == Buildings::UnlockBuildingStates::Unlocked;
    return false;
}

Engine::Task<> PickupEquipmentTutorialStep::PickupWorldObjectAsync(Engine::CancellationToken ct) {
    if (!_pickupableId || !_pickupableId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _pickupableId is not set.");
    SendStepStartAnalytics(&_info);
    if (_useExistingAmount && CheckConsumable())
        co_return;
    Engine::Transform* target = nullptr;
    if (IdOf(_worldObjectId))
        target = GetTargetPoint(co_await GetObjectAsync<World::WorldObjectFlow>(_worldObjectId->Id(), ct));
    ShowScreen(_info, target, false, nullptr);
    // The world object doubles as the saved goal here, as this step has no separate pickup id.
    if (IsSavedGoalReached(IdOf(_worldObjectId)))
        co_return;
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (target && _info.FocusOnStart())
        FocusTargetAsync(target);
    // Second look after the awaits above, again only when existing equipment may count.
    if (_useExistingAmount && CheckConsumable())
        co_return;
    // The flag governs only the early exits. With it off, equipment the player already has still
    // satisfies this wait, but only after the screen has been shown.
    auto obtained = [this] { return CheckConsumable(); };
    co_await Engine::WaitUntil(obtained, ct);
}

// ---- PickupWeaponTutorialStep --------------------------------------------------------------

const Engine::FieldList<PickupWeaponTutorialStep>& PickupWeaponTutorialStep::Fields() {
    using S = PickupWeaponTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PickupWeaponTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_worldObjectId", &S::_worldObjectId)
                                                   .Field("_info", &S::_info);
    return fields;
}

const World::WorldObjectId* PickupWeaponTutorialStep::WorldObjectId() const { return IdOf(_worldObjectId); }

std::vector<TutorialSubStep> PickupWeaponTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return CollectWeaponAsync(ct); }};
}

Engine::Task<> PickupWeaponTutorialStep::CollectWeaponAsync(Engine::CancellationToken ct) {
    const World::WorldObjectId* id = IdOf(_worldObjectId);
    if (!id)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _worldObjectId is not set.");
    SendStepStartAnalytics(&_info);
    Pickup::PickupFlow* pickup = co_await GetObjectAsync<Pickup::PickupFlow>(_worldObjectId->Id(), ct);
    Engine::Transform* target = pickup->GetTransform();
    // Looks the pickup up again at each test instead of keeping the pointer awaited above, because
    // the object can vanish once taken. The lambda copies the id pointer, so it can outlive this
    // statement.
    auto taken = [this, id] {
        // A taken pickup clears itself: its saved flag stays the answer.
        auto* flow = GetObject<Pickup::PickupFlow>(*id);
        const auto* flag = flow ? flow->IsDeactivatePersistence() : nullptr;
        // Three cases: a live pickup with a flag answers by the flag; a pickup without one, or no
        // pickup at all, answers by the saved goal.
        return flag ? flag->Value() : IsSavedGoalReached(id);
    };
    // No option guards this exit: a pickup taken earlier ends the step before its screen appears.
    if (taken())
        co_return;
    ShowScreen(_info, target, false, nullptr);
    if (_info.FocusOnStart())
        FocusTargetAsync(target);
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    // The scope above lives in the coroutine frame, so the markers last as long as this wait,
    // including when it is cancelled.
    co_await Engine::WaitUntil(taken, ct);
}

void PickupWeaponTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) {
    const World::WorldObjectId* id = IdOf(_worldObjectId);
    auto* pickup = id ? GetObject<Pickup::PickupFlow>(*id) : nullptr;
    // With no id or no such pickup in the world, the skip does nothing, not even the callback.
    if (!pickup)
        return;
    if (cheatData.NextTutorial)
        cheatData.NextTutorial(pickup);
    // The callback has already run by now. A missing world, player or interaction component only
    // leaves out the reward.
    auto* player = World() ? World()->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    Player::PlayerInteraction* agent = nullptr;
    if (player && player->TryGet(agent))
        pickup->CheatReward(*agent);
}

} // namespace Tarnvale::Gameplay::Tutorial
