#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"

namespace Engine {
class GameObject;
}
namespace Tarnvale::Gameplay::Ui {
class UiConsumableItemInfo;
}

namespace Tarnvale::Gameplay::Inventory {

class UIEquipmentsSlotInfo;

/// One authored equipment slot: the equipment it shows and its view.
struct InventoryEquipmentSlot {
    std::string _id;
    UIEquipmentsSlotInfo* _itemInfo = nullptr;
    const std::string& Id() const { return _id; }
    UIEquipmentsSlotInfo* ItemInfo() const { return _itemInfo; }
    static const Engine::FieldList<InventoryEquipmentSlot>& Fields();
};

/// The equipment part of the inventory: the player's model, one slot per equipment, the three
/// power stats and the upgrade panel the slots open.
class PlayerInventoryPanel : public Engine::Component {
public:
    PlayerInventoryPanel() = default;
    PlayerInventoryPanel(const PlayerInventoryPanel& other);

    void Init(IInventoryEquipments& equipments, Consumables::ConsumablesService& consumablesService,
              const Consumables::ConsumablesData& consumablesData);
    void Run(InventoryAction onClickAction);
    void Clear();
    /// Sets the dot of the slot of `id` (nothing when no slot shows it); publishes `id` when the
    /// dot comes on.
    void EquipmentsNotificationActive(bool isActive, const std::string& id);
    /// Each equipment whose dot has just come on.
    Engine::Observable<std::string> OnEquipmentUpgradeAvailableAsObservable() const {
        return _onEquipmentUpgradeAvailable.AsObservable();
    }
    /// The slot view of `id`; throws ArgumentException when no slot shows it.
    UIEquipmentsSlotInfo& GetSlotItem(const std::string& id) const;

    EquipmentUpgradePanel* GetEquipmentUpgradePanel() const { return _equipmentUpgradePanel; }
    Engine::GameObject* ModelView() const { return _modelView; }
    Ui::UiConsumableItemInfo* CombatPowerInfo() const { return _combatPowerInfo; }
    Ui::UiConsumableItemInfo* AttackInfo() const { return _attackInfo; }
    Ui::UiConsumableItemInfo* HealthInfo() const { return _healthInfo; }
    const std::vector<InventoryEquipmentSlot>& Slots() const { return _equipmentSlots; }

    struct Parts {
        Engine::GameObject* ModelView = nullptr;
        EquipmentUpgradePanel* UpgradePanel = nullptr;
        std::vector<InventoryEquipmentSlot> Slots;
        Ui::UiConsumableItemInfo* CombatPowerInfo = nullptr;
        Ui::UiConsumableItemInfo* AttackInfo = nullptr;
        Ui::UiConsumableItemInfo* HealthInfo = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<PlayerInventoryPanel>& Fields();

private:
    void RunEquipments(const InventoryAction& onClickAction);
    void WriteStats();

    Engine::GameObject* _modelView = nullptr;
    EquipmentUpgradePanel* _equipmentUpgradePanel = nullptr;
    std::string _equipmentSlotDefaultSprite;
    std::vector<InventoryEquipmentSlot> _equipmentSlots;
    Ui::UiConsumableItemInfo* _combatPowerInfo = nullptr;
    Ui::UiConsumableItemInfo* _attackInfo = nullptr;
    Ui::UiConsumableItemInfo* _healthInfo = nullptr;

    IInventoryEquipments* _equipments = nullptr;
    Engine::Subject<std::string> _onEquipmentUpgradeAvailable;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Inventory
