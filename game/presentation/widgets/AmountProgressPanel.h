#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Ui {

class AmountPanel;

/// A fill bar with an amount panel.
class AmountProgressPanel : public Engine::Component {
public:
    AmountProgressPanel() = default;
    AmountProgressPanel(const AmountProgressPanel& other) = default;

    /// Fill = amount / maxAmount (callers pass a positive maximum), then the amount text.
    void SetAmount(int amount, int maxAmount);

    void SetParts(Engine::Image* progressImage, AmountPanel* amountPanel) {
        _progressImage = progressImage;
        _amountPanel = amountPanel;
    }
    static const Engine::FieldList<AmountProgressPanel>& Fields();

private:
    Engine::Image* _progressImage = nullptr;
    AmountPanel* _amountPanel = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
