#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/ui/trade/ITradeTutorialStep.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class IResolver;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
struct RewardAmountConfig;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Gameplay::Buildings {
class TradeBuildingFlow;
class TradeScreenPresenter;
} // namespace Tarnvale::Gameplay::Buildings

namespace Tarnvale::Gameplay::Indicators {
class UiArrowsPool;
}

namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

class ITutorialTargetProvider;

/// One trade at a trade building: gather the price (each missing row told where it comes from),
/// press the offer's trade button in the trade screen (a UI arrow on it), wait for the trade and
/// collect the result. The trade screen opens the offer's tutorial lock while this step runs.
class TradeTutorialStep : public TutorialStepBase, public Buildings::ITradeTutorialStep {
public:
    void Construct(std::shared_ptr<Indicators::UiArrowsPool> uiArrowsPool) { _uiArrowsPool = std::move(uiArrowsPool); }

    TutorialInfo* GetTutorialInfo() override { return &_tradeInfo; }

    const Consumables::ConsumablePersistenceId* TradeRewardId() const override;
    bool SubtaskIsWork() const override { return _subtaskIsWork; }
    const Buildings::TradeInfoConfig* TradeInfoConfig() const override { return _tradeInfoConfig; }

    /// Every price row is held; true for an empty price.
    bool HasResources(const Buildings::TradeInfoConfig& config);

    /// Authoring, for objects built by code.
    void SetTradeBuilding(std::shared_ptr<World::WorldObjectIdAsset> id) { _tradeBuildingId = std::move(id); }
    void SetTradeReward(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _tradeRewardId = std::move(id); }
    void SetWaitGatherResources(bool value) { _waitGatherResources = value; }
    TutorialInfo& TradeInfo() { return _tradeInfo; }
    TutorialInfo& WaitInfo() { return _waitInfo; }
    TutorialInfo& CollectInfo() { return _collectInfo; }

    static const Engine::FieldList<TradeTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_tradeInfo); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);
    /// The trade stage: until the entry leaves Idle.
    Engine::Task<> TradeStageAsync(Engine::Transform* target, Engine::CancellationToken ct);
    Engine::Task<> WaitGatherResources(const Buildings::TradeInfoConfig& config, Engine::CancellationToken ct);
    std::shared_ptr<ITutorialTargetProvider> ShowGatherScreen(const Consumables::RewardAmountConfig& row);
    /// The HUD's trade presenter while it belongs to this step's building; null otherwise.
    Buildings::TradeScreenPresenter* OwnTradePresenter() const;
    /// The saved state of the step's trade, as an int of TradeBuildingState.
    int EntryState() const;

    std::shared_ptr<World::WorldObjectIdAsset> _tradeBuildingId;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _tradeRewardId;
    bool _waitGatherResources = true;
    TutorialInfo _tradeInfo;
    TutorialInfo _waitInfo;
    TutorialInfo _collectInfo;

    std::shared_ptr<Indicators::UiArrowsPool> _uiArrowsPool;
    Buildings::TradeBuildingFlow* _tradeBuildingFlow = nullptr;
    const Buildings::TradeInfoConfig* _tradeInfoConfig = nullptr;
    std::string _rewardName;
    bool _subtaskIsWork = false;
};

/// The runner's current step as a trade step, for the trade screen.
class TradeTutorialSteps : public Buildings::ITradeTutorialSteps {
public:
    using Inject = Engine::Inject<World::WorldObjectsService>;
    using Interfaces = Engine::Interfaces<Buildings::ITradeTutorialSteps>;
    explicit TradeTutorialSteps(std::shared_ptr<World::WorldObjectsService> world) : _world(std::move(world)) {}
    const Buildings::ITradeTutorialStep* CurrentTradeStep() const override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Gameplay::Tutorial
