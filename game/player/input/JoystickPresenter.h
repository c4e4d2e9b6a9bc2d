#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/IDisposable.h"
#include "game/core/async/CancellationTokenSourceExtension.h"

namespace Tarnvale::Gameplay::Player {

/// Draws a joystick service's reading on its view once a frame: at the press point with the knob
/// at direction × power while a touch is held and input is free; otherwise one fade per release or
/// block. `TView` is a JoystickInputView, `TInput` a joystick service. The view and the service
/// must outlive the presenter's loop (Dispose ends it). Main thread only.
template <typename TView, typename TInput>
class JoystickPresenter : public Engine::IDisposable {
public:
    JoystickPresenter(TView& view, TInput& input)
        : _view(view), _input(input), _disposeCts(std::make_unique<Engine::CancellationTokenSource>()) {}

    /// Initialises the view (hidden).
    void Init() {
        _view.Init();
        _shouldHide = true;
    }
    /// Starts the drawing loop without awaiting it.
    Engine::Task<> RunAsync() { return DrawLoopAsync(_disposeCts->Token()); }
    void Dispose() override { Utils::CancellationTokenSourceExtension::CancelThenDispose(_disposeCts); }

    TView& View() const { return _view; }

private:
    Engine::Task<> DrawLoopAsync(Engine::CancellationToken ct) {
        try {
            while (!ct.IsCancellationRequested()) {
                glm::vec2 point(0.0f);
                if (_input.TryGetPointerDownLocalPoint(point)) {
                    _shouldHide = false;
                    _view.PresentInput(point, _input.GetDirection() * _input.GetPower());
                } else if (!_shouldHide) {
                    _shouldHide = true;
                    _view.Fade();
                }
                co_await Engine::Yield(ct);
            }
        } catch (const Engine::OperationCanceledException&) {
        }
    }

    TView& _view;
    TInput& _input;
    bool _shouldHide = true;
    std::unique_ptr<Engine::CancellationTokenSource> _disposeCts;
};

} // namespace Tarnvale::Gameplay::Player
