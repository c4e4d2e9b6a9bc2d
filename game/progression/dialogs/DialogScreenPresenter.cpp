/*
 * Carries one dialog from the opened screen to its completion. A run checks the lines, makes the
 * line player, blocks the input and starts the play without waiting for it. The stop undoes this,
 * whether it follows the closing tap or a cancelled token.
 */
#include "game/progression/dialogs/DialogScreenPresenter.h"

#include <utility>

#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/progression/dialogs/DialogSystem.h"

namespace Tarnvale::DialogRequests {

DialogScreenPresenter::DialogScreenPresenter(Gameplay::Ui::ScreenFactory& factory,
                                             Gameplay::Ui::IPlayerInputBlocker* playerInputService,
                                             DialogContainer dialogContainer, std::vector<std::string> icons,
                                             std::function<void()> onComplete, std::string dialogName)
    : ScreenPresenterBase(factory), _playerInputService(playerInputService), _dialogContainer(std::move(dialogContainer)),
      _icons(std::move(icons)), _onComplete(std::move(onComplete)), _dialogName(std::move(dialogName)) {}

void DialogScreenPresenter::OnRun(Engine::CancellationToken ct) {
    DialogScreen& screen = *Screen();
    // Comes first, so a refused dialog throws before the input is blocked. The play later indexes
    // icons and avatars by speaker without checking.
    DialogSystem::Validate(_dialogContainer, _icons.size(), screen.DialogAvatars().size(), _dialogName);
    _dialogSystem = std::make_shared<DialogSystem>(screen);
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    screen.Init();
    if (_playerInputService)
        _disposable->Add(_playerInputService->BlockInput());
    _runEnd = ct.Register([this] { Stop(); });
    auto finish = [this] {
        // The stop lifts the input block before the completion runs.
        std::function<void()> onComplete = _onComplete;
        Stop();
        if (onComplete)
            onComplete();
    };
    _dialogSystem->Play(_dialogContainer, _icons, finish, ct).Forget();
}

void DialogScreenPresenter::OnStop() {
    _runEnd.Dispose();
    // Moved to a local, so the member is already empty if the stop is entered again during the
    // dispose.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (auto system = std::move(_dialogSystem)) {
        // The system holds the screen by reference and must learn that it is gone before its
        // dispose would use it.
        if (!Screen())
            system->ForgetScreen();
        system->Dispose();
    }
}

} // namespace Tarnvale::DialogRequests
