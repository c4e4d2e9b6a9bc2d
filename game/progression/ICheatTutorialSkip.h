#pragma once

#include "game/progression/TutorialCheatData.h"

namespace Tarnvale::Project::Cheats {

/// The debug hooks of every step: reach its goal at once, or take it back.
class ICheatTutorialSkip {
public:
    virtual ~ICheatTutorialSkip() = default;
    virtual void CheatSkip(const TutorialCheatData& cheatData) = 0;
    virtual void CheatUndo(const TutorialCheatData& cheatData) = 0;
};

} // namespace Tarnvale::Project::Cheats
