#pragma once

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/presentation/ui/PopupAnimation.h"

namespace Tarnvale::Gameplay::Ui {

/// The popup protocol for pooled world popups that are not screens.
class PopupBase : public Engine::Component {
public:
    PopupBase() = default;
    PopupBase(const PopupBase& other) : Component(other), _animation(other._animation) {}

    /// Calls OnDispose.
    virtual void Dispose() { OnDispose(); }
    /// Sets "IsShowing"; when showing, then OnShowing.
    void SetShowing(bool isShowing);
    /// The animation's hide wait.
    Engine::Task<> WaitForHideAsync();

    PopupAnimation* Animation() const { return _animation; }
    void SetAnimation(PopupAnimation* animation) { _animation = animation; }

    static const Engine::FieldList<PopupBase>& Fields();

protected:
    virtual void OnShowing() = 0;
    virtual void OnDispose() {}

private:
    PopupAnimation* _animation = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
