#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class Text;
class Toggle;
} // namespace Engine
namespace Tarnvale::Core {
class TimeService;
class VibrationService;
} // namespace Tarnvale::Core
namespace Tarnvale::Services::Consent {
class IOskeleService;
}
namespace Tarnvale::Gameplay::Audio {
class SoundServiceBase;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicatorsService;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Gameplay::Menus {

class CustomTextDropdown;

/// The services the pause screen works with; all outlive its runs.
struct PauseScreenServices {
    Audio::SoundServiceBase* Sound = nullptr;
    Ui::IPlayerInputBlocker* Input = nullptr;
    Core::VibrationService* Vibration = nullptr;
    Core::TimeService* Time = nullptr;
    Indicators::OffscreenIndicatorsService* Indicators = nullptr;
    Services::Consent::IOskeleService* Consent = nullptr;
};

/// The "pause" screen: the game stands still under it while the player sets music, sound effects,
/// vibration and the language, opens the privacy and consent screens or the reward-code entry,
/// and, in an expedition, leaves it. The background closes it as the close button does.
///
/// Each Run blocks the input, pauses game time and hides the off-screen indicators; the first Hide
/// after it gives all three back, so a second Hide (a leave followed by the level's teardown)
/// cannot end a pause someone else holds.
class PauseScreen : public Ui::ScreenBase {
public:
    PauseScreen() = default;
    PauseScreen(const PauseScreen& other) = default;

    std::string_view Name() const override { return Ui::ScreenName::Pause; }

    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    Engine::Observable<Engine::Unit> OnLeaveButtonClickAsObservable() const;

    /// Stores the services and the reward-code action, shows the leave button only in an
    /// expedition and fills the version label's "{0}" with `version` (a label already filled stays).
    void Init(const PauseScreenServices& services, bool isExpedition, std::function<void()> onPromoCode,
              const std::string& version);
    /// Blocks input, pauses time, localizes the labels, wires the links, hides the indicators and
    /// shows the three settings before it listens to their toggles.
    void Run();
    /// Gives back what Run took (once per Run), stops listening to the toggles, then hides.
    Engine::Task<> Hide() override;

    void OnChangeMusicVolume(bool enabled);
    void OnChangeSfxVolume(bool enabled);
    void OnChangeVibrate(bool enabled);

    bool LeaveButtonActive() const;
    Engine::Button* Restore() const { return _restore; }
    CustomTextDropdown* LangDropdown() const { return _langDropdown; }
    Engine::Button* LeaveButton() const { return _leaveButton; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::Button* PromoCodeButton() const { return _promoCode; }
    Engine::Button* PrivacyPolicyButton() const { return _privacyPolicyButton; }
    Engine::Button* ConsentButton() const { return _consentButton; }
    Engine::Toggle* MusicToggle() const { return _musicToggle; }
    Engine::Toggle* SfxToggle() const { return _sfxToggle; }
    Engine::Toggle* VibrateToggle() const { return _vibrateToggle; }
    Engine::Text* VersionText() const { return _versionText; }

    static const Engine::FieldList<PauseScreen>& Fields();

private:
    void GiveBack();

    Engine::Button* _backgroundButton = nullptr;
    Engine::Toggle* _musicToggle = nullptr;
    Engine::Toggle* _sfxToggle = nullptr;
    Engine::Toggle* _vibrateToggle = nullptr;
    Engine::Button* _leaveButton = nullptr;
    Engine::Button* _promoCode = nullptr;
    Engine::Text* _versionText = nullptr;
    std::vector<Localization::DynamicLocalizedField> _privacyButtons;
    Engine::Button* _privacyPolicyButton = nullptr;
    Engine::Button* _consentButton = nullptr;
    Engine::Button* _restore = nullptr;
    CustomTextDropdown* _langDropdown = nullptr;
    Localization::DynamicLocalizedField _titleText;
    Localization::DynamicLocalizedField _infoText;
    Localization::DynamicLocalizedField _promoCodeText;

    PauseScreenServices _services;
    std::function<void()> _onPromoCode;
    Engine::CompositeDisposable _disposables;
    Engine::CompositeDisposable _toggleListeners;
    bool _holding = false;
};

} // namespace Tarnvale::Gameplay::Menus
