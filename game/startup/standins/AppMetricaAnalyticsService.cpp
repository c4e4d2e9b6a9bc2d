/*
 * Keeps reported events in memory and writes each to the log as one line, with its parameter
 * values turned into text.
 */
#include "game/startup/standins/AppMetricaAnalyticsService.h"

#include <type_traits>

#include "engine/core/Log.h"

namespace Tarnvale::Standins {

namespace {
std::string ValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Strings and bools need their own branches: std::to_string takes no string, and would
            // turn true into "1".
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else
                return std::to_string(v);
        },
        value);
}
} // namespace

void AppMetricaAnalyticsService::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    _events.push_back({name, parameters});
    std::string text;
    for (const auto& [key, value] : parameters)
        text += (text.empty() ? "" : ", ") + key + "=" + ValueText(value);
    // Doubled braces print as single ones, so the text "name=0" comes out as {name=0}, and an
    // event without parameters as {}.
    Engine::Log::Info("Analytics event {} {{{}}}", name, text);
}

} // namespace Tarnvale::Standins
