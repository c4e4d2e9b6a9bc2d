/*
 * Joins the money line, weapon slot, equipment panel and consumables panel into one screen. Init
 * must come first, since it stores the services and hands them to the panels. Run then starts the
 * parts, blocks player input and hides the offscreen indicators, keeping the screen's own
 * subscriptions in one bag. Clear undoes this, and Hide calls it. Clicks in the panels come back
 * as named actions through ScreenAction.
 */
#include "game/presentation/inventory/PlayerInventoryScreen.h"

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"
#include "game/presentation/inventory/UiWeaponItemPanel.h"
#include "game/presentation/inventory/WeaponInfoPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenParameters.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<PlayerInventoryScreen>& PlayerInventoryScreen::Fields() {
    using S = PlayerInventoryScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerInventoryScreen")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_canvas", &S::_canvas)
                                                   .Field("_moneyId", &S::_moneyId)
                                                   .Field("_consumableMoneyInfo", &S::_consumableMoneyInfo)
                                                   .Field("_playerInventoryPanel", &S::_playerInventoryPanel)
                                                   .Field("_consumablesPanel", &S::_consumablesPanel)
                                                   .Field("_weaponInfoPanel", &S::_weaponInfoPanel)
                                                   .Field("_uiWeaponItemPanel", &S::_uiWeaponItemPanel)
                                                   .Field("_buttonFields", &S::_buttonFields)
                                                   .Field("_labelFields", &S::_labelFields);
    return fields;
}

// _services and _disposable are not taken over, so a copy needs its own Init and Run.
PlayerInventoryScreen::PlayerInventoryScreen(const PlayerInventoryScreen& other)
    : Ui::ScreenBase(other), _canvas(other._canvas), _moneyId(other._moneyId),
      _consumableMoneyInfo(other._consumableMoneyInfo), _playerInventoryPanel(other._playerInventoryPanel),
      _consumablesPanel(other._consumablesPanel), _weaponInfoPanel(other._weaponInfoPanel), _uiWeaponItemPanel(other._uiWeaponItemPanel),
      _buttonFields(other._buttonFields), _labelFields(other._labelFields) {}

void PlayerInventoryScreen::SetParts(const Parts& parts) {
    _canvas = parts.Canvas;
    _moneyId = parts.MoneyId;
    _consumableMoneyInfo = parts.MoneyInfo;
    _playerInventoryPanel = parts.InventoryPanel;
    _consumablesPanel = parts.ConsumablesPanel;
    _uiWeaponItemPanel = parts.WeaponItemPanel;
    _weaponInfoPanel = parts.WeaponInfo;
}

// ConsumablesService, ConsumablesData and Equipments are dereferenced for the panels and must not
// be null. Sound, Weapons, Input and Indicators may be.
void PlayerInventoryScreen::Init(const PlayerInventoryServices& services, FindsClickAction findsClick) {
    _services = services;
    if (_consumablesPanel)
        _consumablesPanel->Init(*services.ConsumablesService, *services.ConsumablesData, services.Sound, std::move(findsClick));
    if (_weaponInfoPanel)
        _weaponInfoPanel->Init(services.Weapons, services.ConsumablesData);
    if (_playerInventoryPanel)
        _playerInventoryPanel->Init(*services.Equipments, *services.ConsumablesService, *services.ConsumablesData);
    // The presenter calls Init each time the screen runs, so these texts are set again at every
    // opening.
    for (Localization::DynamicLocalizedField& field : _buttonFields)
        field.SetLocalizedText();
    for (Localization::DynamicLocalizedField& field : _labelFields)
        field.SetLocalizedText();
}

void PlayerInventoryScreen::Run(const std::optional<Services::Ads::WeaponUpgradeInfo>& weaponInfo) {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The block is held by the bag, so input stays blocked until the bag is disposed. Disposing
    // the previous bag above keeps a repeated Run from stacking blocks.
    if (_services.Input)
        _disposable->Add(_services.Input->BlockInput());
    if (_services.Indicators)
        _services.Indicators->SetIndicatorsVisible(false);

    // The money line needs both its view and an id. If the catalogue has no row for the id, the
    // sprite name is empty, but the amount is still followed.
    if (_consumableMoneyInfo && _moneyId) {
        const Consumables::ConsumableData* money = _services.ConsumablesData->GetData(*_moneyId);
        _consumableMoneyInfo->SetIcon(money ? money->Sprite() : std::string());
        Ui::UiConsumableItemInfo* label = _consumableMoneyInfo;
        _disposable->Add(
            _services.ConsumablesService->GetAmountProp(*_moneyId).Subscribe([label](int amount) { label->SetAmount(amount); }));
    }

    RunWeapon(weaponInfo);
    // The panels copy this action into their click handlers. It holds a bare this, so those
    // handlers must not outlive the screen.
    auto action = [this](std::string_view name) { ScreenAction(name); };
    if (_playerInventoryPanel)
        _playerInventoryPanel->Run(action);
    if (_consumablesPanel) {
        _consumablesPanel->Run(action);
        PlayerInventoryConsumablesPanel* panel = _consumablesPanel;
        // Rebuilds the open tab on any amount change, because a change can add or remove a view:
        // going from 0 to 1 makes an item appear, and from 1 to 0 makes it vanish.
        _disposable->Add(_services.ConsumablesService->OnConsumablesChangeAmountAsObservable().Subscribe(
            [panel](const Consumables::ConsumablesChangeAmount&) { panel->Refresh(); }));
    }
}

void PlayerInventoryScreen::RunWeapon(const std::optional<Services::Ads::WeaponUpgradeInfo>& weaponInfo) {
    if (_uiWeaponItemPanel == nullptr)
        return;
    // No weapon yet (or none of the inventory's type): the slot stays empty and does nothing.
    if (!weaponInfo || !weaponInfo->Level || _services.Weapons == nullptr) {
        _uiWeaponItemPanel->SetEmpty();
        return;
    }
    // The index counts from 0 and the label from 1, so index 4 is shown as 5. Icon and label are
    // written once here and change only at the next Run.
    const int upgradeLevel = weaponInfo->Level->Value();
    _uiWeaponItemPanel->SetIcon(_services.Weapons->GetWeaponLevelSprite(weaponInfo->WeaponId, upgradeLevel));
    _uiWeaponItemPanel->SetLevel(upgradeLevel + 1);
    // Copied for the click handler, because the reference leads to the caller's optional; the
    // presenter's is a local that ends with OnRun.
    const Services::Ads::WeaponUpgradeInfo weapon = *weaponInfo;
    _disposable->Add(_uiWeaponItemPanel->OnWeaponButtonClickAsObservable().Subscribe([this, weapon](Engine::Unit) {
        ScreenAction(Ui::ScreenParameters::Weapon);
        if (_weaponInfoPanel == nullptr)
            return;
        // Read again at click time, so the info panel opens with the current level even if the
        // weapon was upgraded after Run.
        const int level = weapon.Level->Value();
        _weaponInfoPanel->Run(_services.Weapons->GetWeaponLevelSprite(weapon.WeaponId, level), level,
                              Ui::ScreenOpenType::RequiredClick);
    }));
    if (_weaponInfoPanel)
        _disposable->Add(_weaponInfoPanel->OnCloseButtonClickAsObservable().Subscribe(
            [this](Engine::Unit) { ScreenAction(Ui::ScreenParameters::WeaponClose); }));
}

// Override sorting is switched on here and off in Hide, so it applies only while the screen is up.
void PlayerInventoryScreen::Show(Ui::ScreenOpenType openType) {
    Ui::ScreenBase::Show(openType);
    if (_canvas)
        _canvas->SetOverrideSorting(true);
}

// Clear runs before the base hide is started, so input and indicators come back without waiting
// for the returned task to finish.
Engine::Task<> PlayerInventoryScreen::Hide() {
    if (_canvas)
        _canvas->SetOverrideSorting(false);
    Clear();
    return Ui::ScreenBase::Hide();
}

// The bag goes before the panels are cleared: it holds the subscription that refreshes the
// consumables tab, and a refresh after that panel's Clear would borrow views again. The indicators
// are simply made visible; their state before Run is not remembered.
void PlayerInventoryScreen::Clear() {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (_weaponInfoPanel)
        _weaponInfoPanel->Clear();
    if (_playerInventoryPanel)
        _playerInventoryPanel->Clear();
    if (_consumablesPanel)
        _consumablesPanel->Clear();
    if (_services.Indicators)
        _services.Indicators->SetIndicatorsVisible(true);
}

} // namespace Tarnvale::Gameplay::Inventory
