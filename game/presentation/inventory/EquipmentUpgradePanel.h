#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Ui {
class UiConsumableItemInfo;
}

namespace Tarnvale::Gameplay::Inventory {

class IInventoryEquipments;
struct InventoryEquipmentConfig;
struct InventoryEquipmentEntry;

/// Publishes a screen action of the inventory (the screen's ScreenAction).
using InventoryAction = std::function<void(std::string_view)>;

/// The inventory's sub-panel of one equipment: its level, what the level gives, the price of the
/// next one, and the button that buys it. The inventory screen shows and hides it itself.
class EquipmentUpgradePanel : public Ui::ScreenBase {
public:
    EquipmentUpgradePanel() = default;
    EquipmentUpgradePanel(const EquipmentUpgradePanel& other);

    std::string_view Name() const override { return Ui::ScreenName::EquipmentUpgrade; }

    /// Hides the panel, stores the services and localizes the fixed labels.
    void Init(IInventoryEquipments& equipments, Consumables::ConsumablesService& consumablesService,
              const Consumables::ConsumablesData& consumablesData);
    /// Shows the equipment `id` and listens to the upgrade, close and background buttons. Throws the
    /// config lookup's error when the equipment's config is missing (the panel stays closed).
    void Run(const std::string& id, Ui::ScreenOpenType openType, InventoryAction onClickAction);
    void Show(Ui::ScreenOpenType openType) override;
    Engine::Task<> Hide() override;
    /// Resets the price colours, hides the panel and ends the run's subscriptions.
    void Clear();
    bool IsRunning() const { return _isRunning; }
    /// The equipment the open panel shows; empty while it is closed.
    const std::string& ShownId() const { return _shownId; }

    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    Engine::Observable<Engine::Unit> OnUpgradeButtonClickAsObservable() const;

    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::Button* UpgradeButton() const { return _upgradeButton; }
    Engine::Button* UpgradeButtonDisabled() const { return _upgradeButtonDisabled; }
    Engine::Image* EquipmentIcon() const { return _equipmentIcon; }
    Engine::Image* ProgressImage() const { return _upgradeLevelProgressImage; }
    Engine::Text* ProgressLabel() const { return _upgradeLevelProgressLabel; }
    Ui::UiConsumableItemInfo* AttackInfo() const { return _attackInfo; }
    Ui::UiConsumableItemInfo* HealthInfo() const { return _healthInfo; }
    const std::vector<Ui::UiConsumableItemInfo*>& PriceViews() const { return _uiConsumablesPriceInfo; }

    struct Parts {
        Engine::GameObject* Root = nullptr;
        Engine::Button* BackgroundButton = nullptr;
        Engine::Image* EquipmentIcon = nullptr;
        Engine::Text* NameLabel = nullptr;
        Engine::Text* DescriptionLabel = nullptr;
        Engine::Image* ProgressImage = nullptr;
        Engine::Text* ProgressLabel = nullptr;
        Ui::UiConsumableItemInfo* AttackInfo = nullptr;
        Ui::UiConsumableItemInfo* HealthInfo = nullptr;
        std::vector<Ui::UiConsumableItemInfo*> PriceViews;
        Engine::Button* UpgradeButton = nullptr;
        Engine::Button* UpgradeButtonDisabled = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<EquipmentUpgradePanel>& Fields();

private:
    void SetInfo(const std::string& id, const InventoryEquipmentEntry& data, const InventoryEquipmentConfig& config);

    Engine::GameObject* _root = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Engine::Image* _equipmentIcon = nullptr;
    Engine::Text* _equipmentNameLabel = nullptr;
    Engine::Text* _equipmentDescriptionLabel = nullptr;
    Engine::Image* _upgradeLevelProgressImage = nullptr;
    Engine::Text* _upgradeLevelProgressLabel = nullptr;
    Ui::UiConsumableItemInfo* _attackInfo = nullptr;
    Ui::UiConsumableItemInfo* _healthInfo = nullptr;
    std::vector<Ui::UiConsumableItemInfo*> _uiConsumablesPriceInfo;
    Engine::Button* _upgradeButton = nullptr;
    Engine::Button* _upgradeButtonDisabled = nullptr;
    Localization::DynamicLocalizedField _equipmentField;
    Localization::DynamicLocalizedField _itemLevelField;
    Localization::DynamicLocalizedField _requirementsField;
    Localization::DynamicLocalizedField _upgradeFieldDisabled;
    Localization::DynamicLocalizedField _upgradeFieldEnabled;

    IInventoryEquipments* _equipments = nullptr;
    Consumables::ConsumablesService* _consumablesService = nullptr;
    const Consumables::ConsumablesData* _consumablesData = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _isRunning = false;
    std::string _shownId;
};

} // namespace Tarnvale::Gameplay::Inventory
