#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudWorld.h"

namespace Tarnvale::Testing {

/// A HUD world with no buildings and no player, for services built without a HUD (the off-screen
/// indicators).
class NoHudWorld final : public Gameplay::Hud::IHudWorld {
public:
    bool AnyCraftBuildingWorkingOrDone() const override { return false; }
    std::vector<Gameplay::Hud::IHudTradeBuilding*> TradeBuildings() const override { return {}; }
    Engine::Observable<Gameplay::Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override {
        return _added.AsObservable();
    }
    Gameplay::Hud::IHudPlayer* FindPlayer() const override { return nullptr; }

private:
    Engine::Subject<Gameplay::Hud::IHudTradeBuilding*> _added;
};

/// A base level's view of the expeditions: none runs.
class NoHudExpeditions final : public Gameplay::Hud::IHudExpeditions {
public:
    bool IsExpedition() const override { return false; }
    bool ShouldShowRevive() const override { return false; }
    float ExpeditionEnemyIndicatorLimit() const override { return 0.0f; }
    Engine::Task<> LeaveExpeditionAsync(bool) override { co_return; }
};

} // namespace Tarnvale::Testing
