/*
 * Lists the screen's stored fields, those of the base screen first and then the reference to its
 * health bar view, so that the view can be set from authored content.
 */
#include "game/presentation/health/HealthBarScreen.h"

#include "engine/reflect/FieldList.h"
#include "game/presentation/health/HealthBarView.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<HealthBarScreen>& HealthBarScreen::Fields() {
    static const Engine::FieldList<HealthBarScreen> fields = Engine::FieldList<HealthBarScreen>("HealthBarScreen")
                                                                 .Base(ScreenBase::Fields())
                                                                 .Field("_view", &HealthBarScreen::_view);
    return fields;
}

} // namespace Tarnvale::Gameplay::Ui
