#pragma once

#include <functional>
#include <memory>
#include <string>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Utils::Random {
class IRandom;
}
namespace Tarnvale::Gameplay::Ui::Ads {
class RewardedAdButton;
}

namespace Tarnvale::Gameplay::Ui {

class HardCurrencyView;

/// The world popup that offers a named item (free, or for a rewarded advert or the price; it gives
/// nothing itself) or consumables (a rewarded advert gives one of them, the price all). Beside the
/// advert a hard-currency button shows the price: held, it is withdrawn under ("Get", "RV"); short,
/// the crystal special opens and nothing is called. It never closes itself; its owner decides
/// through the callback.
class RewardOptionPopupScreen : public PopupScreenBase {
public:
    RewardOptionPopupScreen() = default;
    /// The authored fields only.
    RewardOptionPopupScreen(const RewardOptionPopupScreen& other);
    ~RewardOptionPopupScreen() override;

    std::string_view Name() const override { return ScreenName::RewardOption; }

    /// Stores what the buttons of the next run use; `rewardAdId` marks this popup's adverts.
    void Init(std::shared_ptr<Hud::GameplayScreenPresenter> gameplayScreenPresenter,
              std::shared_ptr<::Tarnvale::Consumables::ConsumablesService> consumablesService,
              std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService, const Core::ScriptableId& rewardAdId);
    /// Shows the item's name (`label`, or `fallback` without a text). With `isNoAds` only the free
    /// button shows and its click calls `onSuccess`; otherwise the advert button for `location`,
    /// whose successful advert calls `onSuccess` once per press, and the price button.
    void Run(const Localization::DynamicLocalizationBinding* label, const std::string& fallback,
             const ::Tarnvale::Consumables::RewardAmountConfig& price, const std::string& location, std::function<void()> onSuccess,
             bool isNoAds);
    /// The consumables form: the label shows the first reward's amount beside its icon; a successful advert for
    /// `location` gives one reward (the only one, else drawn at random) under ("RewardedAd", "RV")
    /// and then calls `onSuccess`, once per press; the price button gives every reward under
    /// ("RewardedAd", "RV") before it withdraws the price and calls `onSuccess`.
    void Run(const ::Tarnvale::Consumables::ConsumablesData& consumablesData, std::vector<::Tarnvale::Consumables::RewardAmountConfig> rewards,
             const ::Tarnvale::Consumables::RewardAmountConfig& price, const std::string& location, std::function<void()> onSuccess,
             bool isNoAds);
    /// The draw of the advert's reward among several; without one the first reward is given.
    void SetRandom(std::shared_ptr<Utils::Random::IRandom> random) { _random = std::move(random); }
    /// Ends the run's buttons and subscriptions.
    void Clear();
    /// The rewards of the consumables form's run; empty for the named-item form.
    const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& Rewards() const { return _rewards; }

    Engine::Text* Label() const { return _label; }
    Engine::Image* RewardIcon() const { return _rewardIcon; }
    Engine::Button* FreeButton() const { return _freeButton; }
    Ads::RewardedAdButton* RewardedAdButton() const { return _rewardedAdButton; }
    HardCurrencyView* PriceButton() const { return _priceButton; }
    const ::Tarnvale::Consumables::RewardAmountConfig& Price() const { return _price; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<RewardOptionPopupScreen>& Fields();

protected:
    void OnDispose() override { Clear(); }

private:
    std::size_t DrawReward() const;
    /// Shows `consumable`'s icon beside the label; hides it for none (the named-item form).
    void ShowRewardIcon(const ::Tarnvale::Consumables::ConsumableData* consumable);
    /// Shows the price button (or hides it with `isNoAds`) and calls `callback` after a paid click
    /// that first gave `rewards`.
    void RunPrice(const ::Tarnvale::Consumables::ConsumablesData* consumablesData, std::vector<::Tarnvale::Consumables::RewardAmountConfig> rewards,
                  bool isNoAds, std::shared_ptr<std::function<void()>> callback);

    Engine::Text* _label = nullptr;
    Engine::Image* _rewardIcon = nullptr;
    Engine::Button* _freeButton = nullptr;
    Localization::DynamicLocalizedField _freeField;
    Ads::RewardedAdButton* _rewardedAdButton = nullptr;
    HardCurrencyView* _priceButton = nullptr;

    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<::Tarnvale::Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    Core::ScriptableId _rewardAdId;
    Localization::DynamicLocalizationBinding _labelBinding;
    ::Tarnvale::Consumables::RewardAmountConfig _price;
    std::vector<::Tarnvale::Consumables::RewardAmountConfig> _rewards;
    std::shared_ptr<Utils::Random::IRandom> _random;
    Engine::CompositeDisposable _disposables;
};

/// Runs a RewardOptionPopupScreen; its owner initialises and runs the screen through Screen()
/// and stops the presenter to close it (the stop clears the screen).
class RewardOptionPopupScreenPresenter : public ScreenPresenterBase<RewardOptionPopupScreen> {
public:
    explicit RewardOptionPopupScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnStop() override {
        if (Screen())
            Screen()->Clear();
    }
};

} // namespace Tarnvale::Gameplay::Ui
