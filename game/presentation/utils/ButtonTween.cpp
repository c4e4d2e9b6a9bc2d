/*
 * Scales a UI object up while it is pressed and back on release. Awake stores the rest scale, and
 * both pointer handlers pass it to the shared PlayPressTween, which other components can call with
 * their own scale and clock.
 */
#include "game/presentation/utils/ButtonTween.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Utils::Extensions {

const Engine::FieldList<ButtonTween>& ButtonTween::Fields() {
    static const Engine::FieldList<ButtonTween> fields = Engine::FieldList<ButtonTween>("Extensions.ButtonTween");
    return fields;
}

void ButtonTween::Awake() { _localScaleBackup = GetTransform()->LocalScale(); }

void PlayPressTween(Engine::Component& owner, const glm::vec3& restScale, bool pressed, bool unscaledTime) {
    constexpr float kPressedScale = 1.2f;
    constexpr float kDownSeconds = 0.1f;
    constexpr float kUpSeconds = 0.15f;
    // Stops a press still in progress, so a quick release starts from the scale reached so far.
    // Targets derive from the rest scale, not the current one: repeated presses of an object at 1
    // aim for 1.2, never 1.44.
    Engine::Tweens::Kill(owner.GetTransform());
    Engine::Tweens::Scale(owner.GetTransform(), pressed ? restScale * kPressedScale : restScale,
                          pressed ? kDownSeconds : kUpSeconds)
        .SetEase(pressed ? Engine::Ease::InQuad : Engine::Ease::OutQuad)
        .SetUpdate(unscaledTime)
        .SetLink(owner.GetGameObject());
}

void ButtonTween::OnPointerDown(Engine::PointerEventData&) { PlayPressTween(*this, _localScaleBackup, true, false); }

void ButtonTween::OnPointerUp(Engine::PointerEventData&) { PlayPressTween(*this, _localScaleBackup, false, false); }

} // namespace Tarnvale::Utils::Extensions
