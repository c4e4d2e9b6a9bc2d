/*
 * Gives a scene component's button clicks out as a stream and switches the component's whole
 * object on or off. Fields() ties the authored names "_name" and "_button" to their members, and
 * its static list is built once, on the first call.
 */
#include "game/progression/screen/TutorialScreenFocusButton.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialScreenFocusButton>& TutorialScreenFocusButton::Fields() {
    using S = TutorialScreenFocusButton;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("TutorialScreenFocusButton").Field("_name", &S::_name).Field("_button", &S::_button);
    return fields;
}

Engine::Observable<Engine::Unit> TutorialScreenFocusButton::OnButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_button);
}

void TutorialScreenFocusButton::SetActive(bool active) {
    GetGameObject()->SetActive(active);
}

} // namespace Tarnvale::Gameplay::Tutorial
