/*
 * Shows one equipment with its current level, its stats and the price of the next level, and buys
 * that level on a click. Init must come first, since Run uses the services it stores. Run closes
 * any earlier run, looks up the entry and config, opens the panel, fills it through SetInfo and
 * subscribes to the buttons; a successful purchase fills it again. Both subscriptions sit in one
 * bag, which Clear disposes, whether a close click, a failed fill or the next Run calls it.
 */
#include "game/presentation/inventory/EquipmentUpgradePanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Inventory {

namespace {

const Engine::Color kNotEnoughColor{1, 0, 0, 1};

// Accepts null, so a part missing from the authored panel is skipped.
void ShowObject(Engine::Component* component, bool active) {
    if (component)
        component->GetGameObject()->SetActive(active);
}

} // namespace

const Engine::FieldList<EquipmentUpgradePanel>& EquipmentUpgradePanel::Fields() {
    using S = EquipmentUpgradePanel;
    // Lists the base fields, then the authored parts and labels; the services and the run's state
    // are left out. The list is built once, on the first call.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("EquipmentUpgradePanel")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_equipmentIcon", &S::_equipmentIcon)
                                                   .Field("_equipmentNameLabel", &S::_equipmentNameLabel)
                                                   .Field("_equipmentDescriptionLabel", &S::_equipmentDescriptionLabel)
                                                   .Field("_upgradeLevelProgressImage", &S::_upgradeLevelProgressImage)
                                                   .Field("_upgradeLevelProgressLabel", &S::_upgradeLevelProgressLabel)
                                                   .Field("_attackInfo", &S::_attackInfo)
                                                   .Field("_healthInfo", &S::_healthInfo)
                                                   .Field("_uiConsumablesPriceInfo", &S::_uiConsumablesPriceInfo)
                                                   .Field("_upgradeButton", &S::_upgradeButton)
                                                   .Field("_upgradeButtonDisabled", &S::_upgradeButtonDisabled)
                                                   .Field("_equipmentField", &S::_equipmentField)
                                                   .Field("_itemLevelField", &S::_itemLevelField)
                                                   .Field("_requirementsField", &S::_requirementsField)
                                                   .Field("_upgradeFieldDisabled", &S::_upgradeFieldDisabled)
                                                   .Field("_upgradeFieldEnabled", &S::_upgradeFieldEnabled);
    return fields;
}

void EquipmentUpgradePanel::SetParts(const Parts& parts) {
    _root = parts.Root;
    _backgroundButton = parts.BackgroundButton;
    _equipmentIcon = parts.EquipmentIcon;
    _equipmentNameLabel = parts.NameLabel;
    _equipmentDescriptionLabel = parts.DescriptionLabel;
    _upgradeLevelProgressImage = parts.ProgressImage;
    _upgradeLevelProgressLabel = parts.ProgressLabel;
    _attackInfo = parts.AttackInfo;
    _healthInfo = parts.HealthInfo;
    _uiConsumablesPriceInfo = parts.PriceViews;
    _upgradeButton = parts.UpgradeButton;
    _upgradeButtonDisabled = parts.UpgradeButtonDisabled;
}

void EquipmentUpgradePanel::Init(IInventoryEquipments& equipments, Consumables::ConsumablesService& consumablesService,
                                 const Consumables::ConsumablesData& consumablesData) {
    // Forget drops the task, but the root is already inactive by then, as Hide switches it off
    // before starting the base hide.
    Hide().Forget();
    // Only pointers are kept, so all three objects must outlive the panel's use of them.
    _equipments = &equipments;
    _consumablesService = &consumablesService;
    _consumablesData = &consumablesData;
    _equipmentField.SetLocalizedText();
    _itemLevelField.SetLocalizedText();
    _requirementsField.SetLocalizedText();
    _upgradeFieldDisabled.SetLocalizedText();
    _upgradeFieldEnabled.SetLocalizedText();
}

// A copy (a template's instance) takes the authored parts, not a run.
EquipmentUpgradePanel::EquipmentUpgradePanel(const EquipmentUpgradePanel& other)
    : Ui::ScreenBase(other), _root(other._root), _backgroundButton(other._backgroundButton),
      _equipmentIcon(other._equipmentIcon), _equipmentNameLabel(other._equipmentNameLabel),
      _equipmentDescriptionLabel(other._equipmentDescriptionLabel),
      _upgradeLevelProgressImage(other._upgradeLevelProgressImage),
      _upgradeLevelProgressLabel(other._upgradeLevelProgressLabel), _attackInfo(other._attackInfo),
      _healthInfo(other._healthInfo), _uiConsumablesPriceInfo(other._uiConsumablesPriceInfo),
      _upgradeButton(other._upgradeButton), _upgradeButtonDisabled(other._upgradeButtonDisabled),
      _equipmentField(other._equipmentField), _itemLevelField(other._itemLevelField),
      _requirementsField(other._requirementsField), _upgradeFieldDisabled(other._upgradeFieldDisabled),
      _upgradeFieldEnabled(other._upgradeFieldEnabled) {}

Engine::Observable<Engine::Unit> EquipmentUpgradePanel::OnCloseButtonClickAsObservable() {
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Engine::Unit> EquipmentUpgradePanel::OnUpgradeButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_upgradeButton);
}

void EquipmentUpgradePanel::Show(Ui::ScreenOpenType openType) {
    Ui::ScreenBase::Show(openType);
    if (_root)
        _root->SetActive(true);
}

Engine::Task<> EquipmentUpgradePanel::Hide() {
    if (_root)
        _root->SetActive(false);
    return Ui::ScreenBase::Hide();
}

void EquipmentUpgradePanel::Clear() {
    for (Ui::UiConsumableItemInfo* view : _uiConsumablesPriceInfo)
        if (view)
            view->ResetColorText();
    Hide().Forget();
    // Moving the bag out empties the member before Dispose runs, so a repeated Clear has nothing
    // left to dispose. Run relies on this, calling Clear even when the panel is closed.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _isRunning = false;
    _shownId.clear();
}

void EquipmentUpgradePanel::Run(const std::string& id, Ui::ScreenOpenType openType, InventoryAction onClickAction) {
    // Ends an earlier run first, so its handlers cannot act on the new one. An unknown id
    // therefore also leaves the panel closed.
    Clear();
    const InventoryEquipmentEntry* data = _equipments->Find(id);
    if (data == nullptr)
        return;
    // The config is looked up before the panel opens: a missing record leaves it closed.
    std::shared_ptr<const InventoryEquipmentConfig> config = _equipments->GetConfig(data->ConfigId);
    Show(openType);
    _shownId = id;
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The action is published while ShownId still names the equipment. Clear comes last because it
    // disposes the subscription this handler runs from.
    _disposable->Add(OnCloseButtonClickAsObservable().Subscribe([this, onClickAction](Engine::Unit) {
        if (onClickAction)
            onClickAction(Ui::ScreenParameters::EquipmentClose);
        Clear();
    }));
    try {
        SetInfo(id, *data, *config);
    } catch (...) {
        // A price naming a consumable the ledger lacks: the panel does not stay half filled.
        Clear();
        throw;
    }
    // The entry is held as a plain pointer into the catalogue, so it has to stay in place during
    // the run; the shared pointer keeps the config alive.
    _disposable->Add(OnUpgradeButtonClickAsObservable().Subscribe([this, id, data, config, onClickAction](Engine::Unit) {
        if (onClickAction)
            onClickAction(Ui::ScreenParameters::EquipmentUpgrade);
        // Read at each click, as an earlier purchase in the same run may have raised it. The copy
        // keeps the old value after the level-up below, so level + 1 still names the level being
        // bought: from level 2 the price comes from Levels[3].
        const int level = _equipments->GetEquipmentLevel(id).Value();
        if (!_equipments->HasEnoughConsumables(*config, level + 1))
            return;
        // The level is raised before the price is taken, so a refused level-up costs nothing.
        if (!_equipments->TryEquipmentLevelUp(id))
            return;
        if (const InventoryUpgradeLevel* next = IInventoryEquipments::GetUpgradeLevelConfig(*config, level + 1)) {
            const Consumables::TransactionSource source("EquipmentUpgrade", "Equipments");
            for (const Consumables::RewardAmountConfig& row : next->Price)
                _consumablesService->ChangeAmount(row.Name, -row.Amount, source);
        }
        SetInfo(id, *data, *config);
    }));
    _isRunning = true;
}

void EquipmentUpgradePanel::SetInfo(const std::string& id, const InventoryEquipmentEntry& data,
                                    const InventoryEquipmentConfig& config) {
    const int level = _equipments->GetEquipmentLevel(id).Value();
    // Below 0 means the equipment is not owned, and no view is touched.
    if (level < 0)
        return;
    // Past the last level this is false, so a fully upgraded equipment shows the disabled button:
    // with five levels, level 4 asks for level 5, which the config lacks.
    const bool affordable = _equipments->HasEnoughConsumables(config, level + 1);
    ShowObject(_upgradeButton, affordable);
    ShowObject(_upgradeButtonDisabled, !affordable);

    // The entry is const, so a copy of the binding is passed, with the entry's plain title as the
    // fallback.
    Localization::DynamicLocalizationBinding title = data.TitleBinding;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(title, _equipmentNameLabel, data.Title);
    Localization::DynamicLocalizationBinding description = data.DescriptionBinding;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(description, _equipmentDescriptionLabel,
                                                                        data.Description);
    // A level with no sprite of its own leaves the icon as it was.
    if (_equipmentIcon && level < static_cast<int>(data.LevelSprites.size()))
        _equipmentIcon->SetSpriteName(data.LevelSprites[static_cast<std::size_t>(level)]);

    // All price views are hidden first, since the level shown before may have had more price rows,
    // and at the top level none is switched on again.
    for (Ui::UiConsumableItemInfo* view : _uiConsumablesPriceInfo)
        ShowObject(view, false);

    const InventoryUpgradeLevel* current = IInventoryEquipments::GetUpgradeLevelConfig(config, level);
    const InventoryUpgradeLevel* next = IInventoryEquipments::GetUpgradeLevelConfig(config, level + 1);
    const int levels = static_cast<int>(config.Levels.size());
    if (next == nullptr) {
        if (_upgradeLevelProgressImage)
            _upgradeLevelProgressImage->SetFillAmount(1.0f);
        if (_upgradeLevelProgressLabel)
            _upgradeLevelProgressLabel->SetText("MAX");
    } else {
        // Levels count from 0 but are shown from 1: level 2 of five fills 0.6 of the bar and reads
        // "3/5". The divisor is at least 2 here, because a next level exists.
        if (_upgradeLevelProgressImage)
            _upgradeLevelProgressImage->SetFillAmount(static_cast<float>(level + 1) / static_cast<float>(levels));
        if (_upgradeLevelProgressLabel)
            _upgradeLevelProgressLabel->SetText(std::to_string(level + 1) + "/" + std::to_string(levels));
    }

    const InventoryStatSprites& sprites = _equipments->StatSprites();
    // The stats are those of the level already reached, not of the one on sale.
    if (current) {
        if (_attackInfo) {
            _attackInfo->SetAmount("+" + std::to_string(current->Damage));
            _attackInfo->SetIcon(sprites.AttackPower);
        }
        if (_healthInfo) {
            _healthInfo->SetAmount("+" + std::to_string(current->Health));
            _healthInfo->SetIcon(sprites.HealthPoint);
        }
    }

    if (next == nullptr)
        return;
    // Rows beyond the authored views have no place to be shown.
    const std::size_t shown = std::min(next->Price.size(), _uiConsumablesPriceInfo.size());
    // With three price rows and two views only the first two appear, though the purchase still
    // charges all three.
    for (std::size_t i = 0; i < shown; ++i) {
        const Consumables::RewardAmountConfig& row = next->Price[i];
        Ui::UiConsumableItemInfo* view = _uiConsumablesPriceInfo[i];
        if (view == nullptr)
            continue;
        ShowObject(view, true);
        const Consumables::ConsumableData* consumable = _consumablesData->GetData(row.Name);
        view->SetIcon(consumable ? consumable->Sprite() : std::string());
        view->SetAmount(row.Amount);
        // A consumable that is not found, or has no id, counts as a stock of 0, so any positive
        // price is tinted. A stock equal to the price is enough: 50 against 50 keeps the normal
        // colour, 49 does not.
        const int stock = consumable && consumable->Id() ? _consumablesService->GetAmountProp(*consumable->Id()).Value() : 0;
        if (stock < row.Amount)
            view->SetColorText(kNotEnoughColor);
        else
            view->ResetColorText();
    }
}

} // namespace Tarnvale::Gameplay::Inventory
