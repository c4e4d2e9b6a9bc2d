#pragma once

#include "engine/di/Inject.h"
#include "game/progression/ITutorialCheatInfo.h"

namespace Tarnvale::Standins {

/// Least form of the debug panel's switch of the steps' debug line: off.
class TutorialCheatInfo : public Gameplay::Tutorial::ITutorialCheatInfo {
public:
    using Inject = Engine::Inject<>;
    using Interfaces = Engine::Interfaces<Gameplay::Tutorial::ITutorialCheatInfo>;
    bool IsTutorialInfoEnabled() const override { return false; }
};

} // namespace Tarnvale::Standins
