#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/buildings/IExtraConsumablesAgent.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/presentation/widgets/LabelFormat.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Engine {
class Button;
class IDisposable;
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Ui {
class AmountProgressPanel;
class IPlayerInputBlocker;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Gameplay::Ui::Ads {
class RewardedAdButton;
}
namespace Tarnvale::Gameplay::Ui::Consumables {
class ConsumablesButton;
}

namespace Tarnvale::Gameplay::Ui {

/// The full-screen "extra_consumables" screen: the first short row of an agent's price with what
/// the player owns of it, the amount an advert gives, and the missing amount with what buying it
/// costs. The background closes it as the close button does.
class ExtraConsumablesScreen : public ScreenBase {
public:
    ExtraConsumablesScreen() = default;
    ExtraConsumablesScreen(const ExtraConsumablesScreen& other);

    std::string_view Name() const override { return ScreenName::ExtraConsumables; }

    /// Starts the advert button for `id` at `placement` and localizes the fixed texts.
    void Run(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService, const Core::ScriptableId& id,
             const std::string& placement);
    /// Clears the advert button.
    void Stop();
    /// The close button's clicks merged with the background's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// The advert results of the button's id.
    Engine::Observable<Services::Ads::RewardedAdResult> OnRewardedAdShownAsObservable() const;
    /// The advert label's authored format with `amount` in its short form as {0}.
    void SetRewardedAdConsumablesAmountText(int amount);
    /// The buy label's authored format with `amount` in its short form as {0}.
    void SetConsumablesAmountText(int amount);

    AmountProgressPanel* GetAmountProgressPanel() const { return _amountProgressPanel; }
    Consumables::ConsumablesButton* ConsumablesAmountButton() const { return _consumablesAmountButton; }
    Ads::RewardedAdButton* RewardedAdButton() const { return _rewardedAdButton; }
    const std::vector<Engine::Image*>& Icons() const { return _icons; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::Text* RewardedAdAmountLabel() const { return _rewardedAdAmountLabel; }
    Engine::Text* ConsumablesAmountLabel() const { return _consumablesAmountLabel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExtraConsumablesScreen>& Fields();

private:
    Engine::Button* _backgroundButton = nullptr;
    AmountProgressPanel* _amountProgressPanel = nullptr;
    Engine::Text* _rewardedAdAmountLabel = nullptr;
    Ads::RewardedAdButton* _rewardedAdButton = nullptr;
    Engine::Text* _consumablesAmountLabel = nullptr;
    Consumables::ConsumablesButton* _consumablesAmountButton = nullptr;
    std::vector<Engine::Image*> _icons;
    Localization::DynamicLocalizedField _titleText;
    Localization::DynamicLocalizedField _adsGetText;
    Localization::DynamicLocalizedField _consumableGetText;

    std::shared_ptr<Engine::CompositeDisposable> _runDisposable;
    LabelFormat _rewardedAdAmountLabelFormat;
    LabelFormat _consumablesAmountLabelFormat;
};

/// Helps an agent cover its price: for the first row the player cannot pay it offers an advert
/// (the row's advert amount) or a purchase of the missing amount with another consumable, then
/// looks again, and closes once nothing is short. Every change it makes is tagged ("RewardedAd",
/// "RV") with multiplier 1. A short row without an offer or advert amount is logged and closes the
/// screen. Its services come from the agent's container when it is made; the player's input is
/// blocked while it runs. The agent outlives the presenter. Main thread only.
class ExtraConsumablesScreenPresenter final : public ScreenPresenterBase<ExtraConsumablesScreen> {
public:
    ExtraConsumablesScreenPresenter(Buildings::IExtraConsumablesAgent& agent, std::string placement);
    ~ExtraConsumablesScreenPresenter() override;

    /// The first row of the agent's price the player cannot pay, or none.
    std::optional<Tarnvale::Consumables::RewardAmountConfig> GetRequiredPriceConfig() const;
    /// Shows the first short row; false when the screen was stopped instead (nothing short, or a
    /// row without an offer).
    bool UpdateScreen();

    const std::string& Location() const { return _location; }
    /// What buying the shown row's missing amount takes, as last computed.
    int ExtraConsumableAmountNeed() const { return _extraConsumableAmountNeed; }
    int ExtraConsumableNeedPrice() const { return _extraConsumableNeedPrice; }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    ExtraConsumablesScreenPresenter(Buildings::IExtraConsumablesAgent& agent, std::shared_ptr<ScreenFactory> factory,
                                    std::string placement);
    void OnAdvertResult(const Services::Ads::RewardedAdResult& result);
    void OnBuy();

    Buildings::IExtraConsumablesAgent& _agent;
    std::string _location;
    std::shared_ptr<ScreenFactory> _screenFactory;
    std::shared_ptr<IPlayerInputBlocker> _playerInputService;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    std::shared_ptr<Tarnvale::Consumables::ConsumablesService> _consumablesService;

    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    Tarnvale::Consumables::RewardAmountConfig _priceConfig;
    Tarnvale::Consumables::RewardAmountConfig _rewardedAdConsumableAmountConfig;
    Buildings::ExtraConsumablePriceConfig _extraConsumablePrice;
    int _extraConsumableAmountNeed = 0;
    int _extraConsumableNeedPrice = 0;
};

} // namespace Tarnvale::Gameplay::Ui
