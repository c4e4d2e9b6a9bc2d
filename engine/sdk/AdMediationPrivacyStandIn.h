#pragma once

#include <memory>

#include "engine/sdk/IAdMediationPrivacySdk.h"

namespace Engine {

class SdkCallLog;

/// The ad-mediation privacy switch on the desktop: keeps the flag and records each change in
/// "ad_mediation.jsonl".
class AdMediationPrivacyStandIn final : public IAdMediationPrivacySdk {
public:
    static constexpr const char* LogName = "ad_mediation";

    explicit AdMediationPrivacyStandIn(std::shared_ptr<SdkCallLog> log);

    void SetHasUserConsent(bool hasUserConsent) override;
    bool HasUserConsent() const override { return _hasUserConsent; }
    /// How often the flag was set (tests).
    int SetCount() const { return _setCount; }

private:
    std::shared_ptr<SdkCallLog> _log;
    bool _hasUserConsent = false;
    int _setCount = 0;
};

} // namespace Engine
