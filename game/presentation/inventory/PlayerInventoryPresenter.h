#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Gameplay::Inventory {

struct InventoryEquipmentConfig;

/// Runs the inventory screen and, for the whole level, watches whether an owned equipment can be
/// upgraded with the stock: each frame it publishes the answer (the HUD button's dot) and, while
/// the screen runs, sets each slot's dot. The HUD makes one per level. Main thread only.
class PlayerInventoryPresenter final : public Ui::ScreenPresenterBase<PlayerInventoryScreen> {
public:
    PlayerInventoryPresenter(Ui::ScreenFactory& factory, PlayerInventoryServices services, FindsClickAction findsScreen);
    ~PlayerInventoryPresenter() override;

    /// Once until Clear: reads every catalogue entry's config (a missing one throws "Can not
    /// resolve ID = <id>" and nothing starts), stores the weapon type and starts the loop.
    void Init(std::optional<std::string> weaponTypeId);
    /// Ends the loop; Init may run again.
    void Clear();
    bool IsInitialized() const { return _cts != nullptr; }

    Engine::Observable<bool> OnAnyEquipmentUpgradeAvailableAsObservable() const {
        return _onAnyEquipmentUpgradeAvailable.AsObservable();
    }
    /// One pass of the loop: the dots of the running screen, then the answer.
    void UpdateNotifications();

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    struct EquipmentConfigInfo {
        std::string Id;
        std::shared_ptr<const InventoryEquipmentConfig> Config;
    };
    Engine::Task<> RunNotificationsAsync(Engine::CancellationToken ct);

    PlayerInventoryServices _services;
    FindsClickAction _findsScreen;
    std::vector<EquipmentConfigInfo> _equipmentConfigInfos;
    std::optional<std::string> _weaponTypeId;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    Engine::Subject<bool> _onAnyEquipmentUpgradeAvailable;
};

} // namespace Tarnvale::Gameplay::Inventory
