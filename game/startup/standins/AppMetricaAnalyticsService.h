#pragma once

#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/startup/standins/IAnalyticsService.h"

namespace Tarnvale::Standins {

/// One event as it reached the sink.
struct AnalyticsEvent {
    std::string Name;
    AnalyticsParameters Parameters;
};

/// Least form of the analytics sink: keeps every event in order and writes it to the log
/// ("Analytics event load_level {name=0}").
class AppMetricaAnalyticsService : public IAnalyticsService {
public:
    using Interfaces = Engine::Interfaces<IAnalyticsService>;

    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override;
    const std::vector<AnalyticsEvent>& Events() const { return _events; }

private:
    std::vector<AnalyticsEvent> _events;
};

} // namespace Tarnvale::Standins
