/*
 * Wraps an optional button as a named component. SetActive changes the flag of this component's
 * own object, while IsActive reads the state in the hierarchy, so IsActive can stay false after
 * SetActive(true) under an inactive parent.
 */
#include "game/presentation/widgets/BaseButton.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<BaseButton>& BaseButton::Fields() {
    static const Engine::FieldList<BaseButton> fields = Engine::FieldList<BaseButton>("BaseButton")
                                                            .Field("_name", &BaseButton::_name)
                                                            .Field("_button", &BaseButton::_button);
    return fields;
}

Engine::Observable<Engine::Unit> BaseButton::OnButtonClickAsObservable() const { return ClickStreams::Of(_button); }

void BaseButton::SetActive(bool active) {
    if (GetGameObject())
        GetGameObject()->SetActive(active);
}

bool BaseButton::IsActive() const {
    // The null test comes first, since IsDestroyed is called through the pointer.
    return _button && !_button->IsDestroyed() && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

} // namespace Tarnvale::Gameplay::Ui
