#pragma once

#include <string>

namespace Engine {

/// How the mobile-analytics SDK is activated.
struct MobileAnalyticsConfig {
    std::string ApiKey;
    std::string UserProfileId;
    int SessionTimeoutSeconds = 300;
    /// True when this activation is to count as an update of an existing installation.
    bool FirstActivationAsUpdate = false;
    bool LogsEnabled = false;
};

/// The mobile-analytics SDK: activated once per run, then events by name with a JSON object text.
/// Main thread.
class IMobileAnalyticsSdk {
public:
    virtual ~IMobileAnalyticsSdk() = default;
    /// Activates the SDK; later calls are ignored.
    virtual void Activate(const MobileAnalyticsConfig& config) = 0;
    /// Queues one event; `json` is a JSON object text.
    virtual void ReportEvent(const std::string& name, const std::string& json) = 0;
    /// Sends the queued events now.
    virtual void SendEventsBuffer() = 0;
};

} // namespace Engine
