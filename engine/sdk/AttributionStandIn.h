#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/IAttributionSdk.h"

namespace Engine {

class SdkCallLog;

/// The attribution SDK on the desktop: records its calls in "attribution.jsonl". The developer key
/// and the store id are never recorded, only whether they were given. Start without an
/// initialisation is refused with an error line; a second Start is ignored. Revenue logged before
/// Start is recorded with "started": false.
class AttributionStandIn final : public IAttributionSdk {
public:
    static constexpr const char* LogName = "attribution";

    struct RevenueCall {
        AttributionAdRevenue Revenue;
        std::map<std::string, std::string> Parameters;
    };

    explicit AttributionStandIn(std::shared_ptr<SdkCallLog> log);

    void Initialize(const std::string& devKey, const std::string& appId) override;
    void SetIsDebug(bool isDebug) override;
    void SetCustomerUserId(const std::string& customerUserId) override;
    void Start() override;
    void LogAdRevenue(const AttributionAdRevenue& revenue, const std::map<std::string, std::string>& parameters) override;

    bool IsInitialized() const { return _initialized; }
    bool IsStarted() const { return _started; }
    bool IsDebug() const { return _isDebug; }
    const std::string& CustomerUserId() const { return _customerUserId; }
    const std::vector<RevenueCall>& Revenues() const { return _revenues; }

private:
    std::shared_ptr<SdkCallLog> _log;
    bool _initialized = false;
    bool _started = false;
    bool _isDebug = false;
    std::string _customerUserId;
    std::vector<RevenueCall> _revenues;
};

} // namespace Engine
