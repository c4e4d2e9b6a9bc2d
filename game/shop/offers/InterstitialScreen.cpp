/*
 * Shows a reward, counts the given seconds down and then closes the screen. The run fills the view
 * once and starts a coroutine that redraws the bar and subtracts the frame time on each pass. That
 * coroutine uses the presenter's members between waits, so a stop, the destructor and a new run
 * all end it through EndCountdown.
 */
#include "game/shop/offers/InterstitialScreen.h"

#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Shop::Offers {

const Engine::FieldList<InterstitialScreen::LocalizedSettings>& InterstitialScreen::LocalizedSettings::Fields() {
    using S = InterstitialScreen::LocalizedSettings;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InterstitialScreen.LocalizedSettings")
                                                   .Field("_adStartedField", &S::_adStartedField)
                                                   .Field("_getField", &S::_getField);
    return fields;
}

// _amountFormat is left out, so a copy starts with a fresh one and takes the format from its own
// label at its first SetReward.
InterstitialScreen::InterstitialScreen(const InterstitialScreen& other)
    : Gameplay::Ui::ScreenBase(other), _consumablesIcon(other._consumablesIcon),
      _consumablesAmountLabel(other._consumablesAmountLabel), _timeProgressPanel(other._timeProgressPanel),
      _localizedSettings(other._localizedSettings) {}

const Engine::FieldList<InterstitialScreen>& InterstitialScreen::Fields() {
    using S = InterstitialScreen;
    // The first call builds the list, starting from the base screen's fields; later calls return
    // the same object.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InterstitialScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("ConsumablesIcon", &S::_consumablesIcon)
                                                   .Field("ConsumablesAmountLabel", &S::_consumablesAmountLabel)
                                                   .Field("TimeProgressPanel", &S::_timeProgressPanel)
                                                   .Field("_localizedSettings", &S::_localizedSettings);
    return fields;
}

void InterstitialScreen::SetReward(const std::string& sprite, int amount) {
    if (_consumablesIcon)
        _consumablesIcon->SetSpriteName(sprite);
    // The argument is evaluated before SetText runs, so the format is taken from the label before
    // the amount overwrites it.
    if (_consumablesAmountLabel)
        _consumablesAmountLabel->SetText(Engine::TextFormat::Format(_amountFormat.Capture(*_consumablesAmountLabel), amount));
}

InterstitialScreenPresenter::InterstitialScreenPresenter(Gameplay::Ui::ScreenFactory& factory,
                                                         std::pair<int, Consumables::RewardAmountConfig> param,
                                                         std::shared_ptr<const Consumables::ConsumablesData> consumablesData)
    : ScreenPresenterBase(factory), _param(std::move(param)), _consumablesData(std::move(consumablesData)) {}

// A countdown still waiting holds this presenter's address, so it has to be cancelled before the
// members go.
InterstitialScreenPresenter::~InterstitialScreenPresenter() { EndCountdown(); }

void InterstitialScreenPresenter::OnRun(Engine::CancellationToken ct) {
    InterstitialScreen& screen = *Screen();
    screen.Init();
    // Without a catalogue or a matching entry the icon gets an empty sprite name, while the amount
    // is still written.
    const Consumables::ConsumableData* consumable = _consumablesData ? _consumablesData->GetData(_param.second.Name) : nullptr;
    screen.SetReward(consumable ? consumable->Sprite() : std::string(), _param.second.Amount);
    // Ends the countdown of an earlier run, so that two loops never drive the same bar.
    EndCountdown();
    // The linked source is cancelled when the run's token is, and EndCountdown can also cancel it
    // alone without touching the run's token.
    _countdown = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken()));
    CountdownAsync(_countdown->Token()).Forget();
}

void InterstitialScreenPresenter::OnStop() { EndCountdown(); }

Engine::Task<> InterstitialScreenPresenter::CountdownAsync(Engine::CancellationToken token) {
    const float seconds = static_cast<float>(_param.first);
    float timeLeft = seconds;
    // With 3 seconds and frames of 0.5 the bar is set to 3, 2.5 and so on down to 0.5, and the
    // pass that reaches 0 leaves the loop without drawing. A start of 0 or less goes straight to
    // the stop.
    while (timeLeft > 0) {
        // The screen is asked for on each pass, since it may change across a wait. Time runs on
        // even when there is no bar to draw.
        if (InterstitialScreen* screen = Screen(); screen && screen->TimeProgressPanel())
            screen->TimeProgressPanel()->SetTime(timeLeft, seconds, true, 0);
        // A cancel ends the coroutine at this wait, so neither the subtraction nor the Stop below
        // is reached.
        co_await Engine::Yield(token);
        // Game time: the countdown holds while the game is paused.
        Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
        // With no loop at hand nothing is subtracted, and the countdown keeps its value until a
        // later pass.
        timeLeft -= loop ? loop->DeltaTime() : 0.0f;
    }
    Stop();
}

void InterstitialScreenPresenter::EndCountdown() {
    // A countdown waiting on the loop wakes cancelled and ends without touching the presenter.
    if (auto countdown = std::move(_countdown)) {
        // Cancel comes before Dispose, while the source can still signal the waiting countdown.
        // The member is already null by then, so a repeated call does nothing.
        countdown->Cancel();
        countdown->Dispose();
    }
}

} // namespace Tarnvale::Shop::Offers
