#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/buildings/trade/TradeBuildingConfig.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Buildings {

using Persistence::TradeBuildingState;
using Persistence::TradePersistent;

class TradeBuildingView;

/// A trade post: a fixed list of trades that run side by side, each taking its price at the
/// start (on the trade screen) and giving its result after its own timer, collected on the
/// screen. Each trade's entry (state, UTC start, one-time and tutorial flags) is saved in the
/// level storage on the building's id and matched to its trade by the result's name; every
/// change of an entry asks the storage for a save, so a restart neither takes a price again nor
/// pays a result twice. A config names each result once (checked at Init).
///
/// The HUD opens the trade screen on each enter of the building's TradeBuildingInteractables.
/// The speed-up screen works on the entry chosen with SetCurrentSpeedUpPersistent. Entries live
/// from Init to the next Init: screens and loops keep pointers to them. Main thread only.
class TradeBuildingFlow : public World::WorldObjectFlow, public ISpeedUpAgent, public Hud::IHudTradeBuilding {
public:
    TradeBuildingFlow();
    /// A copy keeps the authored config id.
    TradeBuildingFlow(const TradeBuildingFlow& other);
    ~TradeBuildingFlow() override;

    using World::WorldObjectFlow::Resolve;
    template <typename T>
    std::shared_ptr<T> TryResolve() const {
        return Container().TryResolve<T>();
    }

    std::string ConfigId() const;
    const TradeBuildingConfig& Config() const { return _config; }
    /// The saved entries; null before Init.
    Persistence::TradePersistentComponent* TradePersistentComponent() const { return _persistent.get(); }
    std::vector<TradePersistent>& Entries() { return *_persistent->TradePersistentList; }

    /// The trade whose result has the entry's name, or null.
    const TradeInfoConfig* GetTradeInfoConfig(const TradePersistent& entry) const;
    /// The entry named `name`, or null.
    TradePersistent* GetTradePersistentByName(const std::string& name) const;
    /// The entry the speed-up members work on; the screen chooses it before opening the speed-up screen.
    void SetCurrentSpeedUpPersistent(TradePersistent* entry) { _currentSpeedUpPersistent = entry; }
    TradePersistent* CurrentSpeedUpPersistent() const { return _currentSpeedUpPersistent; }
    /// The player's amount of `data` now.
    int GetCurrentAmount(const Consumables::ConsumableData& data) const;
    /// Marks a tutorial-locked trade open for good and asks for a save.
    void SetTutorialUnlocked(TradePersistent& entry);

    /// Runs one entry's timer to Done, then waits for the collect and marks the run complete.
    /// InvalidOperationException "trade config is not found" for an entry without a trade.
    Engine::Task<> WaitTimeAsync(TradePersistent& entry, Engine::CancellationToken ct);

    // IHudTradeBuilding
    const World::WorldObjectId& TradeFlowId() const override { return *Id(); }
    Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const override;

    // ISpeedUpAgent, on the current speed-up entry
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return World::WorldObjectFlow::Id(); }
    const ISpeedUpAgentConfig& SpeedUpConfig() const override;
    float Duration() const override;
    const Engine::IReadOnlyReactiveProperty<double>& TimeLeft() const override;
    /// Lowers the entry's TimeLeft by `time` (to -1 when nothing is left) and moves its saved
    /// start back by `time`.
    void SpeedUp(float time) override;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TradeBuildingFlow>& Fields();

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

protected:
    /// Reads and checks the config (ArgumentException naming the building for a result name
    /// used twice or a consumable the catalogue lacks), then brings the saved entries in line
    /// with the trades: a new trade's entry is appended, a removed trade's entry dropped.
    void OnInit() override;
    /// One loop per entry and the view's loop.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;
    std::shared_ptr<void> ResolveAgentService(std::type_index type) const override;

private:
    void CheckConfig() const;
    void LoadSaved();
    Engine::Task<> WorkAsync(TradePersistent& entry, Engine::CancellationToken ct);
    Engine::Task<> ViewLoopAsync(Engine::CancellationToken ct);
    void RequestSave();

    World::ConfigIdProvider* _configId = nullptr;

    TradeBuildingConfig _config;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Persistence::TradePersistentComponent> _persistent;
    TradePersistent* _currentSpeedUpPersistent = nullptr;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    Engine::ReactiveProperty<double> _noTimeLeft{-1.0};
    SpeedUpAgentConfig _noSpeedUpConfig;
};

} // namespace Tarnvale::Gameplay::Buildings
