// The quests and shop buttons behind their unlocks, the booster panels and the one-time weapon.
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/inventory/PlayerInventoryButton.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"

namespace Tarnvale::Gameplay::Hud {

using Ui::ScreenOpenType;

// The service's weapons win over the inventory's. The result is null when neither is set, so
// callers check it before use.
const Services::Ads::IInventoryWeapons* GameplayScreenPresenter::InventoryWeapons() const {
    if (_services.Weapons)
        return _services.Weapons;
    return _inventory.Weapons;
}

// An empty result means there is no weapon source, or the source has no upgrade info to give, and
// callers poll until that changes. A source without a weapon id is treated as an error instead and
// throws, also out of a polling condition.
std::optional<Services::Ads::WeaponUpgradeInfo> GameplayScreenPresenter::GetInventoryWeaponInfo() const {
    const Services::Ads::IInventoryWeapons* weapons = InventoryWeapons();
    if (!weapons)
        return std::nullopt;
    const std::optional<std::string> typeId = weapons->InventoryWeaponTypeId();
    if (!typeId)
        throw Engine::InvalidOperationException("WeaponId not found");
    return weapons->GetWeaponUpgradeInfo(*typeId);
}

// Stored levels count from zero and the required level from one, hence the `+ 1`: for a required
// level of 3, a stored 1 gives 2 and keeps waiting, while a stored 2 gives 3 and passes. With no
// weapon source, or with info that has no level property, the condition is never met and only the
// token can end the wait.
Engine::Task<> GameplayScreenPresenter::WaitForWeaponLevel(int weaponLevel, Engine::CancellationToken token) {
    // The weapon's level property is looked up once and then only read: the look-up copies ids,
    // and this wait polls every frame of a fight.
    std::optional<Services::Ads::WeaponUpgradeInfo> info;
    co_await Engine::WaitUntil([this, &info] { return (info = GetInventoryWeaponInfo()).has_value(); }, token);
    const std::shared_ptr<const Engine::IReadOnlyReactiveProperty<int>> level = info->Level;
    co_await Engine::WaitUntil([&level, weaponLevel] { return level && level->Value() + 1 >= weaponLevel; }, token);
}

// The status panel is hidden and the inventory presenter registered before the first wait, so
// neither depends on the weapon info arriving. The steps after it each need more than the one
// before: the info, then its level property, then the panel and the weapons service.
Engine::Task<> GameplayScreenPresenter::RunWeaponAsync(Engine::CancellationToken token) {
    // The loop and its subscriptions end with the HUD's token and bag; a failure below ends this
    // loop only (reported by Forget) and the rest of the HUD runs on.
    Ui::WeaponUpgradeStatusPanel* panel = _screen.WeaponUpgradeStatusPanel();
    if (panel)
        panel->Hide();
    std::shared_ptr<Inventory::PlayerInventoryPresenter> presenter = _inventory.Presenter;
    if (presenter)
        SetPresenter(HudScreenKind::Inventory, presenter);
    const Services::Ads::IInventoryWeapons* weapons = InventoryWeapons();
    const std::optional<std::string> weaponTypeId = weapons ? weapons->InventoryWeaponTypeId() : std::nullopt;
    if (!weaponTypeId) {
        // A level without weapons shows none of the weapon's widgets; an inventory needs its weapon.
        if (weapons || presenter)
            throw Engine::InvalidOperationException("WeaponId not found");
        co_return;
    }
    Ui::BaseButton* inventoryButton = presenter ? _screen.InventoryButton() : nullptr;
    if (inventoryButton)
        inventoryButton->GetGameObject()->SetActive(false);
    std::optional<Services::Ads::WeaponUpgradeInfo> info;
    // The type id alone isn't enough for the wiring below, which needs the level property and
    // weapon id held in the info.
    co_await Engine::WaitUntil([this, &info] { return (info = GetInventoryWeaponInfo()).has_value(); }, token);
    if (presenter) {
        // The presenter gets its weapon before its button and its upgrade notice are wired, so a
        // press can't open an inventory that has no weapon set.
        presenter->Init(weaponTypeId);
        if (inventoryButton)
            _disposable->Add(inventoryButton->OnButtonClickAsObservable().Subscribe(
                [this](const Engine::Unit&) { RunInventoryScreen(ScreenOpenType::RequiredClick); }));
        // The cast gives null both for a missing button and for a button of another type, so the
        // upgrade dot is wired only where the button can show one.
        if (auto* dotted = dynamic_cast<Inventory::PlayerInventoryButton*>(inventoryButton))
            _disposable->Add(presenter->OnAnyEquipmentUpgradeAvailableAsObservable().Subscribe(
                [dotted](const bool& available) { dotted->NotificationActive(available); }));
        // A missing equipment source and a source without an id both end up empty here, and both
        // count as errors once there is an inventory presenter.
        const std::optional<std::string> equipmentId =
            _inventory.Equipments ? _inventory.Equipments->InventoryEquipmentId() : std::nullopt;
        if (!equipmentId)
            throw Engine::InvalidOperationException("EquipmentId not found");
        if (inventoryButton)
            // The level replays its value: an equipment owned already shows the button now.
            _disposable->Add(_inventory.Equipments->GetEquipmentLevel(*equipmentId).Subscribe(
                [inventoryButton](const int& level) { inventoryButton->GetGameObject()->SetActive(level >= 0); }));
    }
    // Without a level property there is nothing to observe, so neither the result screen nor the
    // status panel is wired.
    if (!info->Level)
        co_return;
    // Each later level is a rise: the result screen opens for it, not for the level at wiring.
    _disposable->Add(info->Level->AsObservable().Skip(1).Subscribe(
        [this](const int&) { OpenKind(HudScreenKind::WeaponUpgradeResult, ScreenOpenType::Auto); }));
    // The service itself is required here, not the inventory fallback, because the panel and the
    // sprite look-up below both use it directly.
    if (!panel || !_services.Weapons)
        co_return;
    panel->Init(_services.Input, _services.Cameras, *_services.Weapons);
    const std::string weaponId = info->WeaponId;
    // Nothing is skipped this time, so the present level fills the panel at once. The panel shows
    // the level counted from one while the sprite is looked up by the stored value: a stored 0
    // shows as 1 with the sprite for 0.
    _disposable->Add(info->Level->AsObservable().Subscribe([this, panel, weaponId](const int& level) {
        panel->SetInfo(level + 1, _services.Weapons->GetWeaponLevelSprite(weaponId, level));
    }));
}

// The button is hidden on an expedition, without a quests service or with one that isn't
// initialized yet. That check is made once, so a service initialized later doesn't bring the
// button back through this task.
Engine::Task<> GameplayScreenPresenter::RunQuests(Engine::CancellationToken token) {
    Hud::QuestsButton* button = _screen.QuestsButton();
    if (!button)
        co_return;
    IHudQuests* quests = _services.Quests;
    if (_expeditions.IsExpedition() || !quests || !quests->IsInitialized()) {
        button->SetActive(false);
        co_return;
    }
    // One quests presenter for the level, made once the service is known to run.
    if (const auto& factory = _factories[static_cast<std::size_t>(HudScreenKind::Quests)]; factory && !Slot(HudScreenKind::Quests).Presenter())
        SetPresenter(HudScreenKind::Quests, factory());
    button->SetActive(false);
    // The presenter is registered before this wait, so the weapon level holds back only the button
    // and its handlers.
    co_await WaitForWeaponLevel(quests->WeaponLevel(), token);
    button->SetActive(true);
    _disposable->Add(button->OnButtonClickAsObservable().Subscribe(
        [this](const Engine::Unit&) { RunQuestsScreen(ScreenOpenType::RequiredClick); }));
    // The dot starts off and then follows the completion property for as long as the subscription
    // lives.
    button->NotificationActive(false);
    _disposable->Add(quests->AnyQuestOrProgressIsCompleted().AsObservable().Subscribe(
        [button](const bool& completed) { button->NotificationActive(completed); }));
}

// The button is hidden ahead of the early returns, so an expedition or a missing shop leaves it
// hidden. Availability is awaited first and the weapon level second; both must have been reached
// before the button shows.
Engine::Task<> GameplayScreenPresenter::RunShopAsync(Engine::CancellationToken token) {
    Hud::ShopButton* button = _screen.ShopButton();
    if (!button)
        co_return;
    button->SetActive(false);
    IHudShop* shop = _services.Shop;
    if (_expeditions.IsExpedition() || !shop)
        co_return;
    co_await Engine::WaitUntil([shop] { return shop->IsShopAvailable(); }, token);
    co_await WaitForWeaponLevel(shop->WeaponLevel(), token);
    // The shop's presenter is built only now: a counter press before the button shows opens nothing.
    if (const auto& factory = _factories[static_cast<std::size_t>(HudScreenKind::Shop)]; factory && !Slot(HudScreenKind::Shop).Presenter())
        SetPresenter(HudScreenKind::Shop, factory());
    button->SetActive(true);
    _disposable->Add(button->OnButtonClickAsObservable().Subscribe(
        [this](const Engine::Unit&) { RunShopScreen(ScreenOpenType::RequiredClick, ShopScreenParameters::None); }));
    // The change event carries no state, so the dot is worked out once here and again after each
    // event.
    UpdateShopButtonNotification();
    _disposable->Add(shop->OnSpecialItemStateChangedAsObservable().Subscribe(
        [this](const Engine::Unit&) { UpdateShopButtonNotification(); }));
}

// The state is read afresh on each call, and a missing shop counts as nothing free. Looking up the
// button here lets the method be called without one.
void GameplayScreenPresenter::UpdateShopButtonNotification() {
    if (Hud::ShopButton* button = _screen.ShopButton())
        button->NotificationActive(_services.Shop && _services.Shop->AnySpecialItemFree());
}

// The panel must have the boosters before its task starts. Without a booster service it is hidden
// and no task runs.
void GameplayScreenPresenter::RunSpeedUpBoosterPanel(Engine::CancellationToken token) {
    Hud::SpeedUpBoosterPanel* panel = _screen.SpeedUpBoosterPanel();
    if (!panel)
        return;
    if (!_services.Boosters) {
        panel->SetActive(false);
        return;
    }
    panel->Init(*_services.Boosters);
    panel->RunAsync(token).Forget();
}

// The sprite is looked up again only when the level differs from the cached one: going from 2 to 3
// costs one look-up, and further calls at 3 return the stored string. A level of -1 stands for no
// info or no level property and gives an empty name. The reference points at the member, so a
// later level change alters the text behind it.
const std::string& GameplayScreenPresenter::WeaponIconSprite() {
    const std::optional<Services::Ads::WeaponUpgradeInfo> info = GetInventoryWeaponInfo();
    const int level = info && info->Level ? info->Level->Value() : -1;
    if (level != _weaponIconLevel) {
        _weaponIconLevel = level;
        _weaponIconSprite = level >= 0 ? _services.Weapons->GetWeaponLevelSprite(info->WeaponId, level) : std::string();
    }
    return _weaponIconSprite;
}

// Both widgets are hidden before any return or wait, so they stay hidden without a booster
// service, without a damage booster id, or while no weapon icon can be had.
Engine::Task<> GameplayScreenPresenter::RunWeaponDamageBoost(Engine::CancellationToken token) {
    Hud::WeaponBoosterButton* button = _screen.WeaponBoosterButton();
    Hud::WeaponBoosterPanel* panel = _screen.WeaponBoosterPanel();
    if (!button || !panel)
        co_return;
    button->SetActive(false);
    panel->SetActive(false);
    if (!_services.Boosters || !_services.DamageBoosterId)
        co_return;
    // The offer shows the weapon's icon, the status panel's once it is wired.
    Ui::WeaponUpgradeStatusPanel* status = _screen.WeaponUpgradeStatusPanel();
    WeaponIconSource icon;
    if (status) {
        // The status panel gets its `Init` in RunWeaponAsync, which runs on its own, so its icon
        // is used only after the panel reports that it is ready.
        co_await Engine::WaitUntil([status] { return status->IsInited(); }, token);
        // The icon is passed as a function and not as a string, so the offer can ask for the
        // present sprite after the weapon has risen a level.
        icon = [status]() -> const std::string& { return status->GetIconSprite(); };
    } else {
        co_await Engine::WaitUntil([this] { return GetInventoryWeaponInfo().has_value(); }, token);
        icon = [this]() -> const std::string& { return WeaponIconSprite(); };
    }
    panel->Init(*_services.Boosters, std::move(icon), *button, _services.RewardedAds, _services.RewardOptionTexts,
                *_services.DamageBoosterId);
    panel->RunAsync(token, *_disposable).Forget();
}

// The panel starts hidden; the first SetOneTimeWeaponTime call brings it up.
void GameplayScreenPresenter::RunOneTimeWeapon() { HideOneTimeWeapon(); }

// Each call also shows the panel, so the code that feeds the timer needs no separate step to open
// it, and a call after HideOneTimeWeapon brings it back.
void GameplayScreenPresenter::SetOneTimeWeaponTime(const std::string& icon, float timeLeft, float duration) {
    if (Hud::OneTimeWeaponPanel* panel = _screen.OneTimeWeaponPanel()) {
        panel->SetActive(true);
        panel->SetTimer(icon, timeLeft, duration);
    }
}

void GameplayScreenPresenter::HideOneTimeWeapon() {
    if (Hud::OneTimeWeaponPanel* panel = _screen.OneTimeWeaponPanel())
        panel->SetActive(false);
}

} // namespace Tarnvale::Gameplay::Hud
