/*
 * Writes an amount and its maximum into a label through a format, and toggles the panel's object.
 */
#include "game/presentation/widgets/AmountPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Text.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<AmountPanel>& AmountPanel::Fields() {
    static const Engine::FieldList<AmountPanel> fields =
        Engine::FieldList<AmountPanel>("AmountPanel").Field("_label", &AmountPanel::_label);
    return fields;
}

void AmountPanel::SetAmount(int amount, int maxAmount) {
    if (!_label)
        return;
    // The format comes from `_labelFormat` because SetText overwrites the label's own text. With
    // "{0}/{1}", 3 and 12 give "3/12".
    _label->SetText(Engine::TextFormat::Format(_labelFormat.Capture(*_label), amount, maxAmount));
}

void AmountPanel::SetActive(bool active) { GetGameObject()->SetActive(active); }

} // namespace Tarnvale::Gameplay::Ui
