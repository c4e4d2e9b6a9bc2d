#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/services/analytics/CommonPayloadProvidersStorage.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace Tarnvale::Services::Analytics {

/// The IAnalyticsService the game uses: adds the common payload of every registered provider, as
/// the nested map "common_payload", to each event and hands it to the wrapped sink. The payload is
/// built afresh for every event. A message that already holds "common_payload", or two providers
/// adding one key, fail with ArgumentException and the event is not sent.
class CommonPayloadAnalyticsServiceDecorator final : public IAnalyticsService {
public:
    using Inject = Engine::Inject<CommonPayloadProvidersStorage>;
    using Interfaces = Engine::Interfaces<IAnalyticsService>;

    CommonPayloadAnalyticsServiceDecorator(std::shared_ptr<CommonPayloadProvidersStorage> storage,
                                           std::shared_ptr<IAnalyticsService> analyticsService);

    void ReportEvent(const std::string& key, const AnalyticsMessage* message = nullptr) override;
    void SendEventsBuffer() override;

private:
    std::shared_ptr<CommonPayloadProvidersStorage> _commonPayloadProvidersStorage;
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

} // namespace Tarnvale::Services::Analytics
