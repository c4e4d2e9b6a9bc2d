/*
 * Keeps the activation, the reported events and a queue counter, and writes a log line for each
 * call, refused activations included. Activation gates nothing here: events before it are stored
 * and counted like later ones, only marked in the log.
 */
#include "engine/sdk/MobileAnalyticsStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

MobileAnalyticsStandIn::MobileAnalyticsStandIn(std::shared_ptr<SdkCallLog> log) : _log(std::move(log)) {
    if (!_log)
        throw ArgumentNullException("log");
}

void MobileAnalyticsStandIn::Activate(const MobileAnalyticsConfig& config) {
    nlohmann::json args = {{"api_key_set", !config.ApiKey.empty()},
                           {"user_profile_id", config.UserProfileId},
                           {"session_timeout", config.SessionTimeoutSeconds},
                           {"first_activation_as_update", config.FirstActivationAsUpdate},
                           {"logs", config.LogsEnabled}};
    // Tested before the key, so a repeat without a key is recorded as already activated. A refused
    // first call leaves _config empty, so a later call with a key still activates.
    if (_config) {
        args["ignored"] = "already activated";
        _log->Record("Activate", args);
        Log::Warning("[MobileAnalytics] Activate called again; ignored");
        return;
    }
    if (config.ApiKey.empty()) {
        args["ignored"] = "no api key";
        _log->Record("Activate", args);
        Log::Error("[MobileAnalytics] Activate without an API key; the SDK stays inactive");
        return;
    }
    _config = config;
    _log->Record("Activate", args);
}

void MobileAnalyticsStandIn::ReportEvent(const std::string& name, const std::string& json) {
    nlohmann::json args = {{"name", name}};
    // The developer reads the parameters as JSON; a text that is no JSON is kept as it came.
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    // The text {"level":3} is recorded as an object, level=3 as the string "level=3"; neither
    // throws.
    args["parameters"] = parsed.is_discarded() ? nlohmann::json(json) : std::move(parsed);
    if (!_config)
        args["activated"] = false;
    _log->Record("ReportEvent", args);
    _events.emplace_back(name, json);
    ++_queued;
}

void MobileAnalyticsStandIn::SendEventsBuffer() {
    _log->Record("SendEventsBuffer", {{"events", _queued}});
    // Resets the count only; Events() keeps its full list. Two reports followed by two sends
    // record 2, then 0.
    _queued = 0;
}

} // namespace Engine
