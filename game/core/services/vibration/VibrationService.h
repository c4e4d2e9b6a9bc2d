#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/platform/IHaptics.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/services/vibration/VibrationServiceParams.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Core {

class IPrefsService;

/// Short haptic effects on gameplay moments, with the player's on/off setting ("Vibro" in the
/// prefs, on for a fresh install) and a cooldown that drops effects following too closely.
/// Main thread only.
class VibrationService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<IPrefsService, Engine::IHaptics, Engine::PlayerLoop>;

    VibrationService(std::shared_ptr<IPrefsService> prefsService, std::shared_ptr<Engine::IHaptics> haptics,
                     std::shared_ptr<Engine::PlayerLoop> loop, VibrationServiceParams params);

    /// Reads the setting: the stored value when there is one, otherwise on.
    void Init();
    /// Writes every value of the setting to the prefs, the current one at once.
    void Run();
    void Dispose() override;

    /// Plays the authored preset; the form callers use.
    void Vibrate() { VibrateImpact(_params.HapticType); }
    /// Plays `preset` unless the setting is off or the cooldown has not passed; whether it played.
    bool VibrateImpact(Engine::HapticPreset preset);
    /// Whether the cooldown has passed since the last effect.
    bool IsVibrateReady() const;

    /// The on/off setting, read and written by the pause screen's toggle.
    Engine::ReactiveProperty<bool>& IsEnabledProp() { return _isEnabledProp; }

private:
    float Realtime() const;

    std::shared_ptr<IPrefsService> _prefsService;
    std::shared_ptr<Engine::IHaptics> _haptics;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    VibrationServiceParams _params;
    Engine::ReactiveProperty<bool> _isEnabledProp{true};
    float _lastVibrationTime = 0;
    Engine::CompositeDisposable _disposables;
};

} // namespace Tarnvale::Core
