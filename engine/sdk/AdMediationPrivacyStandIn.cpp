/*
 * Keeps the consent flag in memory, counts each set even when the value repeats, and records it in
 * the call log, without which it cannot be built.
 */
#include "engine/sdk/AdMediationPrivacyStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

AdMediationPrivacyStandIn::AdMediationPrivacyStandIn(std::shared_ptr<SdkCallLog> log) : _log(std::move(log)) {
    if (!_log)
        throw ArgumentNullException("log");
}

void AdMediationPrivacyStandIn::SetHasUserConsent(bool hasUserConsent) {
    _hasUserConsent = hasUserConsent;
    ++_setCount;
    _log->Record("SetHasUserConsent", {{"has_user_consent", hasUserConsent}});
}

} // namespace Engine
