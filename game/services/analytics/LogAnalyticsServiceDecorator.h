#pragma once

#include <memory>
#include <string>

#include "game/services/analytics/IAnalyticsService.h"

namespace Tarnvale::Services::Analytics {

/// Writes each event in a readable form to the type-tagged self-log, then forwards it unchanged.
/// No scope binds it; the self-log shows nothing.
class LogAnalyticsServiceDecorator final : public IAnalyticsService {
public:
    explicit LogAnalyticsServiceDecorator(std::shared_ptr<IAnalyticsService> analyticsService);

    void ReportEvent(const std::string& key, const AnalyticsMessage* message = nullptr) override;
    void SendEventsBuffer() override;

    /// "{k : v, k2 : {n : 1}}"; texts as themselves, null as "null"; no message: "".
    static std::string Readable(const AnalyticsMessage* message);

private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

} // namespace Tarnvale::Services::Analytics
