#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "game/consumables/ConsumableType.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Engine {
class Button;
class ScrollRect;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumableData;
}
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::Gameplay::Audio {
class SoundServiceBase;
}

namespace Tarnvale::Gameplay::Inventory {

/// Opens the finds screen for a find.
using FindsClickAction = std::function<void(const Consumables::ConsumableData&, Ui::ScreenOpenType)>;

/// One tab of the consumables part: the kind it lists, where its views go, its button and its
/// scroll view.
struct InventoryPanel {
    Consumables::ConsumableType ConsumableType = Consumables::ConsumableType::Regular;
    Engine::Transform* Root = nullptr;
    Engine::Button* Button = nullptr;
    Engine::ScrollRect* ScrollRect = nullptr;
    static const Engine::FieldList<InventoryPanel>& Fields();
};

/// The consumables part of the inventory: resources, cards and finds, each a tab listing what the
/// player holds (amount 1 or more), in catalogue order. A shown find opens the finds screen.
class PlayerInventoryConsumablesPanel : public Engine::Component {
public:
    PlayerInventoryConsumablesPanel() = default;
    PlayerInventoryConsumablesPanel(const PlayerInventoryConsumablesPanel& other);

    void Init(Consumables::ConsumablesService& consumablesService, const Consumables::ConsumablesData& consumablesData,
              Audio::SoundServiceBase* soundService, FindsClickAction findsClick);
    void Run(InventoryAction onClickAction);
    /// Fills the tab of `type` and shows only it.
    void SetItems(Consumables::ConsumableType type);
    void Refresh() { SetItems(_currentType); }
    void Clear();

    Consumables::ConsumableType CurrentType() const { return _currentType; }
    const std::vector<Ui::UiConsumableItemInfo*>& Items() const { return _items; }
    const std::vector<InventoryPanel>& Panels() const { return _inventoryPanels; }

    void SetParts(Pools::SceneObjectPoolBehaviour* pool, std::vector<InventoryPanel> panels, Audio::SoundId enableSound);
    static const Engine::FieldList<PlayerInventoryConsumablesPanel>& Fields();

private:
    const InventoryPanel* FirstPanel(Consumables::ConsumableType type) const;
    void SetItem(const Consumables::ConsumableData& row, Consumables::ConsumableType type);
    void ReturnItems();

    Pools::SceneObjectPoolBehaviour* _consumableItemsPool = nullptr;
    Audio::SoundId _enableSound;
    std::vector<InventoryPanel> _inventoryPanels;

    Consumables::ConsumablesService* _consumablesService = nullptr;
    const Consumables::ConsumablesData* _consumablesData = nullptr;
    Audio::SoundServiceBase* _soundService = nullptr;
    FindsClickAction _findsClick;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CompositeDisposable> _findsClickDisposable;
    Consumables::ConsumableType _currentType = Consumables::ConsumableType::Regular;
    std::vector<Ui::UiConsumableItemInfo*> _items;
};

} // namespace Tarnvale::Gameplay::Inventory
