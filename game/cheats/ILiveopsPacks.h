#pragma once

#include <string>

namespace Tarnvale::Project::Cheats {

/// The live-ops side the debug panel drives: makes a pack active unless it was already obtained
/// or is already active; true when this call activated it.
class ILiveopsPacks {
public:
    virtual ~ILiveopsPacks() = default;
    virtual bool ActivatePack(const std::string& packId) = 0;
};

} // namespace Tarnvale::Project::Cheats
