#pragma once

#include <string>

#include "game/progression/TutorialTrigger.h"

namespace Tarnvale::Utils::Tutorial {

/// The payload of a step's start and end events.
struct TutorialStepInfo {
    /// The step's task text in English.
    std::string MissionName;
    /// The saved step count when the step reports.
    int MissionStep = 0;
    TutorialTrigger Trigger = TutorialTrigger::None;
    std::string LiveopsPackId;

    bool operator==(const TutorialStepInfo&) const = default;
};

} // namespace Tarnvale::Utils::Tutorial
