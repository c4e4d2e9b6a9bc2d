#pragma once

namespace Engine {

/// The privacy switch of the ad-mediation SDK: whether the user consented to personalised ads.
/// Main thread.
class IAdMediationPrivacySdk {
public:
    virtual ~IAdMediationPrivacySdk() = default;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    /// The last value set; false until one is.
    virtual bool HasUserConsent() const = 0;
};

} // namespace Engine
