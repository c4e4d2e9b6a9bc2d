/*
 * Runs the inventory screen and, beside it, a loop that checks which equipment upgrades the stock
 * can pay for. Init gathers the configs and starts the loop, which goes on whether or not the
 * screen is shown, until Clear cancels it. The token source doubles as the sign that Init has been
 * done.
 */
#include "game/presentation/inventory/PlayerInventoryPresenter.h"

#include "engine/async/Awaiters.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"

namespace Tarnvale::Gameplay::Inventory {

PlayerInventoryPresenter::PlayerInventoryPresenter(Ui::ScreenFactory& factory, PlayerInventoryServices services,
                                                   FindsClickAction findsScreen)
    : Ui::ScreenPresenterBase<PlayerInventoryScreen>(factory), _services(services), _findsScreen(std::move(findsScreen)) {}

// The loop's coroutine works through this object, so it has to be cancelled before the members go.
PlayerInventoryPresenter::~PlayerInventoryPresenter() { Clear(); }

void PlayerInventoryPresenter::Init(std::optional<std::string> weaponTypeId) {
    if (_cts)
        return;
    // Filled as a local list, so a throwing GetConfig leaves the members untouched and Init can be
    // tried again.
    std::vector<EquipmentConfigInfo> infos;
    for (const InventoryEquipmentEntry& entry : _services.Equipments->Equipments())
        infos.push_back({entry.Id, _services.Equipments->GetConfig(entry.ConfigId)});
    _equipmentConfigInfos = std::move(infos);
    _weaponTypeId = std::move(weaponTypeId);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunNotificationsAsync(_cts->Token()).Forget();
}

void PlayerInventoryPresenter::Clear() {
    if (auto cts = std::move(_cts)) {
        cts->Cancel();
        cts->Dispose();
    }
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void PlayerInventoryPresenter::OnRun(Engine::CancellationToken) {
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    PlayerInventoryScreen* screen = Screen();
    screen->Init(_services, _findsScreen);
    std::optional<Services::Ads::WeaponUpgradeInfo> weapon;
    // Looked up at every run; without a type or a weapon source, the screen gets no weapon.
    if (_weaponTypeId && _services.Weapons)
        weapon = _services.Weapons->GetWeaponUpgradeInfo(*_weaponTypeId);
    screen->Run(weapon);
}

void PlayerInventoryPresenter::OnStop() {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void PlayerInventoryPresenter::UpdateNotifications() {
    PlayerInventoryPanel* panel = IsRunning() && Screen() ? Screen()->GetPlayerInventoryPanel() : nullptr;
    bool any = false;
    for (const EquipmentConfigInfo& info : _equipmentConfigInfos) {
        // The price checked is that of the next level: at level 2, the one for 3. There is no
        // early exit, because each slot's dot must be set.
        const int level = _services.Equipments->GetEquipmentLevel(info.Id).Value();
        const bool available = level >= 0 && _services.Equipments->HasEnoughConsumables(*info.Config, level + 1);
        if (panel)
            panel->EquipmentsNotificationActive(available, info.Id);
        any = any || available;
    }
    _onAnyEquipmentUpgradeAvailable.OnNext(any);
}

Engine::Task<> PlayerInventoryPresenter::RunNotificationsAsync(Engine::CancellationToken ct) {
    while (true) {
        co_await Engine::Yield(ct);
        // A price naming a consumable the ledger lacks ends the loop with the ledger's error
        // (reported by Forget); the HUD runs on without the dot.
        UpdateNotifications();
    }
}

} // namespace Tarnvale::Gameplay::Inventory
