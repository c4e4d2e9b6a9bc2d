#pragma once

#include <cstdint>
#include <memory>

#include "engine/di/Inject.h"
#include "engine/platform/IHaptics.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Core {

/// Haptics for UI feedback.
class IHapticsService {
public:
    virtual ~IHapticsService() = default;
    /// A light tap for a button click.
    virtual void ButtonClick() = 0;
};

/// Button-click haptics: at most one effect per frame, and none within `cooldown` seconds of
/// real time after the last.
class PresetHapticsService final : public IHapticsService {
public:
    using Inject = Engine::Inject<Engine::IHaptics, Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<IHapticsService>;

    PresetHapticsService(std::shared_ptr<Engine::IHaptics> haptics, std::shared_ptr<Engine::PlayerLoop> loop,
                         float cooldown);

    void ButtonClick() override;

private:
    bool TryPermit();

    std::shared_ptr<Engine::IHaptics> _haptics;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    float _cooldown;
    double _latestHapticTime = 0;
    std::int64_t _latestHapticFrame = -1;
};

} // namespace Tarnvale::Core
