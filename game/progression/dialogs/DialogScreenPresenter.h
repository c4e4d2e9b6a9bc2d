#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/progression/dialogs/DialogContainer.h"
#include "game/progression/dialogs/DialogScreen.h"

namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::DialogRequests {

class DialogSystem;

/// Runs one dialog on the "dialog" screen: the player's input is blocked from the run until the
/// stop, and the completion runs after the stop once the player has closed the last line. A run
/// cancelled from outside (another dialog opened) stops the screen without the completion; the
/// screen has no close button, so the cancellation is what closes it. The factory and
/// the input blocker (may be null: nothing is blocked) outlive the presenter. Main thread.
class DialogScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<DialogScreen> {
public:
    DialogScreenPresenter(Gameplay::Ui::ScreenFactory& factory, Gameplay::Ui::IPlayerInputBlocker* playerInputService,
                          DialogContainer dialogContainer, std::vector<std::string> icons, std::function<void()> onComplete,
                          std::string dialogName = {});

protected:
    /// Throws InvalidOperationException (the run stops) for lines the icons or avatars cannot show.
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Gameplay::Ui::IPlayerInputBlocker* _playerInputService;
    DialogContainer _dialogContainer;
    std::vector<std::string> _icons;
    std::function<void()> _onComplete;
    std::string _dialogName;
    std::shared_ptr<DialogSystem> _dialogSystem;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    Engine::CancellationTokenRegistration _runEnd;
};

} // namespace Tarnvale::DialogRequests
