/*
 * Registers the bar after the base popup's fields and forwards Clear to it, which the presenter
 * calls on stopping.
 */
#include "game/presentation/popups/HealthPopupScreenScreen.h"

#include "engine/reflect/FieldList.h"
#include "game/presentation/health/HealthBarView.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<HealthPopupScreenScreen>& HealthPopupScreenScreen::Fields() {
    static const Engine::FieldList<HealthPopupScreenScreen> fields =
        Engine::FieldList<HealthPopupScreenScreen>("HealthPopupScreenScreen")
            .Base(PopupScreenBase::Fields())
            .Field("_healthBarView", &HealthPopupScreenScreen::_healthBarView);
    return fields;
}

void HealthPopupScreenScreen::Clear() {
    // A popup without a bar has nothing to clear, so the call is harmless there.
    if (_healthBarView)
        _healthBarView->Clear();
}

} // namespace Tarnvale::Gameplay::Ui
