/*
 * Wraps another analytics service and enriches events on their way to it. Each report gathers the
 * providers' parameters into one pooled map, copies the caller's message into a second, and links
 * the first into the second by pointer.
 */
#include "game/services/analytics/CommonPayloadAnalyticsServiceDecorator.h"

#include "game/services/analytics/CommonAnalytics.h"
#include "game/services/analytics/DictionaryPool.h"

namespace Tarnvale::Services::Analytics {

CommonPayloadAnalyticsServiceDecorator::CommonPayloadAnalyticsServiceDecorator(
    std::shared_ptr<CommonPayloadProvidersStorage> storage, std::shared_ptr<IAnalyticsService> analyticsService)
    : _commonPayloadProvidersStorage(std::move(storage)), _analyticsService(std::move(analyticsService)) {
    if (!_commonPayloadProvidersStorage || !_analyticsService)
        throw Engine::ArgumentNullException("CommonPayloadAnalyticsServiceDecorator needs a storage and a sink");
}

void CommonPayloadAnalyticsServiceDecorator::ReportEvent(const std::string& key, const AnalyticsMessage* message) {
    PooledAnalyticsMessage payload;
    for (const auto& provider : *_commonPayloadProvidersStorage)
        provider->AddPayload(*payload);
    // Declared after `payload`, so it is destroyed first and its pointer to the payload never
    // outlives the target.
    PooledAnalyticsMessage outgoing;
    if (message)
        for (const auto& [name, value] : *message)
            outgoing->Add(name, value);
    // Added last, so it follows the caller's own parameters in entry order; the caller's map stays
    // unchanged.
    outgoing->Add(CommonAnalytics::Messages::CommonPayload, AnalyticsValue(payload.Get()));
    _analyticsService->ReportEvent(key, outgoing.Get());
}

void CommonPayloadAnalyticsServiceDecorator::SendEventsBuffer() { _analyticsService->SendEventsBuffer(); }

} // namespace Tarnvale::Services::Analytics
