/*
 * Plays the lines of one dialog as a coroutine driven by taps. Play shows the first line and then
 * waits on a completion source, while each tap moves the shared play state on and completes that
 * source once no line is left to show. Play then swaps the next hint for the next button and waits
 * for one more click before it calls the finish callback. Cancelling the source token ends either
 * wait without that callback.
 */
#include "game/progression/dialogs/DialogSystem.h"

#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/progression/dialogs/DialogScreen.h"
#include "game/progression/dialogs/DialogUi.h"

namespace Tarnvale::DialogRequests {

namespace {

void SetButtonActive(Engine::Button* button, bool active) {
    if (button)
        button->GetGameObject()->SetActive(active);
}

} // namespace

void DialogSystem::Validate(const DialogContainer& dialogContainer, std::size_t iconCount, std::size_t avatarCount,
                            const std::string& dialogName) {
    if (dialogContainer.Primary.empty())
        throw Engine::InvalidOperationException("Dialog '" + dialogName + "' has no lines.");
    for (std::size_t i = 0; i < dialogContainer.Primary.size(); ++i) {
        const int user = dialogContainer.Primary[i].UserId;
        // The speaker must index both lists: with 2 icons and 3 avatars, speaker 2 is refused
        // although an avatar exists for it.
        if (user < 0 || static_cast<std::size_t>(user) >= iconCount || static_cast<std::size_t>(user) >= avatarCount)
            throw Engine::InvalidOperationException("Dialog '" + dialogName + "' line " + std::to_string(i) +
                                                    " names speaker " + std::to_string(user) + ", but there are " +
                                                    std::to_string(iconCount) + " icons and " +
                                                    std::to_string(avatarCount) + " avatars.");
    }
}

Engine::Task<> DialogSystem::Play(const DialogContainer& dialogContainer, const std::vector<std::string>& icons,
                                  std::function<void()> onFinish, Engine::CancellationToken sourceToken) {
    // The play outlives neither its screen nor its system: the presenter's stop disposes both
    // after cancelling the run's token, which ends this play at its next wait.
    std::shared_ptr<DialogSystem> self = shared_from_this();
    auto state = std::make_shared<PlayState>();
    // Copied, because the coroutine's reference parameters may be gone after its first wait, while
    // later taps still read lines and icons from the state.
    state->dialogDatas = dialogContainer.Primary;
    state->icons = icons;
    _state = state;
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    _cancellation = std::make_unique<Engine::CancellationTokenSource>();
    // Lets taps through and makes the next Dispose do its work, even if this system was disposed
    // before.
    _disposed = false;

    if (Engine::Text* text = _dialogScreen.Text())
        text->SetText(std::string());
    for (const DialogAvatar& avatar : _dialogScreen.DialogAvatars()) {
        if (avatar.Icon)
            avatar.Icon->SetSpriteName(std::string());
        if (avatar.Text)
            avatar.Text->SetText(std::string());
    }
    SetButtonActive(_dialogScreen.NextButton(), false);
    SetActive(_dialogScreen.SkipObject(), false);
    _dialogScreen.GetGameObject()->SetActive(true);
    // The callback holds a bare pointer to this system; the subscription sits in the bag so that
    // Dispose ends it.
    _disposable->Add(Gameplay::Ui::ClickStreams::Of(_dialogScreen.SkipAreaButton()).Subscribe([this](const Engine::Unit&) {
        OnTap();
    }));
    // PlaySequence only switches its own speaker's container on, so the others have to be hidden
    // before each line.
    HideAvatars();
    if (state->dialogDatas.empty()) {
        state->waitDialog.TrySetResult();
    } else {
        // The speaker is used as an index unchecked, here and in OnTap, so the lines must have
        // passed Validate against these icons and this screen.
        const DialogData& first = state->dialogDatas[0];
        PlaySequence(first, state->icons[first.UserId], _dialogScreen.DialogAvatars()[first.UserId]);
    }
    state->index = 1;

    try {
        {
            // Held weakly, so the token's registration does not keep the play state alive.
            std::weak_ptr<PlayState> weak = state;
            Engine::CancellationTokenRegistration registration = sourceToken.Register([weak] {
                if (auto alive = weak.lock())
                    alive->waitDialog.TrySetCanceled();
            });
            co_await state->waitDialog.Task();
            // This registration serves the first wait only; the second one takes the token
            // directly.
            registration.Dispose();
        }
        SetActive(_dialogScreen.NextObject(), false);
        SetButtonActive(_dialogScreen.NextButton(), true);
        // Either the button or the tap area closes the dialog, so a screen whose next button is
        // unset can still be closed by the tap area.
        co_await Engine::FirstAsync(Gameplay::Ui::ClickStreams::Of(_dialogScreen.NextButton())
                                        .Merge(Gameplay::Ui::ClickStreams::Of(_dialogScreen.SkipAreaButton())),
                                    sourceToken);
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled play returns here, which is what keeps the finish callback from running.
        co_return;
    }
    if (onFinish)
        onFinish();
}

void DialogSystem::OnTap() {
    const std::shared_ptr<PlayState> state = _state;
    if (!state || _disposed)
        return;
    if (_cancellation)
        _cancellation->Dispose();
    _cancellation = std::make_unique<Engine::CancellationTokenSource>();
    if (state->index < state->dialogDatas.size()) {
        HideAvatars();
        const DialogData& line = state->dialogDatas[state->index];
        PlaySequence(line, state->icons[line.UserId], _dialogScreen.DialogAvatars()[line.UserId]);
        ++state->index;
        // Completed after PlaySequence, which turns the next hint on; Play turns it off again when
        // it resumes.
        if (state->index >= state->dialogDatas.size())
            state->waitDialog.TrySetResult();
        return;
    }
    state->waitDialog.TrySetResult();
    _cancellation->Cancel();
}

void DialogSystem::PlaySequence(const DialogData& dialogData, const std::string& icon, const DialogAvatar& dialogAvatar) {
    SetActive(_dialogScreen.NextObject(), false);
    SetActive(_dialogScreen.SkipObject(), true);
    SetActive(dialogAvatar.Container, true);
    if (dialogAvatar.Icon)
        dialogAvatar.Icon->SetSpriteName(icon);
    if (dialogAvatar.Text)
        dialogAvatar.Text->SetText(dialogData.Title);
    if (Engine::Text* text = _dialogScreen.Text()) {
        text->SetText(std::string());
        text->SetText(dialogData.Text);
    }
    // Nothing waits between the two switches, so on return the skip hint is off and the next hint
    // is on.
    SetActive(_dialogScreen.SkipObject(), false);
    SetActive(_dialogScreen.NextObject(), true);
}

void DialogSystem::HideAvatars() {
    for (const DialogAvatar& avatar : _dialogScreen.DialogAvatars())
        SetActive(avatar.Container, false);
}

void DialogSystem::Dispose() {
    if (_disposed)
        return;
    // Set before the cancel and the disposals, so a tap that arrives during them is ignored by
    // OnTap.
    _disposed = true;
    if (auto cancellation = std::move(_cancellation)) {
        cancellation->Cancel();
        cancellation->Dispose();
    }
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (!_screenGone)
        _dialogScreen.GetGameObject()->SetActive(false);
}

} // namespace Tarnvale::DialogRequests
