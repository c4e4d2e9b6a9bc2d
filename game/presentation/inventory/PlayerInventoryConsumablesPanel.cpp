/*
 * Lists the consumables the player holds, one kind at a time, with item views borrowed from a
 * pool. Init stores the data and services, so it has to come before Run, which opens the first tab
 * and subscribes the tab buttons. A tab click and Refresh both go through SetItems, which returns
 * the shown views and builds the list anew. Subscriptions are split by lifetime: one bag lasts
 * from Run to Clear, the other only as long as the current list.
 */
#include "game/presentation/inventory/PlayerInventoryConsumablesPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ids/NamedIdCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<InventoryPanel>& InventoryPanel::Fields() {
    using S = InventoryPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InventoryPanel")
                                                   .Field("ConsumableType", &S::ConsumableType)
                                                   .Field("Root", &S::Root)
                                                   .Field("Button", &S::Button)
                                                   .Field("ScrollRect", &S::ScrollRect);
    return fields;
}

const Engine::FieldList<PlayerInventoryConsumablesPanel>& PlayerInventoryConsumablesPanel::Fields() {
    using S = PlayerInventoryConsumablesPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerInventoryConsumablesPanel")
                                                   .Field("_consumableItemsPool", &S::_consumableItemsPool)
                                                   .Field("_enableSound", &S::_enableSound)
                                                   .Field("_inventoryPanels", &S::_inventoryPanels);
    return fields;
}

// Takes over the same members that Fields lists. Services, subscriptions and borrowed views stay
// empty, so a copy needs its own Init and Run and never returns views the original borrowed.
PlayerInventoryConsumablesPanel::PlayerInventoryConsumablesPanel(const PlayerInventoryConsumablesPanel& other)
    : Engine::Component(other), _consumableItemsPool(other._consumableItemsPool), _enableSound(other._enableSound),
      _inventoryPanels(other._inventoryPanels) {}

void PlayerInventoryConsumablesPanel::SetParts(Pools::SceneObjectPoolBehaviour* pool, std::vector<InventoryPanel> panels,
                                               Audio::SoundId enableSound) {
    _consumableItemsPool = pool;
    _inventoryPanels = std::move(panels);
    _enableSound = std::move(enableSound);
}

void PlayerInventoryConsumablesPanel::Init(Consumables::ConsumablesService& consumablesService,
                                           const Consumables::ConsumablesData& consumablesData,
                                           Audio::SoundServiceBase* soundService, FindsClickAction findsClick) {
    _consumablesService = &consumablesService;
    _consumablesData = &consumablesData;
    _soundService = soundService;
    _findsClick = std::move(findsClick);
}

// When two panels share a kind, the first in authored order wins. Null means the kind has no tab,
// and callers must check for it.
const InventoryPanel* PlayerInventoryConsumablesPanel::FirstPanel(Consumables::ConsumableType type) const {
    for (const InventoryPanel& panel : _inventoryPanels)
        if (panel.ConsumableType == type)
            return &panel;
    return nullptr;
}

void PlayerInventoryConsumablesPanel::Run(InventoryAction onClickAction) {
    // A repeated Run drops the old button subscriptions first; otherwise one click would be
    // handled twice.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    SetItems(Consumables::ConsumableType::Regular);
    // The click handlers keep the action as a string_view, so the names must outlive the
    // subscriptions.
    const std::pair<Consumables::ConsumableType, std::string_view> tabs[] = {
        {Consumables::ConsumableType::Regular, Ui::ScreenParameters::Resources},
        {Consumables::ConsumableType::Card, Ui::ScreenParameters::Cards},
        {Consumables::ConsumableType::Finds, Ui::ScreenParameters::Finds},
    };
    for (const auto& [type, action] : tabs) {
        const InventoryPanel* panel = FirstPanel(type);
        if (panel == nullptr || panel->Button == nullptr)
            continue;
        // The kind and the action are captured by value, because the tabs array is gone by the
        // time a click arrives. The action is reported before the list is swapped.
        _disposable->Add(Ui::ClickStreams::Of(panel->Button).Subscribe([this, type, action, onClickAction](Engine::Unit) {
            if (onClickAction)
                onClickAction(action);
            SetItems(type);
        }));
    }
}

// The list is emptied in every case, so a second call finds nothing left and pushes no view twice.
void PlayerInventoryConsumablesPanel::ReturnItems() {
    for (Ui::UiConsumableItemInfo* item : _items)
        if (_consumableItemsPool && item)
            _consumableItemsPool->Push(item->GetGameObject());
    _items.clear();
}

void PlayerInventoryConsumablesPanel::SetItems(Consumables::ConsumableType type) {
    ReturnItems();
    // These handlers belong to the views just returned. Left alive, they would make a reused view
    // open the find it showed earlier.
    if (auto bag = std::move(_findsClickDisposable))
        bag->Dispose();
    _findsClickDisposable = std::make_unique<Engine::CompositeDisposable>();
    _currentType = type;
    if (_soundService && !_enableSound.IsEmpty())
        _soundService->RequestSoundPlay(_enableSound);
    for (const InventoryPanel& panel : _inventoryPanels) {
        // With Card chosen, the Card button stops being interactable and its scroll view is shown,
        // while the other tabs get the reverse. This comes before the catalogue check, so the tabs
        // switch even when there is nothing to list.
        if (panel.Button)
            panel.Button->SetInteractable(panel.ConsumableType != type);
        if (panel.ScrollRect)
            panel.ScrollRect->GetGameObject()->SetActive(panel.ConsumableType == type);
    }
    if (_consumablesData == nullptr)
        return;
    for (const Consumables::ConsumableData* row : _consumablesData->GetData(type))
        if (row)
            SetItem(*row, type);
    // Layouts settle only when asked: the shown tab's list is laid out now.
    if (const InventoryPanel* panel = FirstPanel(type))
        if (auto* root = dynamic_cast<Engine::RectTransform*>(panel->Root))
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

// Adds one view, or nothing when the kind has no panel, the pool is absent, the row has no id or
// the amount is below 1. These checks precede Pop, so a row with amount 0 borrows no object.
void PlayerInventoryConsumablesPanel::SetItem(const Consumables::ConsumableData& row, Consumables::ConsumableType type) {
    const InventoryPanel* panel = FirstPanel(type);
    if (panel == nullptr || _consumableItemsPool == nullptr || !row.Id())
        return;
    const int amount = _consumablesService->GetAmountProp(*row.Id()).Value();
    if (amount < 1)
        return;
    Engine::GameObject* object = _consumableItemsPool->Pop(true);
    if (object == nullptr)
        return;
    auto* view = object->GetComponent<Ui::UiConsumableItemInfo>();
    // An object without the item view goes straight back. ReturnItems knows only what is in
    // _items, so it would otherwise stay out of the pool.
    if (view == nullptr) {
        _consumableItemsPool->Push(object);
        return;
    }
    view->SetIcon(row.Sprite());
    view->SetAmount(amount);
    object->GetTransform()->SetParent(panel->Root, false);
    _items.push_back(view);
    if (type == Consumables::ConsumableType::Finds) {
        // The handler keeps a pointer to the row, so catalogue rows must stay in place until this
        // list's bag is disposed. Views of the other kinds get no click handler here.
        const Consumables::ConsumableData* find = &row;
        _findsClickDisposable->Add(view->OnClick().Subscribe([this, find](Engine::Unit) {
            if (_findsClick)
                _findsClick(*find, Ui::ScreenOpenType::Auto);
        }));
    }
}

// May be called repeatedly or before Run, since an empty list and null bags are skipped. The next
// Run opens Regular, whichever tab was shown last.
void PlayerInventoryConsumablesPanel::Clear() {
    ReturnItems();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (auto bag = std::move(_findsClickDisposable))
        bag->Dispose();
}

} // namespace Tarnvale::Gameplay::Inventory
