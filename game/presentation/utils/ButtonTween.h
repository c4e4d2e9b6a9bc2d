#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Tarnvale::Utils::Extensions {

/// The press effect of any UI object: grows to 1.2x in 0.1 s (InQuad) on pointer down, back in
/// 0.15 s (OutQuad) on pointer up, on game time, whatever the object's state.
class ButtonTween : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    static constexpr float kPressedScale = 1.2f;
    static constexpr float kDownSeconds = 0.1f;
    static constexpr float kUpSeconds = 0.15f;

    ButtonTween() = default;
    ButtonTween(const ButtonTween& other) : Component(other) {}

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    static const Engine::FieldList<ButtonTween>& Fields();

protected:
    void Awake() override;

private:
    glm::vec3 _localScaleBackup{1.0f};
};

} // namespace Tarnvale::Utils::Extensions
