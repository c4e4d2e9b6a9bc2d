#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "game/player/input/InputBlockCounter.h"
#include "game/player/input/JoystickSampler.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"

namespace Tarnvale::Gameplay::Player {

/// The player's joystick and keys, one per level: a loop samples the primary pointer and the keys
/// every frame (JoystickSampler, one unit of drag for full power) and the motion reads power and
/// direction on the fixed step. Holds the input block: while any handle of BlockInput is held the
/// readings are zero and the joystick is hidden; sampling goes on underneath, so releasing the
/// last handle mid-touch resumes from the same press point. Main thread only.
class PlayerInputService final : public Ui::IPlayerInputBlocker, public Engine::IDisposable {
public:
    static constexpr float FullInputLength = 1.0f;

    /// Stores the collaborators (see JoystickSampler); the sampling starts in RunAsync.
    PlayerInputService(const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                       const Engine::EventSystem& events, const Engine::Keyboard* keyboard);

    /// Starts the sampling loop without awaiting it; it ends silently at Dispose.
    Engine::Task<> RunAsync();

    /// The drag's power (0..1); 0 while blocked.
    float GetPower() const;
    /// The drag's unit direction or zero; zero while blocked.
    glm::vec2 GetDirection() const;
    /// The press point of the held touch, in the input rectangle's local units; false (and zero)
    /// when no touch is tracked, the pointer is up or input is blocked.
    bool TryGetPointerDownLocalPoint(glm::vec2& localPoint) const;
    bool IsBlocked() const { return _blocks.Count() > 0; }
    /// Whether the sampled direction is not zero; ignores the block.
    bool IsMoving() const;
    /// Nests: input stays blocked until every handle taken is disposed, in any order.
    std::shared_ptr<Engine::IDisposable> BlockInput() override { return _blocks.Block(); }

    /// Ends the sampling loop.
    void Dispose() override;

private:
    Engine::Task<> SampleLoopAsync(Engine::CancellationToken ct);

    JoystickSampler _sampler;
    InputBlockCounter _blocks;
    std::unique_ptr<Engine::CancellationTokenSource> _disposeCts;
};

} // namespace Tarnvale::Gameplay::Player
