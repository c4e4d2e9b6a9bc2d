/*
 * Ties the money label, equipment panel, consumables tabs, weapon slot and weapon info panel
 * together as one ScreenBase. Scene parts come in through SetParts, while the game services come
 * in as one struct through Init. Both groups are held as raw pointers, so the screen uses these
 * objects without owning them. Run takes the weapon to show as an optional, and the private
 * RunWeapon takes the same value for the weapon's share of the work.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/inventory/PlayerInventoryConsumablesPanel.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/services/ads/IInventoryWeapons.h"

namespace Engine {
class Canvas;
}
namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicatorsService;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Gameplay::Inventory {

// Pointers to these types are all the header needs, so forward declarations are enough; code that
// calls through them must include the full types.
class IInventoryWeapons;
class PlayerInventoryPanel;
class UiWeaponItemPanel;
class WeaponInfoPanel;

/// What the inventory screen works with; all outlive its runs. Input, indicators and sound may be absent.
struct PlayerInventoryServices {
    Ui::IPlayerInputBlocker* Input = nullptr;
    IInventoryWeapons* Weapons = nullptr;
    const Consumables::ConsumablesData* ConsumablesData = nullptr;
    Consumables::ConsumablesService* ConsumablesService = nullptr;
    IInventoryEquipments* Equipments = nullptr;
    // Null is a legal value here, as it is for Input and Indicators, so test it before each use.
    Audio::SoundServiceBase* Sound = nullptr;
    Indicators::OffscreenIndicatorsService* Indicators = nullptr;
};

/// The player's inventory, full screen: the money label, the equipment part, the weapon slot and
/// the consumables tabs. While it runs the joystick is blocked and the off-screen indicators hide.
class PlayerInventoryScreen : public Ui::ScreenBase {
public:
    PlayerInventoryScreen() = default;
    // Written by hand because the unique_ptr member deletes the implicit copy constructor.
    PlayerInventoryScreen(const PlayerInventoryScreen& other);

    std::string_view Name() const override { return Ui::ScreenName::PlayerInventory; }

    void Init(const PlayerInventoryServices& services, FindsClickAction findsClick);
    /// Fills the screen; with no weapon the weapon slot is empty and inert.
    void Run(const std::optional<Services::Ads::WeaponUpgradeInfo>& weaponInfo);
    void Show(Ui::ScreenOpenType openType) override;
    // Hands back a task, so a caller either awaits it or drops it explicitly with Forget, as
    // WeaponInfoPanel does with its own Hide.
    Engine::Task<> Hide() override;
    void Clear();

    // This and the getters below return null as long as the matching part has not been set.
    PlayerInventoryPanel* GetPlayerInventoryPanel() const { return _playerInventoryPanel; }
    PlayerInventoryConsumablesPanel* ConsumablesPanel() const { return _consumablesPanel; }
    UiWeaponItemPanel* WeaponItemPanel() const { return _uiWeaponItemPanel; }
    WeaponInfoPanel* GetWeaponInfoPanel() const { return _weaponInfoPanel; }
    Ui::UiConsumableItemInfo* MoneyInfo() const { return _consumableMoneyInfo; }
    Engine::Canvas* GetCanvas() const { return _canvas; }

    struct Parts {
        Engine::Canvas* Canvas = nullptr;
        std::shared_ptr<Consumables::ConsumablePersistenceId> MoneyId;
        Ui::UiConsumableItemInfo* MoneyInfo = nullptr;
        PlayerInventoryPanel* InventoryPanel = nullptr;
        PlayerInventoryConsumablesPanel* ConsumablesPanel = nullptr;
        UiWeaponItemPanel* WeaponItemPanel = nullptr;
        WeaponInfoPanel* WeaponInfo = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<PlayerInventoryScreen>& Fields();

private:
    void RunWeapon(const std::optional<Services::Ads::WeaponUpgradeInfo>& weaponInfo);

    Engine::Canvas* _canvas = nullptr;
    // Shared ownership keeps the id alive for as long as the screen or another holder still refers
    // to it.
    std::shared_ptr<Consumables::ConsumablePersistenceId> _moneyId;
    Ui::UiConsumableItemInfo* _consumableMoneyInfo = nullptr;
    PlayerInventoryPanel* _playerInventoryPanel = nullptr;
    PlayerInventoryConsumablesPanel* _consumablesPanel = nullptr;
    WeaponInfoPanel* _weaponInfoPanel = nullptr;
    UiWeaponItemPanel* _uiWeaponItemPanel = nullptr;
    std::vector<Localization::DynamicLocalizedField> _buttonFields;
    std::vector<Localization::DynamicLocalizedField> _labelFields;

    // Holds pointers only, so copying this struct never copies a service.
    PlayerInventoryServices _services;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Inventory
