/*
 * Shows one amount in two optional ways, as an image fill and as text; either part may be unset
 * without affecting the other.
 */
#include "game/presentation/widgets/AmountProgressPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Image.h"
#include "game/presentation/widgets/AmountPanel.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<AmountProgressPanel>& AmountProgressPanel::Fields() {
    static const Engine::FieldList<AmountProgressPanel> fields =
        Engine::FieldList<AmountProgressPanel>("AmountProgressPanel")
            .Field("_progressImage", &AmountProgressPanel::_progressImage)
            .Field("_amountPanel", &AmountProgressPanel::_amountPanel);
    return fields;
}

void AmountProgressPanel::SetAmount(int amount, int maxAmount) {
    // The casts avoid integer division: 3 of 12 fills 0.25, not 0. A maximum of 0 or less gives an
    // empty fill.
    if (_progressImage)
        _progressImage->SetFillAmount(maxAmount > 0 ? static_cast<float>(amount) / static_cast<float>(maxAmount) : 0.0f);
    if (_amountPanel)
        _amountPanel->SetAmount(amount, maxAmount);
}

} // namespace Tarnvale::Gameplay::Ui
