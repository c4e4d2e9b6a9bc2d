#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/buildings/SpeedUpConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Engine {
class Button;
class IDisposable;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class TimePanel;
class TimeProgressPanel;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Gameplay::Ui::Ads {
class RewardedAdButton;
}
namespace Tarnvale::Gameplay::Ui::Consumables {
class ConsumablesButton;
}

namespace Tarnvale::Gameplay::Buildings {

class ISpeedUpAgent;

/// The full-screen "speed_up" screen: the running timer with its bar, the time an advert skips
/// with the advert button, and the time or "now" a payment skips with the pay button. The
/// background closes it as the close button does.
class SpeedUpScreen : public Gameplay::Ui::ScreenBase {
public:
    SpeedUpScreen() = default;
    SpeedUpScreen(const SpeedUpScreen& other) = default;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::SpeedUp; }

    /// Localizes the fixed texts, then starts the advert button for `id` at `location`.
    void Run(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService, const Core::ScriptableId& id,
             const std::string& location);
    /// Clears the advert button.
    void Stop();
    /// The close button's clicks merged with the background's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// The advert results of the button's id.
    Engine::Observable<Services::Ads::RewardedAdResult> OnRewardedAdShownAsObservable() const;
    /// An advert is on screen.
    bool IsRewardedAdActive() const;

    Gameplay::Ui::TimeProgressPanel* TimeProgressPanel() const { return _timeProgressPanel; }
    Gameplay::Ui::TimePanel* RewardedAdSpeedUpTimePanel() const { return _rewardedAdSpeedUpTimePanel; }
    Gameplay::Ui::TimePanel* ConsumablesSpeedUpTimePanel() const { return _consumablesSpeedUpTimePanel; }
    Gameplay::Ui::Consumables::ConsumablesButton* ConsumablesSpeedUpButton() const { return _consumablesSpeedUpButton; }
    Gameplay::Ui::Ads::RewardedAdButton* RewardedAdSpeedUpButton() const { return _rewardedAdSpeedUpButton; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }

    static const Engine::FieldList<SpeedUpScreen>& Fields();

private:
    Engine::Button* _backgroundButton = nullptr;
    Gameplay::Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    Gameplay::Ui::TimePanel* _rewardedAdSpeedUpTimePanel = nullptr;
    Gameplay::Ui::Ads::RewardedAdButton* _rewardedAdSpeedUpButton = nullptr;
    Gameplay::Ui::TimePanel* _consumablesSpeedUpTimePanel = nullptr;
    Gameplay::Ui::Consumables::ConsumablesButton* _consumablesSpeedUpButton = nullptr;
    Localization::DynamicLocalizedField _titleText;
    Localization::DynamicLocalizedField _skipAdsText;
    Localization::DynamicLocalizedField _skipConsumableText;
};

/// Runs the speed-up screen for one agent's timer: the player pays the level's speed-up consumable
/// to end it (or, short of the full price, to take the advert's time off), or watches an advert
/// for that time; the screen closes itself once the timer is over. Its services come from the
/// agent's container when it is made. The player's input is blocked while it runs. The agent
/// outlives the presenter. Main thread only.
class SpeedUpScreenPresenter final : public Gameplay::Ui::ScreenPresenterBase<SpeedUpScreen> {
public:
    SpeedUpScreenPresenter(ISpeedUpAgent& agent, std::string location);
    ~SpeedUpScreenPresenter() override;

    /// Takes the advert's time off the agent's timer.
    void RewardedAdSpeedUp();
    /// Ends the agent's timer: all its time left.
    void ConsumablesSpeedUp();
    /// The units that skip `time` seconds under the config of the running screen.
    int CalcSpeedUpConsumablesAmount(float time) const;
    /// The config read at the start of the last run.
    const SpeedUpConfig& Config() const { return _config; }
    const std::string& Location() const { return _location; }

protected:
    /// Blocks the input, reads the level's config (ArgumentException "Can not resolve ID = <id>"
    /// without a record; InvalidOperationException for a bad one), then follows the timer.
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    SpeedUpScreenPresenter(ISpeedUpAgent& agent, std::shared_ptr<Gameplay::Ui::ScreenFactory> factory,
                           std::string location);
    void OnTimeLeft(double timeLeft);
    void OnAdvertResult(const Services::Ads::RewardedAdResult& result);
    void OnPay();
    bool Owns(int units) const;
    double AgentTimeLeft() const;

    ISpeedUpAgent& _agent;
    std::string _location;
    std::shared_ptr<Gameplay::Ui::ScreenFactory> _screenFactory;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> _input;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAds;
    std::shared_ptr<ILevelSpeedUpConfigId> _level;
    std::shared_ptr<Tarnvale::Consumables::ConsumablesService> _consumables;

    SpeedUpConfig _config;
    std::shared_ptr<Engine::IDisposable> _inputBlock;
    std::shared_ptr<Engine::CompositeDisposable> _bag;
};

} // namespace Tarnvale::Gameplay::Buildings
