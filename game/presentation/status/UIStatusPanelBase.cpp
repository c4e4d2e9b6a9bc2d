/*
 * Holds what the timed-building cards share: display setters, the animator's process state, the
 * camera focus and the lifetime of running work. A derived panel starts work through
 * BeginWorkAsync and keeps its subscriptions in _workDisposable, whose presence also means that a
 * work is running. Its tasks take their token from Token, so Clear can cancel them together. Init
 * has to supply both services before any work gets past its first wait.
 */
#include "game/presentation/status/UIStatusPanelBase.h"

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Ui {

int UIStatusPanelBase::ProcessState() {
    static const int hash = Engine::Animator::StringToHash("ProcessState");
    return hash;
}

// Copies the wired parts only. Services, token source, focus and label format start fresh, so a
// copy needs its own Init.
UIStatusPanelBase::UIStatusPanelBase(const UIStatusPanelBase& other)
    : Component(other), _root(other._root), _button(other._button), _progressPanel(other._progressPanel),
      _icon(other._icon), _levelText(other._levelText), _animator(other._animator) {}

UIStatusPanelBase::~UIStatusPanelBase() {
    // Tasks are cancelled first; then a block still held is released, so a panel destroyed in
    // mid-focus does not leave the input blocked.
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    if (_focusBlock)
        _focusBlock->Dispose();
}

const Engine::FieldList<UIStatusPanelBase>& UIStatusPanelBase::Fields() {
    using S = UIStatusPanelBase;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("UIStatusPanelBase")
                                                   .Field("Root", &S::_root)
                                                   .Field("Button", &S::_button)
                                                   .Field("ProgressPanel", &S::_progressPanel)
                                                   .Field("Icon", &S::_icon)
                                                   .Field("LevelText", &S::_levelText)
                                                   .Field("Animator", &S::_animator);
    return fields;
}

void UIStatusPanelBase::SetParts(const Parts& parts) {
    _root = parts.Root;
    _button = parts.Button;
    _progressPanel = parts.ProgressPanel;
    _icon = parts.Icon;
    _levelText = parts.LevelText;
    _animator = parts.Animator;
}

void UIStatusPanelBase::Init(IPlayerInputBlocker* input, Hud::IHudCameraTargeting* cameras) {
    _playerInputService = input;
    _cameraTargetingService = cameras;
}

void UIStatusPanelBase::Show() {
    if (_root)
        _root->SetActive(true);
}

void UIStatusPanelBase::Hide() {
    if (_root)
        _root->SetActive(false);
}

void UIStatusPanelBase::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void UIStatusPanelBase::SetText(int value) {
    if (!_levelText)
        return;
    // The format is read once, because the first call overwrites the label and the placeholder is
    // gone from it. With "Lv {0}", 4 gives "Lv 4" and a later 5 gives "Lv 5".
    if (!_formatTaken) {
        _levelLabelFormat = _levelText->GetText();
        _formatTaken = true;
    }
    std::string text = _levelLabelFormat;
    const std::string number = std::to_string(value);
    // Replaces the first "{0}", three characters long. A label without one shows the bare number.
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, number);
    else
        text = number;
    _levelText->SetText(std::move(text));
}

Engine::Observable<Engine::Unit> UIStatusPanelBase::OnButtonClickAsObservable() const {
    // Without a button the caller still gets a stream to subscribe to, from a subject that is not
    // fired here.
    return _button ? _button->OnClickAsObservable() : _noButton.AsObservable();
}

Engine::CancellationToken UIStatusPanelBase::Token() {
    // Made on demand. Clear drops the old source, so the next call returns a token that is not
    // cancelled yet.
    if (!_cts)
        _cts = std::make_unique<Engine::CancellationTokenSource>();
    return _cts->Token();
}

Engine::Task<> UIStatusPanelBase::FocusTarget(Engine::Transform* target, Engine::CancellationToken token) {
    // A request during a running focus, or one without a target, ends at once and raises no event.
    if (_isFocused || !target)
        co_return;
    _isFocused = true;
    if (_playerInputService)
        _focusBlock = _playerInputService->BlockInput();
    // Gives the input back whenever the coroutine's scope ends, by normal return or by an
    // exception. Clear may have released the block already, hence the check.
    struct Release {
        UIStatusPanelBase* panel;
        ~Release() {
            if (panel->_focusBlock) {
                panel->_focusBlock->Dispose();
                panel->_focusBlock.reset();
            }
        }
    } release{this};
    if (_cameraTargetingService) {
        _handler = _cameraTargetingService->Enqueue(target);
        Hud::IHudCameraTargetHandle* handle = _handler.get();
        // A null handle counts as arrived, so the focus goes on to its hold instead of waiting for
        // good.
        co_await Engine::WaitUntil([handle] { return !handle || handle->IsFocused(); }, token);
    }
    _onFocusedTargetSubject.OnNext(true);
    co_await Engine::Delay(1.0, token);
    if (_handler) {
        _handler->Finish();
        _handler.reset();
    }
    _onFocusedTargetSubject.OnNext(false);
    _isFocused = false;
}

void UIStatusPanelBase::IdleWork() {
    Show();
    // The old _inProcess is tested before it is cleared: a panel that was not in process leaves
    // its animator alone.
    if (_animator && _inProcess)
        _animator->SetInteger(ProcessState(), 0);
    _inProcess = false;
    DisposeWork();
}

void UIStatusPanelBase::DisposeWork() {
    if (_workDisposable) {
        _workDisposable->Dispose();
        // Must become null, since BeginWorkAsync takes a remaining bag as a work still running.
        _workDisposable.reset();
    }
}

Engine::Task<bool> UIStatusPanelBase::BeginWorkAsync(Engine::CancellationToken token) {
    // Set before the wait, so an IdleWork that arrives meanwhile still resets the animator.
    _inProcess = true;
    co_await Engine::WaitUntil([this] { return _playerInputService && _cameraTargetingService; }, token);
    // Tested after the wait, because another call may have started its work in the meantime. The
    // caller must then stop, or it would replace the running subscriptions.
    if (_workDisposable)
        co_return false;
    Show();
    co_await SetProcessStateAsync(1, token);
    co_return true;
}

Engine::Task<> UIStatusPanelBase::SetProcessStateAsync(int value, Engine::CancellationToken token) {
    if (!_animator)
        co_return;
    // An animator may not take the value yet, so it is written and read back once a frame until it
    // sticks. If it sticks at once, the task ends without suspending.
    while (true) {
        _animator->SetInteger(ProcessState(), value);
        if (_animator->GetInteger(ProcessState()) == value)
            co_return;
        co_await Engine::Yield(token);
    }
}

void UIStatusPanelBase::Clear() {
    // The derived panel drops its subscriptions first, so they cannot start new tasks while the
    // rest is torn down.
    OnClear();
    Hide();
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts.reset();
    DisposeWork();
    if (_handler) {
        _handler->Finish();
        _handler.reset();
    }
    _isFocused = false;
    // A focus cut short by the cancellation gives its input block back at once.
    if (_focusBlock) {
        _focusBlock->Dispose();
        _focusBlock.reset();
    }
}

} // namespace Tarnvale::Gameplay::Ui
