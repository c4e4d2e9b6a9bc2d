/*
 * Drives a pause menu that takes game state when it opens and returns it when it hides. Init
 * stores the services and must come before Run, which uses them to take that state and then
 * subscribes to the widgets. One bag holds the input block and the clicks wired in Run, a second
 * one the toggle listeners. A toggle change passes through its handler to a service property and
 * then out as a screen action. Widgets and services may be null, and the step that needs one is
 * then skipped.
 */
#include "game/presentation/menus/PauseScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/menus/CustomTextDropdown.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/services/consent/IOskeleService.h"

namespace Tarnvale::Gameplay::Menus {

namespace {

std::string Underlined(const std::string& text) {
    return "<u>" + text + "</u>";
}

// A missing toggle yields a stream that emits nothing and whose subscription has nothing to
// release, so Run can subscribe to all three settings without testing each.
Engine::Observable<bool> ToggleStream(Engine::Toggle* toggle) {
    if (toggle)
        return toggle->OnValueChangedAsObservable();
    return Engine::Observable<bool>::Create(
        [](const std::shared_ptr<Engine::IObserver<bool>>&) { return Engine::Disposable::Empty(); });
}

} // namespace

const Engine::FieldList<PauseScreen>& PauseScreen::Fields() {
    using S = PauseScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PauseScreen")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_musicToggle", &S::_musicToggle)
                                                   .Field("_sfxToggle", &S::_sfxToggle)
                                                   .Field("_vibrateToggle", &S::_vibrateToggle)
                                                   .Field("_leaveButton", &S::_leaveButton)
                                                   .Field("_promoCode", &S::_promoCode)
                                                   .Field("_versionText", &S::_versionText)
                                                   .Field("_privacyButtons", &S::_privacyButtons)
                                                   .Field("_privacyPolicyButton", &S::_privacyPolicyButton)
                                                   .Field("_consentButton", &S::_consentButton)
                                                   .Field("Restore", &S::_restore)
                                                   .Field("LangDropdown", &S::_langDropdown)
                                                   .Field("_titleText", &S::_titleText)
                                                   .Field("_infoText", &S::_infoText)
                                                   .Field("_promoCodeText", &S::_promoCodeText);
    return fields;
}

Engine::Observable<Engine::Unit> PauseScreen::OnCloseButtonClickAsObservable() {
    // Merging makes a click on either source arrive as the same close event, so a subscriber needs
    // no separate path for the background.
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Engine::Unit> PauseScreen::OnLeaveButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_leaveButton);
}

void PauseScreen::Init(const PauseScreenServices& services, bool isExpedition, std::function<void()> onPromoCode,
                       const std::string& version) {
    _services = services;
    _onPromoCode = std::move(onPromoCode);
    if (_leaveButton)
        _leaveButton->GetGameObject()->SetActive(isExpedition);
    if (_versionText) {
        std::string text = _versionText->GetText();
        // Only the first placeholder is replaced: "v{0}" with version 1.4 becomes "v1.4". A label
        // without one gets its own text back unchanged.
        if (const auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, version);
        _versionText->SetText(text);
    }
}

bool PauseScreen::LeaveButtonActive() const {
    return _leaveButton && _leaveButton->GetGameObject()->ActiveSelf();
}

void PauseScreen::Run() {
    // Drops what an earlier Run left in the bag, its input block included, so a repeated Run does
    // not answer each click twice.
    _disposables.Clear();
    if (_services.Input)
        _disposables.Add(_services.Input->BlockInput());
    if (_services.Time)
        _services.Time->Pause();
    _holding = true;

    for (Localization::DynamicLocalizedField& field : _privacyButtons)
        field.SetLocalizedText(&Underlined, {});
    _titleText.SetLocalizedText();
    _infoText.SetLocalizedText();
    _promoCodeText.SetLocalizedText();

    Services::Consent::IOskeleService* consent = _services.Consent;
    if (_privacyPolicyButton) {
        // The link stays usable only when a consent service exists and asks for it. The click
        // handler keeps the raw service pointer, which relies on the services outliving the run.
        if (consent && consent->IsShouldShowPrivacyPolicySettings())
            _disposables.Add(_privacyPolicyButton->OnClickAsObservable().Subscribe(
                [consent](Engine::Unit) { consent->ShowCmpFromSettings(); }));
        else
            _privacyPolicyButton->GetGameObject()->SetActive(false);
    }
    if (_consentButton && consent)
        _disposables.Add(
            _consentButton->OnClickAsObservable().Subscribe([consent](Engine::Unit) { consent->ShowGDPRFromSettings(); }));
    if (_promoCode)
        _disposables.Add(_promoCode->OnClickAsObservable().Subscribe([this](Engine::Unit) {
            // The action is read at click time, so the one from the latest Init runs, and an empty
            // one makes the click do nothing.
            if (_onPromoCode)
                _onPromoCode();
        }));

    if (_services.Indicators)
        _services.Indicators->SetIndicatorsVisible(false);

    // The toggles show the settings before anyone listens, so opening writes and reports nothing.
    if (_musicToggle && _services.Sound)
        _musicToggle->SetIsOnWithoutNotify(_services.Sound->MusicEnabledProp().Value());
    if (_sfxToggle && _services.Sound)
        _sfxToggle->SetIsOnWithoutNotify(_services.Sound->SfxEnabledProp().Value());
    if (_vibrateToggle && _services.Vibration)
        _vibrateToggle->SetIsOnWithoutNotify(_services.Vibration->IsEnabledProp().Value());
    // Listeners from an earlier Run go first; two on one toggle would write the setting and send
    // the screen action twice per change.
    _toggleListeners.Clear();
    _toggleListeners.Add(ToggleStream(_musicToggle).Subscribe([this](bool on) { OnChangeMusicVolume(on); }));
    _toggleListeners.Add(ToggleStream(_sfxToggle).Subscribe([this](bool on) { OnChangeSfxVolume(on); }));
    _toggleListeners.Add(ToggleStream(_vibrateToggle).Subscribe([this](bool on) { OnChangeVibrate(on); }));
}

// The property is written first, so whoever handles the screen action already reads the new value.
// Without a sound service nothing is stored, yet the action is still sent.
void PauseScreen::OnChangeMusicVolume(bool enabled) {
    if (_services.Sound)
        _services.Sound->MusicEnabledProp().SetValue(enabled);
    ScreenAction(enabled ? Ui::ScreenParameters::MusicEnabled : Ui::ScreenParameters::MusicDisabled);
}

void PauseScreen::OnChangeSfxVolume(bool enabled) {
    if (_services.Sound)
        _services.Sound->SfxEnabledProp().SetValue(enabled);
    ScreenAction(enabled ? Ui::ScreenParameters::SfxEnabled : Ui::ScreenParameters::SfxDisabled);
}

void PauseScreen::OnChangeVibrate(bool enabled) {
    if (_services.Vibration)
        _services.Vibration->IsEnabledProp().SetValue(enabled);
    ScreenAction(enabled ? Ui::ScreenParameters::VibrationEnabled : Ui::ScreenParameters::VibrationDisabled);
}

// Returns what Run took. Without the _holding test, a second call would resume time again for a
// single pause.
void PauseScreen::GiveBack() {
    if (!_holding)
        return;
    // Lowered before the calls below, so a Hide triggered from within them finds nothing left to
    // return.
    _holding = false;
    if (_services.Time)
        _services.Time->Resume();
    // Clearing this bag also releases the input block, since Run stored it there with the click
    // subscriptions.
    _disposables.Clear();
    _toggleListeners.Clear();
    if (_services.Indicators)
        _services.Indicators->SetIndicatorsVisible(true);
}

Engine::Task<> PauseScreen::Hide() {
    // Comes before the base hide is called, so time, input and indicators are back without waiting
    // for its task to finish.
    GiveBack();
    return Ui::ScreenBase::Hide();
}

} // namespace Tarnvale::Gameplay::Menus
