#pragma once

#include <map>
#include <string>

namespace Engine {

/// One advert's revenue as the attribution SDK takes it.
struct AttributionAdRevenue {
    std::string MonetizationNetwork;
    /// The SDK's name of the ad-mediation platform in use.
    std::string MediationNetwork;
    std::string CurrencyIso4217Code;
    double Revenue = 0;
};

/// The attribution SDK: initialised with the developer key and the store id, started once, then
/// told the revenue of every paid advert. Main thread.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Initialize(const std::string& devKey, const std::string& appId) = 0;
    virtual void SetIsDebug(bool isDebug) = 0;
    virtual void SetCustomerUserId(const std::string& customerUserId) = 0;
    /// Starts measuring; later calls are ignored.
    virtual void Start() = 0;
    virtual void LogAdRevenue(const AttributionAdRevenue& revenue, const std::map<std::string, std::string>& parameters) = 0;
};

} // namespace Engine
