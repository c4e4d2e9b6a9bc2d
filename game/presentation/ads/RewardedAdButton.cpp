/*
 * Runs a button that offers a rewarded advert in a repeating cycle: wait until the service can
 * show one, wait for a press, request the advert, then start afresh when a result arrives. Each
 * Run owns a token source for the loop and a bag for the result and click subscriptions, and
 * ending the run releases both. The click handler and the loop talk only through
 * `_waitingForPress` and `_pressed`. `_ownRequestPending` outlives a restart, so the button can
 * tell the result of its own request from that of another requester.
 */
#include "game/presentation/ads/RewardedAdButton.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Ui::Ads {

using Services::Ads::RewardedAdResult;

// Service, id, placement and run state are left at their defaults, so a copy needs its own Init
// before Run, even when the source is running.
RewardedAdButton::RewardedAdButton(const RewardedAdButton& other)
    : Component(other), _button(other._button), _spinner(other._spinner), _icon(other._icon), _label(other._label),
      _localizedLabel(other._localizedLabel) {}

// Children may be gone already: only the run ends here.
RewardedAdButton::~RewardedAdButton() { StopRun(); }

const Engine::FieldList<RewardedAdButton>& RewardedAdButton::Fields() {
    static const Engine::FieldList<RewardedAdButton> fields = Engine::FieldList<RewardedAdButton>("RewardedAdButton")
                                                                  .Field("_button", &RewardedAdButton::_button)
                                                                  .Field("_spinner", &RewardedAdButton::_spinner)
                                                                  .Field("_icon", &RewardedAdButton::_icon)
                                                                  .Field("_label", &RewardedAdButton::_label)
                                                                  .Field("_localizedLabel", &RewardedAdButton::_localizedLabel);
    return fields;
}

void RewardedAdButton::SetParts(Engine::Button* button, Ollavine::Ui::LoadingSpinnerView* spinner, Engine::Image* icon,
                                Engine::Text* label) {
    _button = button;
    _spinner = spinner;
    _icon = icon;
    _label = label;
}

void RewardedAdButton::Init(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                            const Core::ScriptableId& id, const std::string& location) {
    // Checked before anything is stored, so a failed Init leaves the earlier service, id and
    // placement in place.
    if (!rewardedAdsService)
        throw Engine::ArgumentNullException("RewardedAdButton needs the rewarded-advert service");
    _rewardedAdsService = std::move(rewardedAdsService);
    _id = id;
    _location = location;
}

void RewardedAdButton::Run() {
    if (!_rewardedAdsService)
        throw Engine::InvalidOperationException("RewardedAdButton.Run before Init");
    // Uses EndRun and not Clear, so a repeated Run neither calls OnClear nor forgets a request
    // whose result is still to come.
    EndRun();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _disposables->Add(_rewardedAdsService->OnRewardedAdResultShownAsObservable().Subscribe(
        [this](const RewardedAdResult& result) { OnAnyResult(result); }));
    _disposables->Add(ClickStreams::Of(_button).Subscribe([this](const Engine::Unit&) {
        // A click while the spinner shows or after a request is dropped, not saved up for the next
        // advert.
        if (_waitingForPress)
            _pressed = true;
    }));
    if (_label)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_localizedLabel, _label, _label->GetText());
    ShowLoopAsync(_cts->Token()).Forget();
    OnRun();
}

void RewardedAdButton::Clear() {
    // The subclass hook comes first, while the token and subscriptions of the run still exist.
    OnClear();
    EndRun();
    // With the request forgotten, a result that arrives after a later Run no longer reaches
    // OnOwnResult.
    _ownRequestPending = false;
}

void RewardedAdButton::EndRun() {
    StopRun();
    SpinnerActive(false);
}

// Touches no child widgets, which is what lets the destructor call it; EndRun adds the spinner
// update for callers whose children still exist. A second call finds both fields null and does
// nothing.
void RewardedAdButton::StopRun() {
    _waitingForPress = false;
    _pressed = false;
    if (_cts) {
        // Drop the field first: the loop's cancellation runs inside this call.
        std::unique_ptr<Engine::CancellationTokenSource> cts = std::move(_cts);
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    }
    if (_disposables) {
        std::unique_ptr<Engine::CompositeDisposable> disposables = std::move(_disposables);
        disposables->Dispose();
    }
}

// Clearing here still reaches a subclass's OnClear; from the base destructor the virtual call
// would no longer get there.
void RewardedAdButton::OnDestroy() { Clear(); }

// Suppose this button has asked for an advert and a result for another id arrives: `pending` stays
// true through the restart and is written back at the end, so OnOwnResult still fires when its own
// result comes. For its own id, `pending` turns false and the button starts clean.
void RewardedAdButton::OnAnyResult(const RewardedAdResult& result) {
    bool pending = _ownRequestPending;
    if (pending && result.Id == _id) {
        // Handled before the restart below clears the subclass's state of this press.
        pending = false;
        _ownRequestPending = false;
        OnOwnResult(result);
    }
    OnClear();
    EndRun();
    Run();
    // Another requester's result restarts the button, but its own advert is still to come.
    _ownRequestPending = pending;
}

Engine::Task<> RewardedAdButton::ShowLoopAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        // Giving way first lets Run finish, OnRun included, before the state is shown. It also
        // keeps a request refused on the spot from nesting one restart inside another.
        co_await Engine::Yield(ct);
        // The spinner is turned on only when there is something to wait for, so it does not flash
        // when an advert is already available.
        if (!_rewardedAdsService->CanShowRewardedAd())
            ShowAdNotReady();
        co_await Engine::WaitUntil([this] { return _rewardedAdsService->CanShowRewardedAd(); }, ct);
        ShowAdReady();
        // A leftover press must not count: the flag is cleared before clicks are let through.
        _pressed = false;
        _waitingForPress = true;
        co_await Engine::WaitUntil([this] { return _pressed; }, ct);
        _waitingForPress = false;
        _pressed = false;
        // Set before the request, because the result can arrive inside ShowRewardedAd, and
        // OnAnyResult must already see it as this button's own.
        _ownRequestPending = true;
        OnPress();
        // The outcome comes back on the result stream, which restarts this button (and ends this
        // loop through its token), also when the request is refused right here.
        _rewardedAdsService->ShowRewardedAd(_id, _location);
    }
}

void RewardedAdButton::SpinnerActive(bool active) {
    // Recorded even without a spinner widget, so IsSpinnerActive still tells whether the button is
    // waiting for an advert. The icon takes the opposite state, so the two are not shown together.
    _spinnerActive = active;
    if (_spinner) {
        _spinner->SetTweening(active);
        _spinner->GetGameObject()->SetActive(active);
    }
    if (_icon)
        _icon->GetGameObject()->SetActive(!active);
}

void RewardedAdButton::SetActive(bool active) { GetGameObject()->SetActive(active); }

void RewardedAdButton::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void RewardedAdButton::SetLabel(Localization::DynamicLocalizationBinding& binding) {
    if (_label)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _label, _label->GetText());
}

bool RewardedAdButton::IsRewardedAdActive() const {
    return _rewardedAdsService && _rewardedAdsService->IsRewardedAdActive();
}

Engine::Observable<RewardedAdResult> RewardedAdButton::OnRewardedAdShownAsObservable() const {
    if (!_rewardedAdsService)
        throw Engine::InvalidOperationException("RewardedAdButton.OnRewardedAdShownAsObservable before Init");
    // The filter holds a copy of the id and no pointer to the button, so a later Init does not
    // change it. The subscription is not in the run's bag either, so restarts and Clear leave it
    // running.
    Core::ScriptableId id = _id;
    return _rewardedAdsService->OnRewardedAdResultShownAsObservable().Where(
        [id](const RewardedAdResult& result) { return result.Id == id; });
}

} // namespace Tarnvale::Gameplay::Ui::Ads
