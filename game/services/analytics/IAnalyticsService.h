#pragma once

#include <string>

#include "game/services/analytics/AnalyticsMessage.h"

namespace Tarnvale::Services::Analytics {

/// The one sink of every analytics event of the game. Main thread.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    /// Reports the event `key` with `message` (null: no parameters). When it returns the event was
    /// handed to the SDK and nothing keeps a reference to `message`.
    virtual void ReportEvent(const std::string& key, const AnalyticsMessage* message = nullptr) = 0;
    /// ReportEvent with the parameters of `message`.
    void ReportEvent(const std::string& key, const AnalyticsMessage& message) { ReportEvent(key, &message); }
    /// Asks the SDK to send its queued events now.
    virtual void SendEventsBuffer() = 0;
};

} // namespace Tarnvale::Services::Analytics
