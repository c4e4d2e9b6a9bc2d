/*
 * Plays a light impact for a button click once TryPermit has checked the frame and the cooldown
 * against the last permitted click.
 */
#include "game/core/services/vibration/PresetHapticsService.h"

#include "engine/async/PlayerLoop.h"

namespace Tarnvale::Core {

PresetHapticsService::PresetHapticsService(std::shared_ptr<Engine::IHaptics> haptics,
                                           std::shared_ptr<Engine::PlayerLoop> loop, float cooldown)
    : _haptics(std::move(haptics)), _loop(std::move(loop)), _cooldown(cooldown) {}

void PresetHapticsService::ButtonClick() {
    if (TryPermit())
        _haptics->Play(Engine::HapticPreset::LightImpact);
}

bool PresetHapticsService::TryPermit() {
    std::int64_t frame = _loop->FrameCount();
    double now = _loop->RealtimeSinceStartup();
    if (frame == _latestHapticFrame || now < _latestHapticTime + _cooldown)
        return false;
    // Only a permitted click is recorded, so dropped clicks do not prolong the cooldown.
    _latestHapticFrame = frame;
    _latestHapticTime = now;
    return true;
}

} // namespace Tarnvale::Core
