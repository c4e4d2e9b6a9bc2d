#pragma once

#include <string>

namespace Tarnvale::Project::Cheats {

/// The live-ops side the debug panel drives: makes a pack active unless it was already obtained
/// or is already active.
class ILiveopsPacks {
public:
    virtual ~ILiveopsPacks() = default;
    virtual void ActivatePack(const std::string& packId) = 0;
};

} // namespace Tarnvale::Project::Cheats
