/*
 * Plays a press effect from pointer events. Start saves the resting scale and looks up the button
 * on the same object; until then CanReact is false and both handlers do nothing. Both pass the
 * saved scale, not the current one, so quick repeated presses do not build on a half-finished
 * size.
 */
#include "game/presentation/widgets/ButtonTween.h"

#include "game/presentation/utils/ButtonTween.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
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
    if (CanReact())
        Utils::Extensions::PlayPressTween(*this, _localScaleBackup, true, true);
}

void ButtonTween::OnPointerUp(Engine::PointerEventData&) {
    if (CanReact())
        Utils::Extensions::PlayPressTween(*this, _localScaleBackup, false, true);
}

} // namespace Tarnvale::Marrowick::Ui
