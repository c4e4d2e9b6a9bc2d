#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Gameplay::Ui {

/// The base of the HUD buttons: a named button.
class BaseButton : public Engine::Component {
public:
    BaseButton() = default;
    BaseButton(const BaseButton& other) = default;

    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
    Engine::Button* GetButton() const { return _button; }
    const std::string& Name() const { return _name; }
    /// Sets the object's active flag.
    virtual void SetActive(bool active);
    /// True only when the button exists and its object is active in the hierarchy.
    bool IsActive() const;

    void SetParts(std::string name, Engine::Button* button) {
        _name = std::move(name);
        _button = button;
    }
    static const Engine::FieldList<BaseButton>& Fields();

private:
    std::string _name;
    Engine::Button* _button = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
