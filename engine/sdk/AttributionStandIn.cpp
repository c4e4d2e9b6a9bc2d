/*
 * Keeps an in-memory picture of the attribution SDK's state and writes each call to the shared
 * call log. Initialize has to succeed before Start takes effect, while the other calls are
 * accepted at any time. The flags and the revenue list are what the header's getters expose.
 */
#include "engine/sdk/AttributionStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

AttributionStandIn::AttributionStandIn(std::shared_ptr<SdkCallLog> log) : _log(std::move(log)) {
    if (!_log)
        throw ArgumentNullException("log");
}

void AttributionStandIn::Initialize(const std::string& devKey, const std::string& appId) {
    // Recorded before the check, so a refused call shows up in the log too.
    _log->Record("Initialize", {{"dev_key_set", !devKey.empty()}, {"app_id_set", !appId.empty()}});
    // A refusal leaves _initialized as it was, so an earlier successful call still counts. An
    // empty appId alone does not refuse.
    if (devKey.empty()) {
        Log::Error("[Attribution] Initialize without a developer key");
        return;
    }
    _initialized = true;
}

void AttributionStandIn::SetIsDebug(bool isDebug) {
    _isDebug = isDebug;
    _log->Record("SetIsDebug", {{"is_debug", isDebug}});
}

void AttributionStandIn::SetCustomerUserId(const std::string& customerUserId) {
    _customerUserId = customerUserId;
    _log->Record("SetCustomerUserId", {{"customer_user_id", customerUserId}});
}

void AttributionStandIn::Start() {
    // Tested before _started, so the two reasons for ignoring a call stay distinct in the log.
    if (!_initialized) {
        _log->Record("Start", {{"ignored", "not initialized"}});
        Log::Error("[Attribution] Start before a successful Initialize; ignored");
        return;
    }
    if (_started) {
        _log->Record("Start", {{"ignored", "already started"}});
        return;
    }
    _started = true;
    _log->Record("Start", nullptr);
}

void AttributionStandIn::LogAdRevenue(const AttributionAdRevenue& revenue,
                                      const std::map<std::string, std::string>& parameters) {
    nlohmann::json args = {{"monetization_network", revenue.MonetizationNetwork},
                           {"mediation_network", revenue.MediationNetwork},
                           {"currency", revenue.CurrencyIso4217Code},
                           {"revenue", revenue.Revenue},
                           {"parameters", parameters}};
    if (!_started)
        args["started"] = false;
    _log->Record("LogAdRevenue", args);
    // Kept whether or not Start has run; only the log entry tells the two cases apart.
    _revenues.push_back({revenue, parameters});
}

} // namespace Engine
