#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class Button;
class IDisposable;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
struct RewardAmountConfig;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Pools {
class ISceneObjectPool;
class InjectingSceneObjectPoolBehaviour;
class SceneObjectPoolBehaviour;
} // namespace Tarnvale::Pools
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::World {
class GameplayPoolsService;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}
namespace Tarnvale::Gameplay::Ui::Ads {
class AdOfferScreenRewardPanel;
}

namespace Tarnvale::Gameplay::Buildings {

class ITradeTutorialSteps;
class SpeedUpScreenPresenter;
class TradeBuildingFlow;
class TradeInfoConfig;
class TradeScreenGetResourcesPanel;
class TradeScreenPanel;
struct TradeBuildingConfig;

/// The full-screen "trade" list of one trade building: a row per trade (one placed per frame),
/// then the advert rows for the player's level of one weapon type. It blocks the player's input
/// while it runs; the background closes it as the close button does. A tutorial-locked row opens
/// for good while the guided progression's current step is a trade step for its result, or one
/// gathering a price that includes it.
///
/// An advert reward waits for its claim with game time frozen: one pause per pending claim,
/// resumed by the claim or by Stop; a second advert success while a claim is pending neither
/// pauses again nor replaces the first reward. Main thread only.
class TradeScreen : public Gameplay::Ui::ScreenBase {
public:
    /// The title's texts.
    struct LocalizedSettings {
        Engine::Text* _titleText = nullptr;
        Localization::DynamicLocalizationBinding _titleLocalized;
        Localization::DynamicLocalizationBinding _titleCraftLocalized;
        static const Engine::FieldList<LocalizedSettings>& Fields();
    };
    /// The player's level of a weapon type (0 without one); the world's by default.
    using WeaponLevelSource = std::function<int(const World::WorldObjectId& weaponType)>;

    TradeScreen() = default;
    TradeScreen(const TradeScreen& other);
    ~TradeScreen() override;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::Trade; }

    /// Takes the level's services from the screens pool's container.
    void Inject(Engine::IResolver& resolver) override;
    void Construct(std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> input, std::shared_ptr<World::WorldObjectsService> world,
                   std::shared_ptr<Consumables::ConsumablesService> consumables,
                   std::shared_ptr<World::GameplayPoolsService> pools, std::shared_ptr<Hud::GameplayScreen> hud,
                   std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAds, std::shared_ptr<Core::TimeService> time,
                   std::shared_ptr<ITradeTutorialSteps> tutorialSteps);
    void SetWeaponLevelSource(WeaponLevelSource source) { _weaponLevel = std::move(source); }

    /// Opens the list of building `tradeFlowId`: InvalidOperationException "TradeBuildingFlow is
    /// not found" when no trade building has the id.
    void Run(const World::WorldObjectId& tradeFlowId, Engine::CancellationToken ct);
    /// Gives every row back, resumes a pending claim's pause and releases the input.
    void Stop();
    /// Brings `target` into view (null: the top of the list).
    void MoveScrollToTarget(Engine::RectTransform* target);
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    const std::vector<TradeScreenPanel*>& Items() const { return _items; }
    const std::vector<TradeScreenGetResourcesPanel*>& GetResourceItems() const { return _getResourceItems; }
    /// Every row has been placed.
    bool SetItemsIsDone() const { return _setItemsIsDone; }
    TradeBuildingFlow* Flow() const { return _flow; }
    bool IsClaimPending() const { return _claimPending; }
    SpeedUpScreenPresenter* SpeedUpScreen() const { return _speedUpScreenPresenter.get(); }
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* RewardPanel() const { return _rewardPanel; }
    Engine::ScrollRect* ScrollRect() const { return _scrollRect; }

    /// Called once when the view is destroyed with its scene while it may still run.
    void SetDestroyedAction(std::function<void()> action) { _onDestroyed = std::move(action); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TradeScreen>& Fields();

protected:
    /// A level torn down with the screen open: its run ends while the rows still exist.
    void OnDestroy() override;

private:
    Engine::Task<> SetItemsAsync(Engine::CancellationToken ct);
    bool UnlockedByTutorial(const Gameplay::Buildings::TradeInfoConfig& trade) const;
    void SetItem(const Gameplay::Buildings::TradeInfoConfig& trade, bool tutorialLocked);
    void RebuildList();
    void OnCollect(TradeScreenPanel* panel, Engine::GameObject* view);
    Engine::Task<> SetGetResourcesAsync(Engine::CancellationToken ct);
    void OnAdvertSuccess(const Consumables::RewardAmountConfig& reward);
    void EndClaim();
    Engine::Task<> RunItemFlyerAsync(Engine::Transform* start, const Gameplay::Buildings::TradeInfoConfig& trade,
                                     Engine::CancellationToken ct);
    void ShowSpeedUpScreen(TradeBuildingFlow& flow);
    void CancelSpeedUp();

    Engine::Button* _backgroundButton = nullptr;
    std::shared_ptr<World::WorldObjectId> _weaponTypeId;
    Pools::InjectingSceneObjectPoolBehaviour* _tradePanelPool = nullptr;
    Pools::InjectingSceneObjectPoolBehaviour* _tradePanelGetResourcesPool = nullptr;
    Pools::SceneObjectPoolBehaviour* _adOfferPool = nullptr;
    Engine::Transform* _tradePanelsRoot = nullptr;
    Engine::Transform* _tradePanelsGetResourcesRoot = nullptr;
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* _rewardPanel = nullptr;
    Engine::ScrollRect* _scrollRect = nullptr;
    LocalizedSettings _localizedSettings;

    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> _input;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<World::GameplayPoolsService> _pools;
    std::shared_ptr<Hud::GameplayScreen> _hud;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAds;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<ITradeTutorialSteps> _tutorialSteps;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    WeaponLevelSource _weaponLevel;

    TradeBuildingFlow* _flow = nullptr;
    std::vector<TradeScreenPanel*> _items;
    std::vector<TradeScreenGetResourcesPanel*> _getResourceItems;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    std::shared_ptr<Engine::CompositeDisposable> _claimDisposable;
    Pools::ISceneObjectPool* _itemFlyersPool = nullptr;
    std::shared_ptr<SpeedUpScreenPresenter> _speedUpScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _speedUpScreenCts;
    /// The item flights of the run, ended with it.
    std::unique_ptr<Engine::CancellationTokenSource> _flights;
    bool _setItemsIsDone = false;
    bool _claimPending = false;
    bool _destroyed = false;
    std::function<void()> _onDestroyed;
};

/// Runs the trade screen for the building set last with SetTradeFlowId; one lives as long as the
/// HUD. Dispose (the level container's) closes a screen still open while its views exist.
class TradeScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<TradeScreen>, public Engine::IDisposable {
public:
    explicit TradeScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

    ~TradeScreenPresenter() override { *_presenterAlive = false; }
    void Dispose() override { Stop(); }

    void SetTradeFlowId(const World::WorldObjectId& id) { _tradeFlowId = id; }
    const World::WorldObjectId& TradeFlowId() const { return _tradeFlowId; }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    World::WorldObjectId _tradeFlowId;
    std::shared_ptr<bool> _presenterAlive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Buildings
