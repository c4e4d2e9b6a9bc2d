#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/IMobileAnalyticsSdk.h"

namespace Engine {

class SdkCallLog;

/// The mobile-analytics SDK on the desktop: records every call in its call log
/// ("mobile_analytics.jsonl"), the event's JSON text as a JSON object. The API key is never
/// recorded, only whether one was given. Activation happens once; an activation without an API key
/// is refused with an error line. Events reported before activation are recorded with
/// "activated": false (the phone SDK would hold them until it starts).
class MobileAnalyticsStandIn final : public IMobileAnalyticsSdk {
public:
    static constexpr const char* LogName = "mobile_analytics";

    explicit MobileAnalyticsStandIn(std::shared_ptr<SdkCallLog> log);

    void Activate(const MobileAnalyticsConfig& config) override;
    void ReportEvent(const std::string& name, const std::string& json) override;
    void SendEventsBuffer() override;

    bool IsActivated() const { return _config.has_value(); }
    /// The configuration of the activation, if any (tests).
    const std::optional<MobileAnalyticsConfig>& Config() const { return _config; }
    /// Every event reported so far as (name, JSON text) (tests).
    const std::vector<std::pair<std::string, std::string>>& Events() const { return _events; }
    /// Events queued since the last send.
    int QueuedEventCount() const { return _queued; }

private:
    std::shared_ptr<SdkCallLog> _log;
    std::optional<MobileAnalyticsConfig> _config;
    std::vector<std::pair<std::string, std::string>> _events;
    int _queued = 0;
};

} // namespace Engine
