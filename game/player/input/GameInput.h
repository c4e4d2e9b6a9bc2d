#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "game/player/input/GameInputService.h"
#include "game/presentation/ui/JoystickInputView.h"
#include "game/player/input/JoystickPresenter.h"

namespace Tarnvale::Gameplay::Player {

/// Draws a GameInput's joystick.
class GameInputPresenter final : public JoystickPresenter<Ui::GameInputView, GameInputService> {
public:
    using JoystickPresenter::JoystickPresenter;
};

/// A floating joystick for a scene without the level's container: builds its own service (one
/// unit of drag for full power) and presenter over a GameInputView. Nothing in the game uses it
/// yet. The rectangle, camera, pointer, keys and view must outlive Clear.
class GameInput : public Engine::Component {
public:
    static constexpr float FullInputPixels = 1.0f;

    GameInput() = default;
    /// A copy has no service and no presenter: its own Init makes them.
    GameInput(const GameInput& other) : Engine::Component(other) {}
    ~GameInput() override;

    /// Makes the service and the presenter, and initialises the presenter (the view hides).
    void Init(const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera, Ui::GameInputView& view,
              const Engine::EventSystem& events, const Engine::Keyboard* keyboard);
    /// Starts both loops; does nothing before Init.
    void Run();
    /// Ends both loops (presenter first) and drops both.
    void Clear();
    /// The direction while a service exists and is not blocked; zero otherwise.
    glm::vec2 GetDirection() const;

private:
    std::unique_ptr<GameInputService> _inputService;
    std::unique_ptr<GameInputPresenter> _inputPresenter;
    Ui::GameInputView* _view = nullptr;
};

} // namespace Tarnvale::Gameplay::Player
