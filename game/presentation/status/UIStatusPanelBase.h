#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class TimeProgressPanel;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Hud {
class IHudCameraTargetHandle;
class IHudCameraTargeting;
} // namespace Tarnvale::Gameplay::Hud

namespace Tarnvale::Gameplay::Ui {

/// A small HUD card following one timed building: icon, number, a time bar while it works and a
/// button that flies the camera to it. Its animator's "ProcessState" follows the building: 0
/// idle, 1 work, 2 done. Main thread only.
class UIStatusPanelBase : public Engine::Component {
public:
    static int ProcessState();

    UIStatusPanelBase() = default;
    UIStatusPanelBase(const UIStatusPanelBase& other);
    ~UIStatusPanelBase() override;

    void Init(IPlayerInputBlocker* input, Hud::IHudCameraTargeting* cameras);
    void Show();
    void Hide();
    void SetIcon(const std::string& sprite);
    /// The label's design-time text is its format ("Lv {0}"), taken at the first call.
    void SetText(int value);
    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
    /// True when the camera has reached the target, false when the focus ends.
    Engine::Observable<bool> OnFocusedTarget() const { return _onFocusedTargetSubject.AsObservable(); }
    /// One focus at a time: blocks input, flies the camera to `target`, holds 1 s, flies back.
    Engine::Task<> FocusTarget(Engine::Transform* target, Engine::CancellationToken token);
    virtual void IdleWork();
    /// Ends the panel's loops and any focus (releasing its input block) and hides it.
    void Clear();

    bool IsFocused() const { return _isFocused; }
    bool InProcess() const { return _inProcess; }
    Engine::Animator* GetAnimator() const { return _animator; }
    TimeProgressPanel* ProgressPanel() const { return _progressPanel; }

    struct Parts {
        Engine::GameObject* Root = nullptr;
        Engine::Button* Button = nullptr;
        TimeProgressPanel* ProgressPanel = nullptr;
        Engine::Image* Icon = nullptr;
        Engine::Text* LevelText = nullptr;
        Engine::Animator* Animator = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<UIStatusPanelBase>& Fields();

protected:
    virtual void OnClear() {}
    /// Writes "ProcessState" every frame until the animator reads it back.
    Engine::Task<> SetProcessStateAsync(int value, Engine::CancellationToken token);
    /// The start every work shares: the panel marked busy, its services waited for, then (unless a
    /// work already runs) shown in its process state. False when a work already runs.
    Engine::Task<bool> BeginWorkAsync(Engine::CancellationToken token);
    void DisposeWork();
    Engine::CancellationToken Token();

    Engine::GameObject* _root = nullptr;
    Engine::Button* _button = nullptr;
    TimeProgressPanel* _progressPanel = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _levelText = nullptr;
    Engine::Animator* _animator = nullptr;

    std::string _levelLabelFormat;
    bool _formatTaken = false;
    std::shared_ptr<Hud::IHudCameraTargetHandle> _handler;
    bool _isFocused = false;
    std::unique_ptr<Engine::CompositeDisposable> _workDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    IPlayerInputBlocker* _playerInputService = nullptr;
    Hud::IHudCameraTargeting* _cameraTargetingService = nullptr;
    std::shared_ptr<Engine::IDisposable> _focusBlock;
    Engine::Subject<bool> _onFocusedTargetSubject;
    Engine::Subject<Engine::Unit> _noButton;
    bool _inProcess = false;
};

} // namespace Tarnvale::Gameplay::Ui
