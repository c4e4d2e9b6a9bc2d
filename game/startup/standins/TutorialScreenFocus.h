#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/player/gates/ISpeechGateScreens.h"

namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}

namespace Tarnvale::Standins {

/// Least form of the guided progression's camera focus: queues a camera request on the target and
/// finishes it one second of game time later; a new focus ends the previous one. Level object
/// scope; Dispose ends a focus still running.
class TutorialScreenFocus final : public Gameplay::Player::ITutorialScreenFocus, public Engine::IDisposable {
public:
    static constexpr double kFocusSeconds = 1.0;

    using Inject = Engine::Inject<Gameplay::Interaction::ICameraTargetingService>;
    explicit TutorialScreenFocus(std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> cameras);
    ~TutorialScreenFocus() override;

    void FocusTarget(Engine::Transform* target) override;
    void Dispose() override;

private:
    Engine::Task<> FocusAsync(Engine::Transform* target, Engine::CancellationToken ct);

    std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> _cameras;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

} // namespace Tarnvale::Standins
