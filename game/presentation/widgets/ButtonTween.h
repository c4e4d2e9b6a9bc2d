#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine {
class Button;
}

namespace Tarnvale::Marrowick::Ui {

/// The press effect of a button: grows to 1.2x on pointer down, back on pointer up, on
/// unscaled time (it plays while the game is paused), only while the button is interactable.
class ButtonTween : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    ButtonTween() = default;
    ButtonTween(const ButtonTween& other) : Component(other) {}

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    static const Engine::FieldList<ButtonTween>& Fields();

protected:
    void Start() override;

private:
    bool CanReact() const;

    glm::vec3 _localScaleBackup{1.0f};
    Engine::Button* _button = nullptr;
};

} // namespace Tarnvale::Marrowick::Ui
