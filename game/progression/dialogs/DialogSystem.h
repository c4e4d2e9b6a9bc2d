#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/dialogs/DialogContainer.h"
#include "game/progression/dialogs/IDialogSystem.h"

namespace Tarnvale::DialogRequests {

class DialogScreen;
struct DialogAvatar;

/// The line player of one dialog run over a dialog screen. Line 1 shows at once; each tap on the
/// screen's tap area shows the next line; once the last line is there the next button shows, and
/// the next tap (button or tap area) closes. N lines take max(N, 2) taps. Main thread; made per
/// run and held by a shared pointer (a running play keeps it alive).
class DialogSystem final : public IDialogSystem, public std::enable_shared_from_this<DialogSystem> {
public:
    explicit DialogSystem(DialogScreen& dialogScreen) : _dialogScreen(dialogScreen) {}

    /// Throws InvalidOperationException, naming `dialogName` and the line, for a dialog without
    /// lines or a line whose speaker has no avatar on the screen or no icon.
    static void Validate(const DialogContainer& dialogContainer, std::size_t iconCount, std::size_t avatarCount,
                         const std::string& dialogName);

    Engine::Task<> Play(const DialogContainer& dialogContainer, const std::vector<std::string>& icons,
                        std::function<void()> onFinish, Engine::CancellationToken sourceToken) override;
    /// Puts one line on screen at once: its speaker's avatar, icon and name, and the text.
    void PlaySequence(const DialogData& dialogData, const std::string& icon, const DialogAvatar& dialogAvatar);
    /// Ends the tap handling and hides the screen's object. Safe to call more than once.
    void Dispose() override;
    /// The screen went with its scene: the dispose that follows leaves it alone.
    void ForgetScreen() { _screenGone = true; }

private:
    struct PlayState {
        std::size_t index = 0;
        std::vector<DialogData> dialogDatas;
        std::vector<std::string> icons;
        Engine::TaskCompletionSource<void> waitDialog;
    };

    void OnTap();
    void HideAvatars();

    DialogScreen& _dialogScreen;
    std::shared_ptr<PlayState> _state;
    std::unique_ptr<Engine::CancellationTokenSource> _cancellation;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    bool _disposed = false;
    bool _screenGone = false;
};

} // namespace Tarnvale::DialogRequests
