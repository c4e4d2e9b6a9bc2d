/*
 * Shows an agent's running timer and lets the player shorten it by advert or by payment. The
 * presenter resolves its services from the agent, and each run reads and checks the level's prices
 * before it touches the screen. Subscriptions then bring timer values, advert results and pay
 * clicks; the last two shorten the timer through the agent, and the new time left comes back to
 * redraw or close the screen. The handlers share the config read at the start, and the bag holds
 * their subscriptions until the stop or the destructor.
 */
#include "game/buildings/SpeedUpScreen.h"

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
constexpr const char* kSkipSource = "Skip";
}

// ---- SpeedUpScreen

const Engine::FieldList<SpeedUpScreen>& SpeedUpScreen::Fields() {
    using S = SpeedUpScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("SpeedUpScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_timeProgressPanel", &S::_timeProgressPanel)
                                                   .Field("_rewardedAdSpeedUpTimePanel", &S::_rewardedAdSpeedUpTimePanel)
                                                   .Field("_rewardedAdSpeedUpButton", &S::_rewardedAdSpeedUpButton)
                                                   .Field("_consumablesSpeedUpTimePanel", &S::_consumablesSpeedUpTimePanel)
                                                   .Field("_consumablesSpeedUpButton", &S::_consumablesSpeedUpButton)
                                                   .Field("_titleText", &S::_titleText)
                                                   .Field("_skipAdsText", &S::_skipAdsText)
                                                   .Field("_skipConsumableText", &S::_skipConsumableText);
    return fields;
}

void SpeedUpScreen::Run(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService, const Core::ScriptableId& id,
                        const std::string& location) {
    _titleText.SetLocalizedText();
    _skipAdsText.SetLocalizedText();
    _skipConsumableText.SetLocalizedText();
    if (_rewardedAdSpeedUpButton) {
        _rewardedAdSpeedUpButton->Init(std::move(rewardedAdsService), id, location);
        _rewardedAdSpeedUpButton->Run();
    }
}

void SpeedUpScreen::Stop() {
    if (_rewardedAdSpeedUpButton)
        _rewardedAdSpeedUpButton->Clear();
}

Engine::Observable<Engine::Unit> SpeedUpScreen::OnCloseButtonClickAsObservable() {
    return Gameplay::Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(
        Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Services::Ads::RewardedAdResult> SpeedUpScreen::OnRewardedAdShownAsObservable() const {
    // Without an advert button the stream gives no result and never ends, so the presenter can
    // subscribe in either case.
    if (!_rewardedAdSpeedUpButton)
        return Engine::Observable<Services::Ads::RewardedAdResult>::Create(
            [](const std::shared_ptr<Engine::IObserver<Services::Ads::RewardedAdResult>>&) {
                return Engine::Disposable::Empty();
            });
    return _rewardedAdSpeedUpButton->OnRewardedAdShownAsObservable();
}

bool SpeedUpScreen::IsRewardedAdActive() const {
    return _rewardedAdSpeedUpButton && _rewardedAdSpeedUpButton->IsRewardedAdActive();
}

// ---- SpeedUpScreenPresenter

SpeedUpScreenPresenter::SpeedUpScreenPresenter(ISpeedUpAgent& agent, std::string location)
    : SpeedUpScreenPresenter(agent, agent.Resolve<Gameplay::Ui::ScreenFactory>(), std::move(location)) {}

// The factory is resolved before this constructor runs because the base needs a reference to it.
// The base is initialised ahead of the members, so the dereference comes before the move into
// _screenFactory, which then shares ownership of the factory.
SpeedUpScreenPresenter::SpeedUpScreenPresenter(ISpeedUpAgent& agent, std::shared_ptr<Gameplay::Ui::ScreenFactory> factory,
                                               std::string location)
    : ScreenPresenterBase(*factory), _agent(agent), _location(std::move(location)), _screenFactory(std::move(factory)),
      _configs(agent.Resolve<Core::IConfigsService>()), _input(agent.Resolve<Gameplay::Ui::IPlayerInputBlocker>()),
      _rewardedAds(agent.Resolve<Services::Ads::RewardedAdsService>()), _level(agent.Resolve<ILevelSpeedUpConfigId>()),
      _consumables(agent.Resolve<Tarnvale::Consumables::ConsumablesService>()) {}

SpeedUpScreenPresenter::~SpeedUpScreenPresenter() {
    // Releases what OnRun took if OnStop has not run, as the input is blocked before the config
    // checks that may throw. OnStop leaves both pointers null, so nothing is disposed twice.
    if (_bag)
        _bag->Dispose();
    if (auto block = std::move(_inputBlock))
        block->Dispose();
}

int SpeedUpScreenPresenter::CalcSpeedUpConsumablesAmount(float time) const {
    return Buildings::CalcSpeedUpConsumablesAmount(_config, time);
}

void SpeedUpScreenPresenter::RewardedAdSpeedUp() {
    _agent.SpeedUp(_config.RewardedAdSpeedUpTime);
}

void SpeedUpScreenPresenter::ConsumablesSpeedUp() {
    // Rounded up into single precision: a time left rounded down would leave a sliver of it running.
    const double timeLeft = AgentTimeLeft();
    auto time = static_cast<float>(timeLeft);
    // For example, 0.7 s becomes about 0.69999999 as a float and is stepped up to about
    // 0.70000005, so nothing above 0 is left and the agent's time left becomes -1.
    if (static_cast<double>(time) < timeLeft)
        time = std::nextafter(time, std::numeric_limits<float>::infinity());
    _agent.SpeedUp(time);
}

double SpeedUpScreenPresenter::AgentTimeLeft() const {
    return _agent.TimeLeft().Value();
}

bool SpeedUpScreenPresenter::Owns(int units) const {
    return _consumables->HasEnoughAmount(_config.ConsumablesSpeedUpAmount.Name, units);
}

void SpeedUpScreenPresenter::OnRun(Engine::CancellationToken) {
    _inputBlock = _input->BlockInput();
    const std::string configId = _level->SpeedUpConfigId();
    _config = Core::ConfigsServiceExtension::Get<SpeedUpConfig>(*_configs, configId);
    const auto* paid = _consumables->Data().GetData(_config.ConsumablesSpeedUpAmount.Name);
    if (!paid)
        throw Engine::InvalidOperationException("Speed-up config '" + configId + "' pays with '" +
                                                _config.ConsumablesSpeedUpAmount.Name +
                                                "', which is not a consumable of this level");
    // A zero or negative time per amount would make every price infinite or negative.
    if (!(_config.ConsumablesSpeedUpTimePerAmount > 0.0f) || _config.ConsumablesSpeedUpAmount.Amount < 0 ||
        !(_config.RewardedAdSpeedUpTime >= 0.0f))
        throw Engine::InvalidOperationException("Speed-up config '" + configId +
                                                "' needs a ConsumablesSpeedUpTimePerAmount above 0 and no negative "
                                                "amount or advert time");

    SpeedUpScreen& screen = *Screen();
    screen.Run(_rewardedAds, *_agent.Id(), _location);
    if (auto* button = screen.ConsumablesSpeedUpButton())
        button->SetIcon(paid->Sprite());
    if (auto* panel = screen.RewardedAdSpeedUpTimePanel())
        panel->SetTime(_config.RewardedAdSpeedUpTime);
    if (auto* progress = screen.TimeProgressPanel())
        progress->SetTime(0.0f, 0.0f, false, 0);

    // Held here: a timer already over stops the run inside the last Subscribe, which disposes the
    // bag and lets the presenter drop it; what is added afterwards is disposed at once.
    const auto bag = std::make_shared<Engine::CompositeDisposable>();
    _bag = bag;
    // The handlers capture this, so the bag must be disposed before the members they read are
    // destroyed.
    bag->Add(screen.OnRewardedAdShownAsObservable().Subscribe(
        [this](const Services::Ads::RewardedAdResult& result) { OnAdvertResult(result); }));
    if (auto* button = screen.ConsumablesSpeedUpButton())
        bag->Add(button->OnClickEnabledAsObservable().Subscribe([this](const Engine::Unit&) { OnPay(); }));
    auto timeLeft = _agent.TimeLeft().Subscribe([this](const double& left) { OnTimeLeft(left); });
    bag->Add(std::move(timeLeft));
}

// Redraws both offers for a timer value. With 10 units per 60 s and an advert worth 30 s, 90 s
// left cost 15 units and the 30 s part costs 5: a player with 20 units sees "now" for 15, one with
// 8 sees 30 s for 5, and one with 3 sees that same offer disabled. At 20 s left the full price is
// 4, so the player with 3 sees "now" for 4, disabled.
void SpeedUpScreenPresenter::OnTimeLeft(double timeLeft) {
    SpeedUpScreen* screen = Screen();
    if (!screen)
        return;
    // Below 0 no timer runs; 0 itself is still drawn, at a full price of 0.
    if (timeLeft < 0.0) {
        // The advert's result closes it instead, once it has come.
        if (!screen->IsRewardedAdActive())
            Stop();
        return;
    }
    const auto t = static_cast<float>(timeLeft);
    const float adTime = _config.RewardedAdSpeedUpTime;
    if (auto* progress = screen->TimeProgressPanel())
        progress->SetTime(t, _agent.Duration(), false, 0);

    const int full = CalcSpeedUpConsumablesAmount(t);
    auto* button = screen->ConsumablesSpeedUpButton();
    auto* payTime = screen->ConsumablesSpeedUpTimePanel();
    // Enabled again for each running value, because an earlier one may have left the button
    // disabled.
    if (button)
        button->SetEnabled(true);
    if (Owns(full)) {
        if (button)
            button->SetAmount(full);
        if (payTime)
            payTime->SetNow();
    } else if (t <= adTime) {
        if (payTime)
            payTime->SetNow();
        // The advert's time covers all that is left, so the part price is no lower than the full
        // one and is out of reach too; the full price is shown as what is missing.
        if (button) {
            button->SetAmount(full);
            button->SetEnabled(false);
        }
    } else {
        if (payTime)
            payTime->SetTime(adTime);
        const int part = CalcSpeedUpConsumablesAmount(adTime);
        if (button) {
            button->SetAmount(part);
            button->SetEnabled(Owns(part));
        }
    }
    // An advert time equal to the time left counts as "now", since SpeedUp ends the timer when
    // nothing above 0 remains.
    if (auto* adPanel = screen->RewardedAdSpeedUpTimePanel()) {
        if (t <= adTime)
            adPanel->SetNow();
        else
            adPanel->SetTime(adTime);
    }
}

// Only a successful advert under this agent's id shortens the timer, but the closing test follows
// an unsuccessful one too: the timer may have run out while the advert was on screen, and
// OnTimeLeft leaves the closing to this method then.
void SpeedUpScreenPresenter::OnAdvertResult(const Services::Ads::RewardedAdResult& result) {
    if (!Screen() || !result.Id.Equals(*_agent.Id()))
        return;
    if (result.State == Services::Ads::RewardedAdResultState::Success)
        RewardedAdSpeedUp();
    if (AgentTimeLeft() < 0.0)
        Stop();
}

void SpeedUpScreenPresenter::OnPay() {
    SpeedUpScreen* screen = Screen();
    if (!screen || !screen->ConsumablesSpeedUpButton() || !screen->ConsumablesSpeedUpButton()->IsEnabled())
        return;
    // The click is priced anew from the current time left; the amount on the button dates from the
    // last timer value and may differ.
    const double timeLeft = AgentTimeLeft();
    if (timeLeft < 0.0)
        return;
    const Tarnvale::Consumables::TransactionSource source(kSkipSource, kSkipSource);
    const std::string& name = _config.ConsumablesSpeedUpAmount.Name;
    const int full = CalcSpeedUpConsumablesAmount(static_cast<float>(timeLeft));
    if (Owns(full)) {
        _consumables->WithdrawAmount(name, full, source, 1.0f);
        ConsumablesSpeedUp();
        if (AgentTimeLeft() < 0.0)
            Stop();
        return;
    }
    // Reached only when the full price is out of reach. If the advert's time covers the time left,
    // this price is no lower and nothing is paid; otherwise the payment buys that time and the
    // timer runs on, so no closing test follows.
    const int part = CalcSpeedUpConsumablesAmount(_config.RewardedAdSpeedUpTime);
    if (Owns(part)) {
        // The units go before the timer changes: the new time left makes OnTimeLeft price the next
        // offer, and it has to see the reduced balance.
        _consumables->WithdrawAmount(name, part, source, 1.0f);
        RewardedAdSpeedUp();
    }
}

void SpeedUpScreenPresenter::OnStop() {
    if (SpeedUpScreen* screen = Screen())
        screen->Stop();
    // Moved into a local first, so the member is already null should disposing lead back here; the
    // bag below is handled the same way.
    if (auto block = std::move(_inputBlock))
        block->Dispose();
    if (auto bag = std::move(_bag))
        bag->Dispose();
}

} // namespace Tarnvale::Gameplay::Buildings
