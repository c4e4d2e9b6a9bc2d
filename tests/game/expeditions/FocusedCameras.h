#pragma once

#include "tests/support/FakeCameras.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {

/// Focused at once; keeps every request with its target and whether it was finished.
class FocusedCameras : public Tarnvale::Testing::FakeCameras {
public:
    FocusedCameras() { focusAtOnce = true; }
};

} // namespace Tarnvale::Gameplay::Expeditions::Testing
