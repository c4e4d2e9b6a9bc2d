/*
 * Owns a joystick service and the presenter that draws it, and ties their lifetimes together:
 * `Init` builds both, `Run` starts their loops, `Clear` ends them.
 */
#include "game/player/input/GameInput.h"

namespace Tarnvale::Gameplay::Player {

GameInput::~GameInput() { Clear(); }

void GameInput::Init(const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                     Ui::GameInputView& view, const Engine::EventSystem& events, const Engine::Keyboard* keyboard) {
    // A repeated Init ends the old pair first, as the old presenter refers to the old service.
    Clear();
    _view = &view;
    _inputService = std::make_unique<GameInputService>(inputRect, uiCamera, events, keyboard, FullInputPixels);
    _inputPresenter = std::make_unique<GameInputPresenter>(view, *_inputService);
    _inputPresenter->Init();
}

void GameInput::Run() {
    if (!_inputService)
        return;
    _inputService->RunAsync().Forget();
    _inputPresenter->RunAsync().Forget();
}

void GameInput::Clear() {
    if (_inputPresenter)
        _inputPresenter->Dispose();
    if (_inputService)
        _inputService->Dispose();
    // The presenter holds a reference to the service, so it is destroyed first.
    _inputPresenter.reset();
    _inputService.reset();
    _view = nullptr;
}

glm::vec2 GameInput::GetDirection() const {
    return _inputService ? _inputService->GetDirection() : glm::vec2(0.0f);
}

} // namespace Tarnvale::Gameplay::Player
