/*
 * Runs the HUD's booster displays: the speed-up panel, the damage boost with its offer button, and
 * the timer of a one-time weapon. The two RunAsync coroutines poll the boosters frame by frame and
 * switch objects on and off to match, until their token is cancelled. WeaponBoosterPanel also
 * steers a separate WeaponBoosterButton: the offer shows there, with either its free or its ad
 * button, and once the boost runs the panel takes its place. Init has to come before the weapon
 * panel's RunAsync, which otherwise returns at once. Amount labels carry their own format as
 * authored text, which is taken before the first write replaces it.
 */
#include "game/presentation/hud/BoosterPanels.h"

#include <cstdio>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/IHudProgress.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Hud {

namespace {

/// The format with every {0} replaced by `value`; a format without one shows the bare value.
std::string FillFormat(const std::string& format, const std::string& value) {
    std::string text = format;
    bool any = false;
    // The search goes on behind the inserted value, so a value that itself holds "{0}" isn't
    // expanded again and the loop ends. "{0}/{0}" with "15" becomes "15/{0}", is searched again
    // from 2 and ends as "15/15".
    for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) {
        text.replace(at, 3, value);
        any = true;
    }
    // "x{0}" with "2" gives "x2", while a plain "Boost" gives just "2".
    return any ? text : value;
}

/// The shortest text of a multiplier, as the invariant culture writes it ("2", "1.5").
std::string BoosterNumber(float value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 2.0 gives "2" and 1.25 gives
    // "1.25". Even the longest float in this form fits the buffer with room to spare.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// The object is switched before the rebuild, so the layout is worked out with the panel in its new
// state. Without a layout only the switch happens.
void ActivateAndRebuild(Engine::Component& panel, Engine::RectTransform* layout, bool active) {
    panel.GetGameObject()->SetActive(active);
    if (layout)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
}

} // namespace

void FormatLabel::Write(Engine::Text* label, const std::string& value) {
    if (!label)
        return;
    // The format is in the label only until the first write. Taken again after "x{0}" had become
    // "x2", it would have no place left for a value, and later writes would show the bare number.
    // A null label returns above without using up this one chance.
    if (!_taken) {
        _format = label->GetText();
        _taken = true;
    }
    label->SetText(FillFormat(_format, value));
}

// --- SpeedUpBoosterPanel ---

SpeedUpBoosterPanel::SpeedUpBoosterPanel(const SpeedUpBoosterPanel& other)
    : Component(other), _layout(other._layout), _speedUpSprite(other._speedUpSprite), _icon(other._icon),
      _amountText(other._amountText), _timeProgressPanel(other._timeProgressPanel) {}

const Engine::FieldList<SpeedUpBoosterPanel>& SpeedUpBoosterPanel::Fields() {
    using S = SpeedUpBoosterPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("SpeedUpBoosterPanel")
                                                   .Field("_layout", &S::_layout)
                                                   .Field("_speedUpSprite", &S::_speedUpSprite)
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_amountText", &S::_amountText)
                                                   .Field("_timeProgressPanel", &S::_timeProgressPanel);
    return fields;
}

// Call this before the first SetAmount: a format already taken from an earlier label isn't taken
// again from a new one.
void SpeedUpBoosterPanel::SetParts(const Parts& parts) {
    _layout = parts.Layout;
    _speedUpSprite = parts.SpeedUpSprite;
    _icon = parts.Icon;
    _amountText = parts.AmountText;
    _timeProgressPanel = parts.TimeProgress;
}

void SpeedUpBoosterPanel::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void SpeedUpBoosterPanel::SetAmount(float amount) { _amountTextFormat.Write(_amountText, BoosterNumber(amount)); }

void SpeedUpBoosterPanel::SetTime(float timeLeft, float duration) {
    if (_timeProgressPanel)
        _timeProgressPanel->SetTime(timeLeft, duration, false, 0);
}

void SpeedUpBoosterPanel::SetActive(bool active) { ActivateAndRebuild(*this, _layout, active); }

Engine::Task<> SpeedUpBoosterPanel::RunAsync(Engine::CancellationToken token) {
    // Without boosters there is nothing to poll, and the panel is left just as it was authored.
    if (!_boosters)
        co_return;
    SetAmount(_boosters->SpeedUpMultiplier());
    SetActive(false);
    SetIcon(_speedUpSprite);
    SetTime(0, 0);
    while (!token.IsCancellationRequested()) {
        // Each pass gives up a frame first; the loop would otherwise spin without letting the
        // boosters' state move on.
        co_await Engine::Yield(token);
        // Shows the panel in the pass that finds the boost running. When the inner loop ends, the
        // panel stays up until this line is reached again a frame later, which hides it.
        SetActive(_boosters->IsSpeedBoosted());
        while (_boosters->IsSpeedBoosted()) {
            co_await Engine::Yield(token);
            // Read after the wait, so the last pass still writes the time left once the boost has
            // ended, instead of leaving the bar at the value of the frame before.
            SetTime(_boosters->SpeedUpActiveTimeLeft(), _boosters->SpeedUpActiveDuration());
        }
    }
}

// --- WeaponBoosterFreeButton ---

const Engine::FieldList<WeaponBoosterFreeButton>& WeaponBoosterFreeButton::Fields() {
    using S = WeaponBoosterFreeButton;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("WeaponBoosterFreeButton")
                                                   .Base(Ui::BaseButton::Fields())
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_label", &S::_label);
    return fields;
}

void WeaponBoosterFreeButton::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void WeaponBoosterFreeButton::SetLabel(Localization::DynamicLocalizationBinding& binding) {
    if (_label)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _label, _label->GetText());
}

// --- WeaponBoosterButton ---

WeaponBoosterButton::WeaponBoosterButton(const WeaponBoosterButton& other)
    : Component(other), _layout(other._layout), _rvButton(other._rvButton), _freeButton(other._freeButton),
      _amountTextArray(other._amountTextArray), _vfxObjects(other._vfxObjects) {}

const Engine::FieldList<WeaponBoosterButton>& WeaponBoosterButton::Fields() {
    using S = WeaponBoosterButton;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("WeaponBoosterButton")
                                                   .Field("_layout", &S::_layout)
                                                   .Field("_rvButton", &S::_rvButton)
                                                   .Field("_freeButton", &S::_freeButton)
                                                   .Field("_amountTextArray", &S::_amountTextArray)
                                                   .Field("_vfxObjects", &S::_vfxObjects);
    return fields;
}

// As with the speed-up panel, the parts belong before the first SetAmount, because the format is
// taken once and kept.
void WeaponBoosterButton::SetParts(const Parts& parts) {
    _layout = parts.Layout;
    _rvButton = parts.RvButton;
    _freeButton = parts.FreeButton;
    _amountTextArray = parts.AmountTexts;
    _vfxObjects = parts.VfxObjects;
}

void WeaponBoosterButton::SetActive(bool active) { ActivateAndRebuild(*this, _layout, active); }

void WeaponBoosterButton::SetAmount(const std::string& amount) {
    // The first label supplies the format for the whole list, so without it none of the others is
    // written either.
    if (_amountTextArray.empty() || !_amountTextArray.front())
        return;
    if (!_formatTaken) {
        _amountTextFormat = _amountTextArray.front()->GetText();
        _formatTaken = true;
    }
    // The text is built once and put over every label: with "x{0}" in the first and an amount of
    // 3, all of them show "x3", whatever they held before.
    const std::string text = FillFormat(_amountTextFormat, amount);
    for (Engine::Text* label : _amountTextArray)
        if (label)
            label->SetText(text);
}

void WeaponBoosterButton::VfxEnabled(bool enabled) {
    for (Engine::GameObject* vfx : _vfxObjects)
        if (vfx)
            vfx->SetActive(enabled);
}

// --- WeaponBoosterPanel ---

WeaponBoosterPanel::WeaponBoosterPanel(const WeaponBoosterPanel& other)
    : Component(other), _layout(other._layout), _icon(other._icon), _amountText(other._amountText),
      _timeProgressPanel(other._timeProgressPanel) {}

const Engine::FieldList<WeaponBoosterPanel>& WeaponBoosterPanel::Fields() {
    using S = WeaponBoosterPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("WeaponBoosterPanel")
                                                   .Field("_layout", &S::_layout)
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_amountText", &S::_amountText)
                                                   .Field("_timeProgressPanel", &S::_timeProgressPanel);
    return fields;
}

void WeaponBoosterPanel::SetParts(const Parts& parts) {
    _layout = parts.Layout;
    _icon = parts.Icon;
    _amountText = parts.AmountText;
    _timeProgressPanel = parts.TimeProgress;
}

// The boosters, the button and the texts are kept by address, so they must live as long as the
// panel uses them; the id is copied. The ads service, the texts and the icon source may be empty:
// RunAsync then leaves out the ad set-up, the offer labels or the icon updates.
void WeaponBoosterPanel::Init(IHudBoosters& boosters, WeaponIconSource weaponIcon, WeaponBoosterButton& button,
                              std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAds,
                              Localization::RewardOptionPopupData* texts, const Core::ScriptableId& boosterId) {
    _boosters = &boosters;
    _weaponIcon = std::move(weaponIcon);
    _weaponBoosterButton = &button;
    _rewardedAdsService = std::move(rewardedAds);
    _rewardedAdsData = texts;
    _boosterId = std::make_unique<Core::ScriptableId>(boosterId);
}

void WeaponBoosterPanel::SetIcon(const std::string& sprite) {
    // RunAsync calls this every frame of a boost, and the comparison keeps the sprite from being
    // set again while the weapon stays the same.
    if (_icon && _icon->SpriteName() != sprite)
        _icon->SetSpriteName(sprite);
}

void WeaponBoosterPanel::SetAmount(const std::string& amount) { _amountTextFormat.Write(_amountText, amount); }

void WeaponBoosterPanel::SetTime(float timeLeft, float duration) {
    if (_timeProgressPanel)
        _timeProgressPanel->SetTime(timeLeft, duration, false, 0);
}

void WeaponBoosterPanel::SetActive(bool active) {
    // Also called every frame of a boost. The check limits the forced layout rebuild to real
    // changes of state.
    if (GetGameObject()->ActiveSelf() != active)
        ActivateAndRebuild(*this, _layout, active);
}

// Takes away both the running-boost panel and the offer. It uses the button without a null check
// because RunAsync has made one before it gets here.
void WeaponBoosterPanel::HideOffer() {
    SetActive(false);
    if (WeaponBoosterFreeButton* free = _weaponBoosterButton->FreeButton())
        free->SetActive(false);
    if (Ui::Ads::RewardedAdButton* paid = _weaponBoosterButton->RvButton())
        paid->SetActive(false);
    // The button's SetActive rebuilds its layout each time, so it is skipped when the button is
    // already off.
    if (_weaponBoosterButton->GetGameObject()->ActiveSelf())
        _weaponBoosterButton->SetActive(false);
}

void WeaponBoosterPanel::RefreshOfferIcon(bool freeMode) {
    if (!_weaponIcon)
        return;
    const std::string& icon = _weaponIcon();
    // Only a changed name reaches the button. RunAsync clears the remembered name when an offer
    // starts, so the first refresh sets the icon even if the weapon is the same as last time,
    // which matters when the new offer uses the other button.
    if (icon == _shownOfferIcon)
        return;
    _shownOfferIcon = icon;
    if (freeMode) {
        if (WeaponBoosterFreeButton* free = _weaponBoosterButton->FreeButton())
            free->SetIcon(icon);
    } else if (Ui::Ads::RewardedAdButton* paid = _weaponBoosterButton->RvButton()) {
        paid->SetIcon(icon);
    }
}

// Sets up the buttons, waits for the damage booster to start, then repeats one cycle: hide what is
// no longer available, wait for an offer, show it, and follow it until the boost stops being
// available. The subscriptions go into `disposables` and capture this panel, so the caller must
// dispose them before the panel is gone.
Engine::Task<> WeaponBoosterPanel::RunAsync(Engine::CancellationToken token, Engine::CompositeDisposable& disposables) {
    if (!_boosters || !_weaponBoosterButton)
        co_return;
    WeaponBoosterButton& button = *_weaponBoosterButton;
    Ui::Ads::RewardedAdButton* paid = button.RvButton();
    WeaponBoosterFreeButton* free = button.FreeButton();
    // The ad button needs the ads service for its Init, and it gets its Run and its subscription
    // only together with it.
    if (paid && _rewardedAdsService) {
        paid->Init(_rewardedAdsService, *_boosterId, kAdsLocation);
        paid->Run();
        disposables.Add(paid->OnRewardedAdShownAsObservable().Subscribe([this](const Services::Ads::RewardedAdResult& result) {
            // Only a successful ad grants the boost; a result with another state changes nothing.
            if (result.State == Services::Ads::RewardedAdResultState::Success)
                _boosters->DamageBoost();
        }));
    }
    // Read once per run, so panel and button show the same multiplier and neither follows a later
    // change of it.
    const std::string amount = std::to_string(_boosters->DamageBoostMultiplier());
    SetAmount(amount);
    // Everything starts hidden, because the wait below can last any length of time before the
    // first offer.
    SetActive(false);
    button.SetAmount(amount);
    if (free)
        free->SetActive(false);
    if (paid)
        paid->SetActive(false);
    // The condition is tested at the moment of the click, not when the offer was shown. It is the
    // same one that selects the free button below, so a click can't grant a free boost while the
    // ad is still asked for.
    if (free)
        disposables.Add(free->OnButtonClickAsObservable()
                            .Where([this](const Engine::Unit&) { return !_boosters->IsFirstDamageBoost(); })
                            .Subscribe([this](const Engine::Unit&) { _boosters->DamageBoost(); }));

    co_await Engine::WaitUntil([this] { return _boosters->IsDamageBoosterRunning(); }, token);
    while (!token.IsCancellationRequested()) {
        // Keeps at least one frame between passes, whatever the waits below do.
        co_await Engine::Yield(token);
        // Reached on the first pass and again after the inner loop has ended, and so this is where
        // an offer that ran out or a finished boost leaves the screen.
        if (!_boosters->IsDamageBoostAvailable())
            HideOffer();
        co_await Engine::WaitUntil([this] { return _boosters->DamageShowTimeLeft() > 0; }, token);
        // Fixed for the whole offer. Using the boost may change what IsFirstDamageBoost returns,
        // but label and icon keep going to the button selected here: true selects the ad button,
        // false the free one.
        const bool freeMode = !_boosters->IsFirstDamageBoost();
        if (free)
            free->SetActive(freeMode);
        if (paid)
            paid->SetActive(!freeMode);
        // Comes after the two inner buttons are switched, so its layout rebuild already counts the
        // right one.
        button.SetActive(true);
        // The label is localized once per offer, not every frame: a look-up allocates.
        _shownOfferIcon.clear();
        if (_rewardedAdsData) {
            if (freeMode && free)
                free->SetLabel(_rewardedAdsData->Free());
            else if (!freeMode && paid)
                paid->SetLabel(_rewardedAdsData->WatchAd());
        }
        // Covers both the offer and the boost that may follow from it. Leaving it leads back to
        // the top of the outer loop, where HideOffer clears up.
        while (_boosters->IsDamageBoostAvailable()) {
            co_await Engine::Yield(token);
            // Polled so that a change of weapon during the offer changes the icon on the button
            // too.
            RefreshOfferIcon(freeMode);
            if (_boosters->IsDamageBoosted()) {
                if (_timeProgressPanel)
                    _timeProgressPanel->SetTime(0, 0, false, 0);
                // While the boost runs, the panel stands in for the offer: the panel is on, and
                // both inner buttons and their holder are off. Nothing in this loop turns the
                // panel off again; HideOffer does that on a later outer pass.
                while (_boosters->IsDamageBoosted()) {
                    SetActive(true);
                    SetTime(_boosters->DamageActiveTimeLeft(), _boosters->DamageActiveDuration());
                    if (_weaponIcon)
                        SetIcon(_weaponIcon());
                    if (free)
                        free->SetActive(false);
                    if (paid)
                        paid->SetActive(false);
                    // Checked first to spare a layout rebuild in every frame of the boost.
                    if (button.GetGameObject()->ActiveSelf())
                        button.SetActive(false);
                    co_await Engine::Yield(token);
                }
            }
        }
    }
}

// --- OneTimeWeaponPanel ---

const Engine::FieldList<OneTimeWeaponPanel>& OneTimeWeaponPanel::Fields() {
    using S = OneTimeWeaponPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("OneTimeWeaponPanel")
                                                   .Field("_image", &S::_image)
                                                   .Field("_timeProgressPanel", &S::_timeProgressPanel);
    return fields;
}

// Switches on the time panel but not this panel's own object, so the caller needs SetActive as
// well for the timer to be seen. Both parts are optional.
void OneTimeWeaponPanel::SetTimer(const std::string& icon, float timeLeft, float duration) {
    if (_image)
        _image->SetSpriteName(icon);
    if (_timeProgressPanel) {
        _timeProgressPanel->GetGameObject()->SetActive(true);
        _timeProgressPanel->SetTime(timeLeft, duration, true, 0);
    }
}

// Unlike the booster panels above, this one rebuilds no layout when it is switched.
void OneTimeWeaponPanel::SetActive(bool active) { GetGameObject()->SetActive(active); }

} // namespace Tarnvale::Gameplay::Hud
