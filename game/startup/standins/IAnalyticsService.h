#pragma once

#include <map>
#include <string>
#include <variant>

namespace Tarnvale::Standins {

/// One named value of an analytics event.
using AnalyticsValue = std::variant<int, long long, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

/// The analytics the whole game reports to.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    /// Reports one event with its named values (none: an empty map).
    virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters = {}) = 0;
};

} // namespace Tarnvale::Standins
