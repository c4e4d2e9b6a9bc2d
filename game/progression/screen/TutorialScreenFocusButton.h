#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The task card's focus button: the camera turns to the goal on its click.
class TutorialScreenFocusButton : public Engine::Component {
public:
    TutorialScreenFocusButton() = default;
    TutorialScreenFocusButton(const TutorialScreenFocusButton&) = default;

    const std::string& Name() const { return _name; }
    Engine::Button* Button() const { return _button; }
    /// The button's clicks; never emits without a button.
    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
    void SetActive(bool active);

    /// Authoring, for buttons made by code.
    void SetButton(Engine::Button* button) { _button = button; }
    static const Engine::FieldList<TutorialScreenFocusButton>& Fields();

private:
    std::string _name;
    Engine::Button* _button = nullptr;
};

} // namespace Tarnvale::Gameplay::Tutorial
