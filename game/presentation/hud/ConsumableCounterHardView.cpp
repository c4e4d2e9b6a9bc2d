/*
 * Adds to the plain counter a button whose clicks come out as an observable stream and whose
 * pointer joins the reflected fields.
 */
#include "game/presentation/hud/ConsumableCounterHardView.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Hud {

const Engine::FieldList<ConsumableCounterHardView>& ConsumableCounterHardView::Fields() {
    // Built on the first call and reused afterwards, with the base counter's fields chained in
    // ahead of the button.
    static const Engine::FieldList<ConsumableCounterHardView> fields =
        Engine::FieldList<ConsumableCounterHardView>("ConsumableCounterHardView")
            .Base(ConsumableCounterView::Fields())
            .Field("_clickButton", &ConsumableCounterHardView::_clickButton);
    return fields;
}

Engine::Observable<Engine::Unit> ConsumableCounterHardView::OnButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_clickButton);
}

} // namespace Tarnvale::Gameplay::Hud
