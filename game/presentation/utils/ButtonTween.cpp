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

void ButtonTween::OnPointerDown(Engine::PointerEventData&) {
    Engine::Tweens::Kill(GetTransform());
    Engine::Tweens::Scale(GetTransform(), _localScaleBackup * kPressedScale, kDownSeconds)
        .SetEase(Engine::Ease::InQuad)
        .SetLink(GetGameObject());
}

void ButtonTween::OnPointerUp(Engine::PointerEventData&) {
    Engine::Tweens::Kill(GetTransform());
    Engine::Tweens::Scale(GetTransform(), _localScaleBackup, kUpSeconds).SetEase(Engine::Ease::OutQuad).SetLink(GetGameObject());
}

} // namespace Tarnvale::Utils::Extensions
