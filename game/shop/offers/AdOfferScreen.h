#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/shop/offers/AdOfferData.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Persistence {
class AdOfferPersistentComponent;
class LevelPersistenceService;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Utils::Random {
class IRandom;
}
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Hud {
class AdOfferButton;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class ScreenFactory;
namespace Ads {
class AdOfferScreenRewardPanel;
class RewardedAdButton;
} // namespace Ads
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Shop::Offers {

/// The "ad_offer" screen: the offered consumable, a rewarded-ad button and, after a successful
/// advert, the reward panel whose claim gives the reward. The backdrop closes it until the advert
/// is asked for. Calling order: Init, Run, Clear. Main thread.
class AdOfferScreen : public Gameplay::Ui::ScreenBase {
public:
    static constexpr std::string_view RewardAction = "reward";
    static constexpr const char* Placement = "ad_offer";

    AdOfferScreen() = default;
    /// The authored fields only.
    AdOfferScreen(const AdOfferScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::AdOffer; }
    /// The close button's clicks merged with the backdrop's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    void Init(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
              std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
              std::shared_ptr<Consumables::ConsumablesService> consumablesService, const Core::ScriptableId& adOfferId);
    /// Shows the reward and runs the advert button; a successful advert shows the reward panel,
    /// whose claim gives the reward under ("RewardedAd", "RV"), calls `callback` and closes.
    void Run(const Consumables::RewardAmountConfig& reward, const std::string& rewardSprite, std::function<void()> callback);
    void SetRewards(const Consumables::RewardAmountConfig& reward);
    /// Ends the subscriptions and clears the reward panel and the advert button.
    void Clear();

    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* RewardPanel() const { return _rewardPanel; }
    Gameplay::Ui::Ads::RewardedAdButton* RewardedAdButton() const { return _rewardedAdButton; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::Image* RewardImage() const { return _rewardImage; }
    Engine::Text* AmountText() const { return _amountText; }

    static const Engine::FieldList<AdOfferScreen>& Fields();

protected:
    void OnDestroy() override { Clear(); }

private:
    Engine::RectTransform* _root = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* _rewardPanel = nullptr;
    Gameplay::Ui::Ads::RewardedAdButton* _rewardedAdButton = nullptr;
    Engine::Image* _rewardImage = nullptr;
    Engine::Image* _rewardSecondImage = nullptr;
    Engine::Text* _amountText = nullptr;
    Engine::Text* _title = nullptr;
    Localization::DynamicLocalizationBinding _localizedText;

    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _claimDisposable;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    Core::ScriptableId _adOfferId;
};

/// What the offer works with; all outlive the presenter (the input blocker may be null).
struct AdOfferServices {
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
    std::shared_ptr<Services::Ads::RewardedAdsService> RewardedAds;
    std::shared_ptr<Consumables::ConsumablesService> Consumables;
    std::shared_ptr<const Consumables::ConsumablesData> ConsumablesData;
    std::shared_ptr<Core::TimeService> Time;
    std::shared_ptr<Persistence::LevelPersistenceService> LevelPersistence;
    std::shared_ptr<World::WorldObjectsService> World;
    std::shared_ptr<Utils::Random::IRandom> Random;
};

/// The level's timed ad offer: the HUD button's cycle (waits in game time, a roll of the reward
/// by the player's weapon level, the button up for `ShowTime`) and the "ad_offer" screen the
/// button opens. Game time and the player's input stand still while the screen is open. Main thread.
class AdOfferScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<AdOfferScreen> {
public:
    AdOfferScreenPresenter(Gameplay::Ui::ScreenFactory& factory, AdOfferServices services, std::shared_ptr<const AdOfferData> data,
                           AdOfferConfig config);
    ~AdOfferScreenPresenter() override;

    /// Finds or makes the saved flag on the level-storage object of the offer's id.
    void Init();
    /// The HUD cycle until `ct` is cancelled.
    Engine::Task<> AdOfferWorkAsync(Gameplay::Hud::AdOfferButton& adOfferButton, Engine::CancellationToken ct);
    /// Waits for the player's weapon level, draws the reward and stores it; a drawn amount of 0
    /// or less draws again once. None without a row for the level.
    Engine::Task<std::optional<Consumables::RewardAmountConfig>> CalculateRewards(Engine::CancellationToken ct);
    /// One draw of `number` (0-99) for `weaponLevel`: 0-80 the last tier of three (2), 81-90 tier 1,
    /// 91-99 tier 0 (a missing tier gives the last one); tier 2 is shuffled with `random` first.
    static std::optional<Consumables::RewardAmountConfig> Roll(const AdOfferConfig& config, int weaponLevel, int number,
                                                               Utils::Random::IRandom& random);
    void RemoveRewards() { _reward.reset(); }
    const std::optional<Consumables::RewardAmountConfig>& Reward() const { return _reward; }
    bool OfferShown() const;

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Engine::Task<> WaitGameTime(float seconds, Engine::CancellationToken ct);

    AdOfferServices _services;
    std::shared_ptr<const AdOfferData> _data;
    AdOfferConfig _config;
    std::shared_ptr<Persistence::AdOfferPersistentComponent> _persistent;
    std::optional<Consumables::RewardAmountConfig> _reward;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    bool _paused = false;
    Gameplay::Hud::AdOfferButton* _button = nullptr;
};

} // namespace Tarnvale::Shop::Offers
