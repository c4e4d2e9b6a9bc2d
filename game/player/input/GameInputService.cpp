/*
 * Feeds a joystick sampler once a frame and hands out its reading, masked while any input block is
 * held. The loop keeps sampling during a block, so a drag that outlasts the block is still tracked
 * from its first press point.
 */
#include "game/player/input/GameInputService.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/core/async/CancellationTokenSourceExtension.h"

namespace Tarnvale::Gameplay::Player {

GameInputService::GameInputService(const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                                   const Engine::EventSystem& events, const Engine::Keyboard* keyboard,
                                   float fullInputPixels)
    : _sampler(events, keyboard, inputRect, uiCamera, fullInputPixels),
      _disposeCts(std::make_unique<Engine::CancellationTokenSource>()) {}

Engine::Task<> GameInputService::RunAsync() { return SampleLoopAsync(_disposeCts->Token()); }

Engine::Task<> GameInputService::SampleLoopAsync(Engine::CancellationToken ct) {
    try {
        while (!ct.IsCancellationRequested()) {
            _sampler.Sample();
            co_await Engine::Yield(ct);
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

float GameInputService::GetPower() const { return Blocked() ? 0.0f : _sampler.Power(); }

glm::vec2 GameInputService::GetDirection() const { return Blocked() ? glm::vec2(0.0f) : _sampler.Direction(); }

bool GameInputService::TryGetPointerDownLocalPoint(glm::vec2& localPoint) const {
    const auto& start = _sampler.StartLocalPoint();
    // The point is written even when the result is false: zero if no touch is tracked.
    localPoint = start.value_or(glm::vec2(0.0f));
    // The press point dates from the last sample but the pointer is asked now, so a release counts
    // before the next sample.
    return start.has_value() && _sampler.IsPointerHeld() && !Blocked();
}

void GameInputService::Dispose() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_disposeCts); }

} // namespace Tarnvale::Gameplay::Player
