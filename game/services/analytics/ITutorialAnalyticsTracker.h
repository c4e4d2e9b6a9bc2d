#pragma once

#include <string>

namespace Tarnvale::Services::Analytics {

/// What the game's events read of the guided progression's analytics tracker.
class ITutorialAnalyticsTracker {
public:
    virtual ~ITutorialAnalyticsTracker() = default;
    /// The label of the last mission: "LVL {0}: {1}" with the active level index + 1 and the
    /// English text of the saved step's information (empty when there is none).
    virtual std::string LastMission() const = 0;
};

} // namespace Tarnvale::Services::Analytics
