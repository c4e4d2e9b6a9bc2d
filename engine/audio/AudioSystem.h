#pragma once

#include "engine/async/PlayerLoop.h"

namespace Engine {

class IAudioDevice;

/// The audio side of the frame loop and the device every source plays on. Each frame at the
/// Update timing (after scripts and animators) it ticks every enabled AudioSource by the
/// unscaled delta. The device is a silent one until the app sets the real one; whoever sets a
/// device keeps it alive until it sets another (or null, which restores the silent one).
class AudioSystem : public IPlayerLoopSystem {
public:
    static constexpr int Order = PlayerLoopOrder::Animators + 50;

    explicit AudioSystem(PlayerLoop& loop);
    ~AudioSystem() override;

    /// The device sources play on (never null).
    static IAudioDevice& Device();
    /// Sets the device (not owned); null restores the silent one. Playing sources keep their
    /// voices on the old device, so switch before anything plays.
    static void SetDevice(IAudioDevice* device);

    /// One tick of every source (tests call it without a loop).
    static void Update(float unscaledDeltaTime);

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

private:
    PlayerLoop& _loop;
};

} // namespace Engine
