#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Text;
}

namespace Tarnvale::Gameplay::Ui {

/// An amount-of-maximum text; the label's authored text is the format ({0} amount, {1} maximum).
class AmountPanel : public Engine::Component {
public:
    AmountPanel() = default;
    AmountPanel(const AmountPanel& other) : Component(other), _label(other._label) {}

    /// Writes the captured format with both numbers as plain integers.
    void SetAmount(int amount, int maxAmount);
    /// Shows or hides the panel's object.
    void SetActive(bool active);

    void SetLabel(Engine::Text* label) { _label = label; }
    static const Engine::FieldList<AmountPanel>& Fields();

private:
    Engine::Text* _label = nullptr;
    LabelFormat _labelFormat;
};

} // namespace Tarnvale::Gameplay::Ui
