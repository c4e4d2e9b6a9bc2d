/*
 * Shows the player's model, equipment slots and power stats, and opens the upgrade panel when an
 * owned slot is clicked. Init must come before Run, because Run reads the equipment source at once
 * and subscribes to it. Changes of level and combat power then reach the views through one bag of
 * subscriptions, until Clear or another Run disposes it. The notification dots are driven from
 * outside, and their subject lives apart from that bag.
 */
#include "game/presentation/inventory/PlayerInventoryPanel.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/UIEquipmentsSlotInfo.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/ScreenParameters.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<InventoryEquipmentSlot>& InventoryEquipmentSlot::Fields() {
    using S = InventoryEquipmentSlot;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("InventoryEquipmentSlot").Field("_id", &S::_id).Field("_itemInfo", &S::_itemInfo);
    return fields;
}

const Engine::FieldList<PlayerInventoryPanel>& PlayerInventoryPanel::Fields() {
    using S = PlayerInventoryPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerInventoryPanel")
                                                   .Field("_modelView", &S::_modelView)
                                                   .Field("_equipmentUpgradePanel", &S::_equipmentUpgradePanel)
                                                   .Field("_equipmentSlotDefaultSprite", &S::_equipmentSlotDefaultSprite)
                                                   .Field("_equipmentSlots", &S::_equipmentSlots)
                                                   .Field("_combatPowerInfo", &S::_combatPowerInfo)
                                                   .Field("_attackInfo", &S::_attackInfo)
                                                   .Field("_healthInfo", &S::_healthInfo);
    return fields;
}

// Only the authored parts are taken over. The subject is left out too, so those who subscribed to
// the original hear nothing from the copy.
PlayerInventoryPanel::PlayerInventoryPanel(const PlayerInventoryPanel& other)
    : Engine::Component(other), _modelView(other._modelView), _equipmentUpgradePanel(other._equipmentUpgradePanel),
      _equipmentSlotDefaultSprite(other._equipmentSlotDefaultSprite), _equipmentSlots(other._equipmentSlots),
      _combatPowerInfo(other._combatPowerInfo), _attackInfo(other._attackInfo), _healthInfo(other._healthInfo) {}

// _equipmentSlotDefaultSprite has no counterpart in Parts and keeps its value.
void PlayerInventoryPanel::SetParts(const Parts& parts) {
    _modelView = parts.ModelView;
    _equipmentUpgradePanel = parts.UpgradePanel;
    _equipmentSlots = parts.Slots;
    _combatPowerInfo = parts.CombatPowerInfo;
    _attackInfo = parts.AttackInfo;
    _healthInfo = parts.HealthInfo;
}

void PlayerInventoryPanel::Init(IInventoryEquipments& equipments, Consumables::ConsumablesService& consumablesService,
                                const Consumables::ConsumablesData& consumablesData) {
    _equipments = &equipments;
    if (_equipmentUpgradePanel)
        _equipmentUpgradePanel->Init(equipments, consumablesService, consumablesData);
}

void PlayerInventoryPanel::Run(InventoryAction onClickAction) {
    // The old bag goes first; otherwise a second Run would leave two handlers on each owned slot
    // and a click would be handled twice.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    if (_modelView)
        _modelView->SetActive(true);
    RunEquipments(onClickAction);
}

// Also works before any Run, when there is no bag yet. The slot views keep their last icon and
// number until Run writes them again.
void PlayerInventoryPanel::Clear() {
    if (_modelView)
        _modelView->SetActive(false);
    if (_equipmentUpgradePanel)
        _equipmentUpgradePanel->Clear();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

// Writes all three stats together. Combat power is the only one subscribed to here, so attack and
// health are read afresh whenever it publishes.
void PlayerInventoryPanel::WriteStats() {
    const InventoryStatSprites& sprites = _equipments->StatSprites();
    if (_combatPowerInfo) {
        _combatPowerInfo->SetAmount(_equipments->CombatPower().Value());
        _combatPowerInfo->SetIcon(sprites.CombatPower);
    }
    if (_attackInfo) {
        _attackInfo->SetAmount(_equipments->AttackPower());
        _attackInfo->SetIcon(sprites.AttackPower);
    }
    if (_healthInfo) {
        _healthInfo->SetAmount(_equipments->HealthPower());
        _healthInfo->SetIcon(sprites.HealthPoint);
    }
}

void PlayerInventoryPanel::RunEquipments(const InventoryAction& onClickAction) {
    WriteStats();
    _disposable->Add(_equipments->CombatPower().Subscribe([this](int) { WriteStats(); }));

    for (const InventoryEquipmentSlot& slot : _equipmentSlots) {
        UIEquipmentsSlotInfo* view = slot.ItemInfo();
        if (view == nullptr)
            continue;
        const std::string id = slot.Id();
        // Here -1 stands for equipment the player does not own: its icon panel is hidden and the
        // slot gets no click handler. Level 0 already counts as owned. This is decided once per
        // Run, so equipment gained meanwhile is picked up at the next one.
        const int level = _equipments->HasEquipment(id) ? _equipments->GetEquipmentLevel(id).Value() : -1;
        view->NotificationInit();
        view->SetActiveIconPanel(level >= 0);
        if (level < 0)
            continue;
        const InventoryEquipmentEntry* data = _equipments->Find(id);
        // Levels count from 0 but are shown from 1: value 2 takes LevelSprites[2] and shows 3.
        // With three sprites, value 3 keeps the previous icon and shows 4. The lambda holds the
        // entry by pointer, so the entry must outlive the subscription.
        auto show = [view, data](int value) {
            if (data && value >= 0 && value < static_cast<int>(data->LevelSprites.size()))
                view->SetIcon(data->LevelSprites[static_cast<std::size_t>(value)]);
            view->SetAmount(value + 1);
        };
        // Drawn directly first, so the slot is filled whether or not the property repeats its
        // current value to a new subscriber.
        show(level);
        _disposable->Add(_equipments->GetEquipmentLevel(id).Subscribe(show));
        // The id and the action are copied into the handler, because the loop's string and Run's
        // parameter are gone when the click comes. The action is reported even if there is no
        // upgrade panel to open.
        _disposable->Add(view->OnButtonClickAsObservable().Subscribe([this, id, onClickAction](Engine::Unit) {
            if (onClickAction)
                onClickAction(Ui::ScreenParameters::Equipment);
            if (_equipmentUpgradePanel == nullptr)
                return;
            try {
                _equipmentUpgradePanel->Run(id, Ui::ScreenOpenType::RequiredClick, onClickAction);
            } catch (const std::exception& error) {
                // Bad content (a missing config or price consumable) keeps the panel closed, the screen on.
                Engine::Log::Error("[PlayerInventoryPanel] The equipment {} cannot be shown: {}", id, error.what());
            }
        }));
    }
}

void PlayerInventoryPanel::EquipmentsNotificationActive(bool isActive, const std::string& id) {
    for (const InventoryEquipmentSlot& slot : _equipmentSlots) {
        // An empty id matches nothing, not even a slot authored without one.
        if (slot.Id().empty() || slot.Id() != id || slot.ItemInfo() == nullptr)
            continue;
        // The old state is read before it is overwritten, so only a change from off to on is
        // published. Starting from off, the calls true, true, false, true publish twice. The
        // presenter calls this on every pass of its loop, so publishing each true would repeat the
        // same news endlessly.
        if (!slot.ItemInfo()->NotificationIsActive() && isActive)
            _onEquipmentUpgradeAvailable.OnNext(id);
        slot.ItemInfo()->NotificationActive(isActive);
        return;
    }
}

// A slot without a view counts as absent: the search goes on to later slots with the same id and
// throws only when none has a view.
UIEquipmentsSlotInfo& PlayerInventoryPanel::GetSlotItem(const std::string& id) const {
    for (const InventoryEquipmentSlot& slot : _equipmentSlots)
        if (slot.Id() == id && slot.ItemInfo())
            return *slot.ItemInfo();
    throw Engine::ArgumentException("No equipment slot with id " + id);
}

} // namespace Tarnvale::Gameplay::Inventory
