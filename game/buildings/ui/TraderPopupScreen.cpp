/*
 * Fills the trader popup, which has an in-progress look and a done look. The setters may be called
 * every frame: ShowLook remembers the look and SetInProgress the last written time, so repeated
 * calls change nothing. Init, called by the presenter on a run, forgets both, so that the first
 * call after it writes everything.
 */
#include "game/buildings/ui/TraderPopupScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<TraderPopupScreen>& TraderPopupScreen::Fields() {
    using S = TraderPopupScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TraderPopupScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_inProgressState", &S::_inProgressState)
                                                   .Field("_doneState", &S::_doneState)
                                                   .Field("_image", &S::_image)
                                                   .Field("_inProgressIcon", &S::_inProgressIcon)
                                                   .Field("_doneIcon", &S::_doneIcon)
                                                   .Field("_timeProgressPanel", &S::_timeProgressPanel)
                                                   .Field("_titleField", &S::_titleField);
    return fields;
}

void TraderPopupScreen::Init() {
    _titleField.SetLocalizedText();
    // Clearing the flag makes the next ShowLook apply its look even if it equals the last one. The
    // -1 values cannot match a real time, since SetInProgress never counts below 0.
    _lookSet = false;
    _shownSeconds = -1;
    _shownDuration = -1.0f;
    if (_root)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_root);
}

void TraderPopupScreen::ShowLook(bool done) {
    // _doneShown starts as false, so without _lookSet the first in-progress call would be taken
    // for a repeat and the authored objects left as they are.
    if (_lookSet && _doneShown == done)
        return;
    _lookSet = true;
    _doneShown = done;
    for (auto* object : _inProgressState)
        if (object)
            object->SetActive(!done);
    for (auto* object : _doneState)
        if (object)
            object->SetActive(done);
    if (_image)
        _image->SetSpriteName(done ? _doneIcon : _inProgressIcon);
}

void TraderPopupScreen::SetInProgress(float timeLeft, float duration) {
    ShowLook(false);
    // Rounded up, so 4.2 and 4.9 both count as 5 and 0 is reached only when no time is left;
    // negative times count as 0.
    const auto seconds = static_cast<long long>(std::ceil(std::max(timeLeft, 0.0f)));
    if (seconds == _shownSeconds && duration == _shownDuration)
        return;
    _shownSeconds = seconds;
    _shownDuration = duration;
    if (_timeProgressPanel)
        _timeProgressPanel->SetTime(timeLeft, duration, false, 0);
}

void TraderPopupScreen::SetDone() {
    ShowLook(true);
    // Forgets the written time, so a next trade that starts at the same second and duration is
    // still written.
    _shownSeconds = -1;
}

void TraderPopupScreenPresenter::OnRun(Engine::CancellationToken) {
    Screen()->Init();
}

} // namespace Tarnvale::Gameplay::Buildings
