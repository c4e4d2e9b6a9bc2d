#pragma once

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Gameplay::Ui {

class PopupAnimation;

/// A stand-alone animated confirm panel.
class ConfirmationPopup : public Engine::Component {
public:
    ConfirmationPopup() = default;
    ConfirmationPopup(const ConfirmationPopup& other) = default;

    /// The confirm button's clicks (never emits without one).
    Engine::Observable<Engine::Unit> OnConfirmButtonClickAsObservable() const;
    void SetShowing(bool isShowing);
    /// The animation's hide wait (completed without an animation).
    Engine::Task<> WaitForHideAsync();

    void SetParts(PopupAnimation* animation, Engine::Button* confirmButton) {
        _animation = animation;
        _confirmButton = confirmButton;
    }
    static const Engine::FieldList<ConfirmationPopup>& Fields();

private:
    PopupAnimation* _animation = nullptr;
    Engine::Button* _confirmButton = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
