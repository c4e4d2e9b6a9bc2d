#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/sdk/IMobileAnalyticsSdk.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace Tarnvale::Services::Analytics {

/// The analytics sink: each event goes to the mobile-analytics SDK as its name and one JSON object
/// text of its parameters ("common_payload" nested inside).
class AppMetricaAnalyticsService final : public IAnalyticsService {
public:
    using Inject = Engine::Inject<Engine::IMobileAnalyticsSdk>;

    explicit AppMetricaAnalyticsService(std::shared_ptr<Engine::IMobileAnalyticsSdk> sdk);

    void ReportEvent(const std::string& key, const AnalyticsMessage* message = nullptr) override;
    void SendEventsBuffer() override;

private:
    std::shared_ptr<Engine::IMobileAnalyticsSdk> _sdk;
};

} // namespace Tarnvale::Services::Analytics
