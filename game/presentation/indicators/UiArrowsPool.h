#pragma once

#include "game/presentation/indicators/ArrowsPoolBase.h"

namespace Tarnvale::Gameplay::Indicators {

/// Arrows on the screen canvas; a show starts nothing of its own.
class UiArrowsPool final : public ArrowsPoolBase {
public:
    using ArrowsPoolBase::ArrowsPoolBase;
};

} // namespace Tarnvale::Gameplay::Indicators
