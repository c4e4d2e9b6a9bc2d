#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/Application.h"
#include "engine/sdk/IAttributionSdk.h"
#include "game/services/attribution/AdReveneInfo.h"
#include "game/services/attribution/IDeviceRegion.h"

namespace Tarnvale::Services::Attribution {

/// The attribution bridge: starts the SDK with the user id and reports each paid advert's revenue.
class IAppsflyerService {
public:
    virtual ~IAppsflyerService() = default;
    virtual void Init(const std::string& userId) = 0;
    virtual void SendAdRevenue(const AdReveneInfo& adReveneInfo) = 0;
};

/// The attribution keys of a build: the developer key (22 letters and digits) and the store id
/// ("id" and ten digits), from the "AttributionDevKey" and "AttributionAppStoreId" settings.
struct AttributionKeys {
    static constexpr const char* DevKeySetting = "AttributionDevKey";
    static constexpr const char* AppStoreIdSetting = "AttributionAppStoreId";
    std::string DevKey;
    std::string AppleId;
};

/// IAppsflyerService over the attribution SDK. Revenue goes with "ad_unit", "ad_type" and, when the
/// device has a region, "country"; a failing region look-up only drops "country". Never throws to
/// its callers.
class AppsflyerService final : public IAppsflyerService {
public:
    using Inject = Engine::Inject<Engine::IAttributionSdk, Engine::Application, IDeviceRegion>;
    using Interfaces = Engine::Interfaces<IAppsflyerService>;
    /// The SDK's name of the ad-mediation platform the game uses.
    static constexpr const char* MediationNetwork = "ad_mediation";

    AppsflyerService(std::shared_ptr<Engine::IAttributionSdk> sdk, std::shared_ptr<Engine::Application> application,
                     std::shared_ptr<IDeviceRegion> region, AttributionKeys keys);

    void Init(const std::string& userId) override;
    void SendAdRevenue(const AdReveneInfo& adReveneInfo) override;

private:
    std::shared_ptr<Engine::IAttributionSdk> _sdk;
    std::shared_ptr<Engine::Application> _application;
    std::shared_ptr<IDeviceRegion> _region;
    AttributionKeys _keys;
};

} // namespace Tarnvale::Services::Attribution
