/*
 * Holds the machinery the required-item panels share: pooled rows, the countdown and completed
 * mark, the lifetime of a run, and the camera's move to where a consumable is got. A panel's Run
 * renews the bag and token source, then SetItems builds the rows and wires their clicks to
 * OnItemClick, from which the focus helpers look for an attack target first and a building after.
 * Row subscriptions live in their own bag, apart from the run's, so rows can be rebuilt without
 * ending the run. EndRun tears all of it down, and Init must come before any row or focus call.
 */
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/progression/GetVisualTargetExtension.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/world/ILevelRun.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

Engine::Transform* PlayerTransform(const World::WorldObjectsService& world) {
    for (World::WorldObjectFlow* object : world.GetObjects())
        if (dynamic_cast<World::IPlayerFlow*>(object))
            return object->GetGameObject()->GetTransform();
    return nullptr;
}

/// The live attack targets that a weapon the player holds can damage and that drop the named
/// consumable, once per such weapon, in catalogue then registry order.
std::vector<Combat::WeaponAttackTarget*> AttackTargetsByReward(const World::WorldObjectsService& world,
                                                               const std::string& consumableName,
                                                               const Combat::WeaponsData& weaponsData) {
    std::vector<Combat::WeaponAttackTarget*> targets;
    for (const Combat::WeaponData& weapon : weaponsData.GetDataList()) {
        // A weapon counts as held only when its upgrade flow exists and has reached level 1; that
        // level also decides below which targets it can damage.
        auto* upgrade = weapon.Id() ? world.GetObject<Combat::UpgradeFlow>(*weapon.Id()) : nullptr;
        if (!upgrade || upgrade->GetLevel() < 1)
            continue;
        for (World::WorldObjectFlow* object : world.GetObjects()) {
            Combat::WeaponAttackTarget* target = nullptr;
            // TryGet fills `target`, so it has to stay first: the later tests dereference it and
            // are skipped when it fails.
            if (!object->TryGet(target) || !target->IsObjectAlive() || !target->AcceptsWeaponType(weapon.TypeId().get()) ||
                !target->CanDamage(upgrade->GetLevel()) || target->GetReward(consumableName) <= 0)
                continue;
            targets.push_back(target);
        }
    }
    return targets;
}

} // namespace

const Engine::FieldList<TutorialScreenRequiredItem>& TutorialScreenRequiredItem::Fields() {
    using S = TutorialScreenRequiredItem;
    // Built once, on the first call. The names are plain strings apart from the members, so
    // renaming a member does not change them.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("TutorialScreenRequiredItem")
            .Field("Root", &S::_root)
            .Field("Button", &S::_button)
            .Field("_consumablesGroup", &S::_consumablesGroup)
            .Field("_timeProgressPanel", &S::_timeProgressPanel)
            .Field("_completedPanel", &S::_completedPanel)
            .Field("_pool", &S::_pool);
    return fields;
}

// Written out because the unique_ptr members rule out an implicit copy, and the derived panels
// default theirs on top of this one. Services are left out as well, so a copy reports itself
// uninitialised until its own Init.
TutorialScreenRequiredItem::TutorialScreenRequiredItem(const TutorialScreenRequiredItem& other)
    : Engine::Component(other), _consumablesGroup(other._consumablesGroup), _pool(other._pool),
      _timeProgressPanel(other._timeProgressPanel), _completedPanel(other._completedPanel), _root(other._root),
      _button(other._button) {}

TutorialScreenRequiredItem::~TutorialScreenRequiredItem() {
    if (auto cts = std::move(_cts))
        cts->Cancel();
    DisposeDisposable();
    if (_itemDisposable)
        _itemDisposable->Dispose();
}

// The flow and the screen focus are kept as raw pointers and must outlive the panel. OnInit runs
// last because the overrides resolve their services through the stored flow.
void TutorialScreenRequiredItem::Init(Utils::Tutorial::TutorialFlow& flow, TutorialScreenFocus& screenFocus,
                                      std::shared_ptr<World::WorldObjectsService> world,
                                      std::shared_ptr<Combat::WeaponsData> weaponsData,
                                      std::shared_ptr<IHighlightInfoComponent> highlightInfoComponent) {
    _flow = &flow;
    _screenFocus = &screenFocus;
    _world = std::move(world);
    _weaponsData = std::move(weaponsData);
    _highlightInfoComponent = std::move(highlightInfoComponent);
    _consumablesData = flow.Resolve<Consumables::ConsumablesData>();
    OnInit();
}

Combat::WeaponAttackTarget* TutorialScreenRequiredItem::GetWeaponAttackTarget(const std::string& consumableName) {
    // Resolved again on each call, replacing the service given to Init, so the search runs on the
    // world the flow holds now. Later lookups through `_world`, such as FindCraftBuilding, use the
    // new one too.
    _world = _flow->Resolve<World::WorldObjectsService>();
    Engine::Transform* player = PlayerTransform(*_world);
    if (!player || !_weaponsData)
        return nullptr;
    const glm::vec3 from = player->Position();
    Combat::WeaponAttackTarget* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Combat::WeaponAttackTarget* target : AttackTargetsByReward(*_world, consumableName, *_weaponsData)) {
        const float distance = glm::distance(from, target->GetGameObject()->GetTransform()->Position());
        // The strict comparison keeps the first of equally near targets, and makes a target listed
        // twice for two weapons harmless.
        if (distance < best) {
            best = distance;
            nearest = target;
        }
    }
    return nearest;
}

Engine::Task<> TutorialScreenRequiredItem::ShowArrowTargetAsync(Engine::Transform* target, int arrowOffset) {
    // The highlight service and the level's token are held here: the panel may hide (or the level go)
    // while the arrow is up, and the arrow's pool goes with the level.
    std::shared_ptr<IHighlightInfoComponent> highlight = _highlightInfoComponent;
    const std::shared_ptr<World::ILevelRun> levelRun = _flow ? _flow->TryResolve<World::ILevelRun>() : nullptr;
    if (!highlight || !target)
        co_return;
    Indicators::IArrowHandle* arrow = highlight->ShowTargetArrow(target, static_cast<float>(arrowOffset));
    // Without a level run a default token is used, and the arrow simply stays for its full time.
    const Engine::CancellationToken levelToken = levelRun ? levelRun->LevelToken() : Engine::CancellationToken();
    bool levelLeft = false;
    try {
        co_await Engine::Delay(UI_ARROW_SHOW_TIME, levelToken);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation means the level is gone and the arrow's pool with it, so the handle must
        // not be used again. Any other failure still hides the arrow before it is passed on.
        levelLeft = true;
    } catch (...) {
        highlight->HideTargetArrow(arrow);
        throw;
    }
    if (levelLeft)
        co_return;
    highlight->HideTargetArrow(arrow);
}

void TutorialScreenRequiredItem::SetItems(const std::vector<Consumables::RewardAmountConfig>& price) {
    // Must come before the new bag is made: it disposes the old one, which still holds the
    // previous rows' subscriptions.
    ClearItems();
    _itemDisposable = std::make_unique<Engine::CompositeDisposable>();
    for (const Consumables::RewardAmountConfig& entry : price) {
        const Consumables::ConsumableData* data = _consumablesData->GetData(entry.Name);
        Engine::GameObject* object = _pool->Pop(true);
        auto* view = object->GetComponent<Ui::UIItemInfoWithCheckMark>();
        if (!view) {
            // The popped object goes straight back, so the pool does not lose it. As the entry is
            // skipped, an index into the rows need not match an index into the price.
            _pool->Push(object);
            continue;
        }
        object->GetTransform()->SetParent(_consumablesGroup->GetTransform(), false);
        object->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        // An entry without a definition still gets a row, with a null id. Its clicks do nothing,
        // and RefreshTaskItems throws on it.
        _items.push_back(ItemInfo{view, data ? data->Id() : nullptr, false});
        view->AmountActive(true);
        view->CheckMarkEnabled(false);
        view->SetIcon(data ? data->Sprite() : std::string());
        // The click keeps the definition's pointer, which must stay valid until ClearItems ends
        // the subscription.
        _itemDisposable->Add(view->OnClick().Subscribe([this, data](const Engine::Unit&) {
            if (data)
                OnItemClick(*data);
        }));
        // Called last, when the row is already listed and its bag exists, so an override can
        // subscribe through ItemDisposable and overrule the amount and check mark set above.
        OnItemAdded(*view, data, entry);
    }
    // A hidden group is not laid out here; ShowRows does it when the group is turned on.
    if (_consumablesGroup->ActiveInHierarchy())
        LayoutRows();
}

void TutorialScreenRequiredItem::ClearItems() {
    for (const ItemInfo& item : _items)
        _pool->Push(item.UIItem->GetGameObject());
    _items.clear();
    // Leaves `_itemDisposable` null, so ItemDisposable must not be called again until SetItems has
    // made a new bag.
    if (auto bag = std::move(_itemDisposable))
        bag->Dispose();
}

void TutorialScreenRequiredItem::ShowRows() {
    // Lets a loop call this on every frame: the forced layout below runs only when the group goes
    // from off to on.
    if (_consumablesGroup->ActiveSelf())
        return;
    RowsActive(true);
    LayoutRows();
}

void TutorialScreenRequiredItem::LayoutRows() {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(_consumablesGroup->GetTransform()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void TutorialScreenRequiredItem::RowsActive(bool active) { _consumablesGroup->SetActive(active); }

void TutorialScreenRequiredItem::SetTime(float left, float duration) { _timeProgressPanel->SetTime(left, duration, false, 0); }

void TutorialScreenRequiredItem::TimeProgressActive(bool active) { _timeProgressPanel->GetGameObject()->SetActive(active); }

void TutorialScreenRequiredItem::CompletedActive(bool active) { _completedPanel->SetActive(active); }

void TutorialScreenRequiredItem::ShowCompleted() {
    TimeProgressActive(false);
    CompletedActive(true);
    _isCompleted = true;
}

// May be called with no run going: an empty row list, a null bag and a null source are each passed
// over.
void TutorialScreenRequiredItem::EndRun() {
    ClearItems();
    CancelCts();
    DisposeDisposable();
    TimeProgressActive(false);
    CompletedActive(false);
    _isCompleted = false;
}

void TutorialScreenRequiredItem::HideAll() {
    EndRun();
    _root->SetActive(false);
    RowsActive(false);
}

void TutorialScreenRequiredItem::FocusAttackTargetOrCraftBuilding(const Consumables::ConsumableData& data) {
    if (FocusAttackTarget(data, true))
        return;
    // The failed search above has already refreshed `_world`, so the building is looked up among
    // the current objects.
    Engine::Transform* building = FindCraftBuilding(data.Name());
    if (!building)
        return;
    _screenFocus->FocusTarget(building);
    ShowArrowTargetAsync(building, UI_ARROW_OFFSET_BUILDING_Y).Forget();
}

// The returned reference holds only until the next RenewDisposable or DisposeDisposable, so a
// caller should not store it.
Engine::CompositeDisposable& TutorialScreenRequiredItem::RenewDisposable() {
    DisposeDisposable();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    return *_disposable;
}

void TutorialScreenRequiredItem::DisposeDisposable() {
    // The bag is moved out before it is disposed, so a callback that comes back here during the
    // disposal finds null and does nothing.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

// Tokens already handed out stay bound to the old source. Pass false only when no loop waits on
// it, because nothing will cancel that loop afterwards.
Engine::CancellationToken TutorialScreenRequiredItem::RenewCts(bool cancelOld) {
    if (cancelOld && _cts)
        _cts->Cancel();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    return _cts->Token();
}

void TutorialScreenRequiredItem::CancelCts() {
    // From here on RunToken gives a default token until the next RenewCts.
    if (auto cts = std::move(_cts)) {
        cts->Cancel();
        cts->Dispose();
    }
}

// Records the state on the item as well, whereas ShowItemState changes the view alone.
void TutorialScreenRequiredItem::CompleteItem(ItemInfo& item) {
    item.Completed = true;
    item.UIItem->AmountActive(false);
    item.UIItem->CheckMarkEnabled(true);
}

void TutorialScreenRequiredItem::ShowItemState(Ui::UIItemInfoWithCheckMark& view, bool done, int amount) {
    // The amount is written even for a finished row and may then be negative; it does not show,
    // because the amount is switched off below.
    view.SetAmount(amount);
    view.CheckMarkEnabled(done);
    view.AmountActive(!done);
}

bool TutorialScreenRequiredItem::FocusAttackTarget(const Consumables::ConsumableData& data, bool withIcon) {
    Combat::WeaponAttackTarget* target = GetWeaponAttackTarget(data.Name());
    if (!target)
        return false;
    // The icon is optional and needs an owning flow and the highlight service; the camera moves to
    // the target either way. The icon runs on the run's token, not on one of its own.
    if (World::WorldObjectFlow* owner = target->GetFlow(); owner && withIcon && _highlightInfoComponent)
        _highlightInfoComponent->HighlightInfoIcon(owner, data.Sprite(), RunToken()).Forget();
    _screenFocus->FocusTarget(target->GetGameObject()->GetTransform());
    return true;
}

TutorialScreenRequiredItem::ItemSource TutorialScreenRequiredItem::FindItemSource(
    const Consumables::ConsumableData& data, const Expeditions::ExpeditionsService* expeditions) const {
    ItemSource source{&data, FindCraftBuilding(data.Name()), nullptr};
    // The car is reached in steps: consumable id, expedition group, id of the car's unlock object,
    // world object. A gap at any step leaves it null, and the craft building found above still
    // stands.
    const Persistence::PersistenceId* group = expeditions && data.Id() ? expeditions->GetExpeditionByPickupId(*data.Id()) : nullptr;
    if (group)
        if (const std::shared_ptr<World::WorldObjectId> carId = expeditions->GetCarBuildingUnlockObjectIdById(*group))
            if (World::WorldObjectFlow* car = _world->GetObject(*carId))
                source.ExpeditionCar = car->GetGameObject()->GetTransform();
    return source;
}

void TutorialScreenRequiredItem::FocusItemSource(const Consumables::ConsumableData& data, const std::vector<ItemSource>& sources,
                                                 bool iconOverAnyTarget) {
    Engine::Transform* target = nullptr;
    bool attackTarget = false;
    // An attack target is searched for at the moment of the click and wins over the source fixed
    // when the row was made.
    if (Combat::WeaponAttackTarget* attack = GetWeaponAttackTarget(data.Name())) {
        target = attack->GetGameObject()->GetTransform();
        attackTarget = true;
    } else {
        for (const ItemSource& source : sources)
            if (source.Data == &data) {
                target = source.CraftBuilding ? source.CraftBuilding : source.ExpeditionCar;
                break;
            }
    }
    // Reached with null when the row has no listed source, or one with neither building nor car;
    // the camera then stays where it is.
    if (!target)
        return;
    if (attackTarget || iconOverAnyTarget)
        if (Interaction::WorldObjectComponentVisual* visual = GetVisualTargetExtension::GetVisualTarget(*target);
            visual && visual->GetFlow() && _highlightInfoComponent)
            _highlightInfoComponent->HighlightInfoIcon(visual->GetFlow(), data.Sprite(), RunToken()).Forget();
    _screenFocus->FocusTarget(target);
}

int TutorialScreenRequiredItem::MissingInput(int taskAmount, int have, int entryAmount, int resultAmount, int stock) {
    // Guards the division below; a recipe that yields nothing reports nothing missing, so its row
    // shows as done.
    if (resultAmount <= 0)
        return 0;
    // Multiplies before dividing to lose less to truncation. For 9 results with 4 held, 3 inputs
    // and 2 results per craft, 5 * 3 / 2 = 7, where dividing first would give 6. With 5 inputs in
    // stock, 2 are missing.
    const int need = (taskAmount - have) * entryAmount / resultAmount;
    // Holding more results than the task asks for makes the need negative, and this turns it into
    // 0.
    return std::max(need - stock, 0);
}

void TutorialScreenRequiredItem::RefreshTaskItems(const std::vector<Consumables::RewardAmountConfig>& price, int taskAmount,
                                                  int have, int resultAmount, Consumables::ConsumablesService& consumables) {
    for (ItemInfo& item : _items) {
        const Consumables::ConsumableData* data = item.Id ? _consumablesData->GetData(*item.Id) : nullptr;
        const Consumables::RewardAmountConfig* entry = nullptr;
        for (const Consumables::RewardAmountConfig& candidate : price)
            if (data && candidate.Name == data->Name()) {
                entry = &candidate;
                break;
            }
        if (!entry)
            throw Engine::InvalidOperationException("config not found");
        // Reading the id is sound here: an entry can only be found through a definition, and a
        // definition only through a non-null id.
        const int left = MissingInput(taskAmount, have, entry->Amount, resultAmount, consumables.GetAmountProp(*item.Id).Value());
        // Set both ways on each refresh, so a finished row opens again when its stock is spent.
        item.Completed = left == 0;
        ShowItemState(*item.UIItem, item.Completed, left);
    }
}

// Searches in registry order and compares by the result's name; with several buildings for one
// consumable, the first is taken whatever its distance or state.
Engine::Transform* TutorialScreenRequiredItem::FindCraftBuilding(const std::string& consumableName) const {
    for (World::WorldObjectFlow* object : _world->GetObjects())
        if (auto* craft = dynamic_cast<Buildings::CraftBuildingFlow*>(object); craft && craft->Config().CraftResult.Name == consumableName)
            return craft->GetTransform();
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Tutorial
