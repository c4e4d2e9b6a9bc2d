#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "game/player/input/InputBlockCounter.h"
#include "game/player/input/JoystickSampler.h"

namespace Tarnvale::Gameplay::Player {

/// The stand-alone joystick of GameInput: the player's joystick (PlayerInputService) with a drag
/// length for full power of its own. Main thread only.
class GameInputService final : public Engine::IDisposable {
public:
    /// Throws ArgumentException naming the value when `fullInputPixels` is not a finite number
    /// above 0.
    GameInputService(const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                     const Engine::EventSystem& events, const Engine::Keyboard* keyboard, float fullInputPixels);

    /// Starts the sampling loop without awaiting it; it ends silently at Dispose.
    Engine::Task<> RunAsync();
    float GetPower() const;
    glm::vec2 GetDirection() const;
    bool TryGetPointerDownLocalPoint(glm::vec2& localPoint) const;
    std::shared_ptr<Engine::IDisposable> BlockInput() { return _blocks.Block(); }
    void Dispose() override;

private:
    Engine::Task<> SampleLoopAsync(Engine::CancellationToken ct);
    bool Blocked() const { return _blocks.Count() > 0; }

    JoystickSampler _sampler;
    InputBlockCounter _blocks;
    std::unique_ptr<Engine::CancellationTokenSource> _disposeCts;
};

} // namespace Tarnvale::Gameplay::Player
