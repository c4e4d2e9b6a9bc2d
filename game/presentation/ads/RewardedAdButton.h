#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/Component.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}

namespace Tarnvale::Ollavine::Ui {
class LoadingSpinnerView;
}

namespace Tarnvale::Gameplay::Ui::Ads {

/// The one widget through which the player asks for a rewarded advert. While running it shows its
/// spinner until the service can show an advert, then takes one press and asks for the advert
/// under its id and placement; every advert result anywhere restarts every running button. The
/// owner learns the outcome on `OnRewardedAdShownAsObservable` and decides what it grants.
/// Calling order: Init, Run, Clear when the owner closes. Main thread.
class RewardedAdButton : public Engine::Component {
public:
    RewardedAdButton() = default;
    /// The authored fields only.
    RewardedAdButton(const RewardedAdButton& other);
    ~RewardedAdButton() override;

    /// Stores the service, the id every request and result carries, and the placement; starts nothing.
    void Init(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService, const Core::ScriptableId& id,
              const std::string& location);
    /// Ends any previous run, then starts a new one (see the class comment); calls OnRun last.
    void Run();
    /// Calls OnClear, ends the run's loop and subscriptions, hides the spinner and forgets a press
    /// still waiting for its result.
    void Clear();

    void SetActive(bool active);
    /// Nothing when the button has no icon.
    void SetIcon(const std::string& sprite);
    /// Localizes `binding` into the label once; the next Run localizes `_localizedLabel` again.
    void SetLabel(Localization::DynamicLocalizationBinding& binding);
    /// True while any rewarded advert is on screen.
    bool IsRewardedAdActive() const;
    /// The service's Success and Failed results for this button's id (by GUID), as of this call.
    /// The caller disposes its subscription.
    Engine::Observable<Services::Ads::RewardedAdResult> OnRewardedAdShownAsObservable() const;

    Engine::Button* Button() const { return _button; }
    bool IsSpinnerActive() const { return _spinnerActive; }
    bool IsRunning() const { return _cts != nullptr; }

    /// Authoring, for views made by code.
    void SetParts(Engine::Button* button, Ollavine::Ui::LoadingSpinnerView* spinner, Engine::Image* icon,
                  Engine::Text* label);
    void SetLocalizedLabel(Localization::DynamicLocalizationBinding binding) { _localizedLabel = std::move(binding); }
    static const Engine::FieldList<RewardedAdButton>& Fields();

protected:
    /// Last step of Run; empty here.
    virtual void OnRun() {}
    /// First step of Clear; empty here.
    virtual void OnClear() {}
    /// At the press, just before the advert is asked for; empty here.
    virtual void OnPress() {}
    /// The first result for this button's id after its own press, before that result restarts
    /// the button; empty here.
    virtual void OnOwnResult(const Services::Ads::RewardedAdResult&) {}

    const std::shared_ptr<Services::Ads::RewardedAdsService>& RewardedAdsService() const { return _rewardedAdsService; }
    void OnDestroy() override;

private:
    void EndRun();
    void StopRun();
    void OnAnyResult(const Services::Ads::RewardedAdResult& result);
    Engine::Task<> ShowLoopAsync(Engine::CancellationToken ct);
    void ShowAdNotReady() { SpinnerActive(true); }
    void ShowAdReady() { SpinnerActive(false); }
    void SpinnerActive(bool active);

    Engine::Button* _button = nullptr;
    Ollavine::Ui::LoadingSpinnerView* _spinner = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _label = nullptr;
    Localization::DynamicLocalizationBinding _localizedLabel;

    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    Core::ScriptableId _id;
    std::string _location;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
    bool _spinnerActive = false;
    /// The loop waits for a press (presses at other times are not observed).
    bool _waitingForPress = false;
    bool _pressed = false;
    /// A press of this button asked for an advert whose result has not come yet.
    bool _ownRequestPending = false;
};

} // namespace Tarnvale::Gameplay::Ui::Ads
