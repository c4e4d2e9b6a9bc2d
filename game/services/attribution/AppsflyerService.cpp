/*
 * Wraps the attribution SDK so that a failure there ends in the log and not in the caller. Init
 * hands over the keys, the debug flag and the user id, then starts the SDK; SendAdRevenue turns
 * one advert record into an SDK record plus a small parameter map. The two share only the injected
 * objects, and neither checks whether the other has run.
 */
#include "game/services/attribution/AppsflyerService.h"

#include <cctype>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Tarnvale::Services::Attribution {

namespace {
// True for an empty text too, so "" and "  " both leave out the country.
bool IsBlank(const std::string& text) {
    // The cast is needed because std::isspace is undefined for negative char values.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}
} // namespace

AppsflyerService::AppsflyerService(std::shared_ptr<Engine::IAttributionSdk> sdk,
                                   std::shared_ptr<Engine::Application> application,
                                   std::shared_ptr<IDeviceRegion> region, AttributionKeys keys)
    : _sdk(std::move(sdk)), _application(std::move(application)), _region(std::move(region)), _keys(std::move(keys)) {
    if (!_sdk || !_application || !_region)
        throw Engine::ArgumentNullException("AppsflyerService needs the SDK, the application and the region");
}

void AppsflyerService::Init(const std::string& userId) {
    // One try covers the sequence: a throw at any step skips the later ones, Start included.
    try {
        _sdk->Initialize(_keys.DevKey, _keys.AppleId);
        _sdk->SetIsDebug(_application->IsDebugBuild());
        _sdk->SetCustomerUserId(userId);
        _sdk->Start();
    } catch (const std::exception& e) {
        Engine::Log::Error("[Attribution] Start failed: {}", e.what());
    }
}

void AppsflyerService::SendAdRevenue(const AdReveneInfo& info) {
    std::map<std::string, std::string> parameters = {{"ad_unit", info.AdUnitId}, {"ad_type", info.AdType}};
    try {
        std::string country = _region->TwoLetterIsoRegionName();
        if (!IsBlank(country))
            parameters["country"] = country;
    } catch (const std::exception& e) {
        Engine::Log::Warning("[Attribution] No region: {}", e.what());
    }
    Engine::AttributionAdRevenue revenue{info.NetworkName, MediationNetwork, info.Currency, info.Revenue};
    try {
        _sdk->LogAdRevenue(revenue, parameters);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Attribution] Ad revenue not logged: {}", e.what());
    }
}

} // namespace Tarnvale::Services::Attribution
