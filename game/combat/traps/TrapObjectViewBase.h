#pragma once

#include <string>

#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Combat {

/// What a timed trap shows of its attack points; the index is the point's place in the trap's list.
class TrapObjectViewBase : public World::WorldObjectComponentBase {
public:
    /// At the start of point `indexTarget`'s attack window.
    virtual void OnAttack(int indexTarget) = 0;
    /// At the end of point `indexTarget`'s attack window.
    virtual void OnStopAttack(int indexTarget) = 0;
    /// Empty when the view can show `pointsCount` points; otherwise what it lacks, for the log.
    virtual std::string CheckPoints(int /*pointsCount*/) const { return {}; }
};

} // namespace Tarnvale::Gameplay::Combat
