#pragma once

namespace Tarnvale::Standins {

/// An analytics tracker of the application's state, run once per run by AnalyticsStartup.
class IAppStateTracker {
public:
    virtual ~IAppStateTracker() = default;
    virtual void Run() = 0;
};

} // namespace Tarnvale::Standins
