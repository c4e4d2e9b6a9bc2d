#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/PopupAnimation.h"
#include "game/presentation/ui/ScreenBase.h"

namespace Tarnvale::Gameplay::Ui {

/// A screen that plays the popup protocol: Show sets "IsShowing", Hide clears it and deactivates
/// the view only when the hide clip has raised its closing event. Without an animation it hides
/// at once.
class PopupScreenBase : public ScreenBase {
public:
    PopupScreenBase() = default;
    PopupScreenBase(const PopupScreenBase& other) : ScreenBase(other), _animation(other._animation) {}

    void Show(ScreenOpenType openType) override;
    Engine::Task<> Hide() override;

    /// Forwards to the animation, when there is one.
    void SetShowing(bool isShowing);
    /// The animation's hide wait, or a completed task without an animation.
    Engine::Task<> WaitForHideAsync();
    /// Calls OnDispose; the framework itself never does.
    void Dispose() { OnDispose(); }

    PopupAnimation* Animation() const { return _animation; }
    void SetAnimation(PopupAnimation* animation) { _animation = animation; }

    static const Engine::FieldList<PopupScreenBase>& Fields();

protected:
    virtual void OnDispose() {}

private:
    PopupAnimation* _animation = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
