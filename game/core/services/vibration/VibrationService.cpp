/*
 * Gates haptic effects by an on/off property and a cooldown, and keeps that property in step with
 * the prefs. Init must come before Run: Run writes the current value at once, so the default would
 * otherwise replace a stored setting.
 */
#include "game/core/services/vibration/VibrationService.h"

#include "engine/async/PlayerLoop.h"
#include "game/core/services/prefs/IPrefsService.h"
#include "game/core/services/prefs/PrefsKeys.h"

namespace Tarnvale::Core {

VibrationService::VibrationService(std::shared_ptr<IPrefsService> prefsService,
                                   std::shared_ptr<Engine::IHaptics> haptics, std::shared_ptr<Engine::PlayerLoop> loop,
                                   VibrationServiceParams params)
    : _prefsService(std::move(prefsService)), _haptics(std::move(haptics)), _loop(std::move(loop)), _params(params) {}

float VibrationService::Realtime() const { return static_cast<float>(_loop->RealtimeSinceStartup()); }

void VibrationService::Init() {
    // Without this test a fresh install would take the false fallback and start switched off.
    if (_prefsService->HasKey(PrefsKeys::Vibro))
        _isEnabledProp.SetValue(_prefsService->GetBool(PrefsKeys::Vibro, false));
}

void VibrationService::Run() {
    // The callback captures this, so the subscription must end before the service is destroyed.
    Engine::AddTo(_isEnabledProp.AsObservable().Subscribe(
                      [this](const bool& enabled) { _prefsService->SetBool(PrefsKeys::Vibro, enabled); }),
                  _disposables);
}

void VibrationService::Dispose() { _disposables.Dispose(); }

bool VibrationService::IsVibrateReady() const { return _params.Cooldown <= Realtime() - _lastVibrationTime; }

bool VibrationService::VibrateImpact(Engine::HapticPreset preset) {
    if (!_isEnabledProp.Value() || !IsVibrateReady())
        return false;
    // Set only when an effect plays, so refused calls do not extend the cooldown.
    _lastVibrationTime = Realtime();
    _haptics->Play(preset);
    return true;
}

} // namespace Tarnvale::Core
