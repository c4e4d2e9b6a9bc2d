#pragma once

namespace Tarnvale::Project::Cheats {

/// The cutscenes' side of a cheat point: a running start cutscene ends at once; nothing otherwise.
class ICheatCutscenes {
public:
    virtual ~ICheatCutscenes() = default;
    virtual void CheatCancel() = 0;
};

} // namespace Tarnvale::Project::Cheats
