/*
 * Forwards events to the SDK, turning the parameters into JSON text before the call. A null
 * message adds no parameters to the copy.
 */
#include "game/services/analytics/AppMetricaAnalyticsService.h"

#include "game/services/analytics/AnalyticsJson.h"
#include "game/services/analytics/DictionaryPool.h"

namespace Tarnvale::Services::Analytics {

AppMetricaAnalyticsService::AppMetricaAnalyticsService(std::shared_ptr<Engine::IMobileAnalyticsSdk> sdk)
    : _sdk(std::move(sdk)) {
    if (!_sdk)
        throw Engine::ArgumentNullException("sdk");
}

void AppMetricaAnalyticsService::ReportEvent(const std::string& key, const AnalyticsMessage* message) {
    // A shallow copy: the caller's map may be reused as soon as this returns.
    PooledAnalyticsMessage copy;
    // Add can't meet a duplicate from the source, whose keys are already unique. A nested message
    // is copied as a pointer, so it must stay alive until Encode returns.
    if (message)
        for (const auto& [name, value] : *message)
            copy->Add(name, value);
    _sdk->ReportEvent(key, AnalyticsJson::Encode(copy.Get()));
}

void AppMetricaAnalyticsService::SendEventsBuffer() { _sdk->SendEventsBuffer(); }

} // namespace Tarnvale::Services::Analytics
