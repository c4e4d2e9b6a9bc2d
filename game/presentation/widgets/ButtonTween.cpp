#include "game/presentation/widgets/ButtonTween.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace Tarnvale::Marrowick::Ui {

const Engine::FieldList<ButtonTween>& ButtonTween::Fields() {
    static const Engine::FieldList<ButtonTween> fields = Engine::FieldList<ButtonTween>("ButtonTween");
    return fields;
}

void ButtonTween::Start() {
    _localScaleBackup = GetTransform()->LocalScale();
    _button = GetGameObject()->GetComponent<Engine::Button>();
}

bool ButtonTween::CanReact() const { return _button && _button->IsInteractable(); }

void ButtonTween::OnPointerDown(Engine::PointerEventData&) {
    if (!CanReact())
        return;
    Engine::Tweens::Kill(GetTransform());
    Engine::Tweens::Scale(GetTransform(), _localScaleBackup * kPressedScale, kDownSeconds)
        .SetEase(Engine::Ease::InQuad)
        .SetUpdate(true)
        .SetLink(GetGameObject());
}

void ButtonTween::OnPointerUp(Engine::PointerEventData&) {
    if (!CanReact())
        return;
    Engine::Tweens::Kill(GetTransform());
    Engine::Tweens::Scale(GetTransform(), _localScaleBackup, kUpSeconds)
        .SetEase(Engine::Ease::OutQuad)
        .SetUpdate(true)
        .SetLink(GetGameObject());
}

} // namespace Tarnvale::Marrowick::Ui
