#pragma once

#include <functional>

namespace Tarnvale::World {
class WorldObjectFlow;
}

namespace Tarnvale::Project::Cheats {

/// A debug-panel request that moves the guided chain: back one step, to an index, or (neither)
/// past the running step.
struct TutorialCheatData {
    /// Go back one step.
    bool Previouse = false;
    /// Go to OverrideIndex.
    bool OverideStep = false;
    int OverrideIndex = 0;
    /// A skipped step hands it the world object it was about; may be empty.
    std::function<void(World::WorldObjectFlow*)> NextTutorial;
    std::function<void(World::WorldObjectFlow*)> TargetFlow;
};

} // namespace Tarnvale::Project::Cheats
