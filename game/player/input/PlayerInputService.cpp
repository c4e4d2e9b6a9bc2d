/*
 * Samples the joystick in a loop, one pass per yield, and answers readings from the latest sample.
 * The block is applied where power and direction are read, not where they are sampled, so a drag
 * keeps its state under a block. One cancellation source, made in the constructor, supplies the
 * loop's token, and Dispose cancels it to end the loop.
 */
#include "game/player/input/PlayerInputService.h"

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/core/async/CancellationTokenSourceExtension.h"

namespace Tarnvale::Gameplay::Player {

PlayerInputService::PlayerInputService(const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                                       const Engine::EventSystem& events, const Engine::Keyboard* keyboard)
    : _sampler(events, keyboard, inputRect, uiCamera, FullInputLength),
      _disposeCts(std::make_unique<Engine::CancellationTokenSource>()) {}

Engine::Task<> PlayerInputService::RunAsync() { return SampleLoopAsync(_disposeCts->Token()); }

Engine::Task<> PlayerInputService::SampleLoopAsync(Engine::CancellationToken ct) {
    try {
        while (!ct.IsCancellationRequested()) {
            _sampler.Sample();
            // A cancellation raised during this wait arrives as the exception caught below, so the
            // task finishes normally instead of failing for whoever holds it.
            co_await Engine::Yield(ct);
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

float PlayerInputService::GetPower() const { return IsBlocked() ? 0.0f : _sampler.Power(); }

glm::vec2 PlayerInputService::GetDirection() const { return IsBlocked() ? glm::vec2(0.0f) : _sampler.Direction(); }

bool PlayerInputService::TryGetPointerDownLocalPoint(glm::vec2& localPoint) const {
    const auto& start = _sampler.StartLocalPoint();
    localPoint = start.value_or(glm::vec2(0.0f));
    return start.has_value() && _sampler.IsPointerHeld() && !IsBlocked();
}

bool PlayerInputService::IsMoving() const { return glm::length(_sampler.Direction()) > 0.0f; }

void PlayerInputService::Dispose() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_disposeCts); }

} // namespace Tarnvale::Gameplay::Player
