#pragma once

#include <string>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Services::Consent {

/// The bridge to the publisher's consent manager and identity service. Main thread.
class IOskeleService {
public:
    virtual ~IOskeleService() = default;
    /// Runs the consent flow once; ends when the user answered, when the flow failed, or after the
    /// consent time-out (then with consent not given and the question closed). Cancelling `ct` ends the wait with
    /// OperationCanceledException; the flow itself goes on.
    virtual Engine::Task<> UserConsentManagerStartFlow(Engine::CancellationToken ct) = 0;
    /// (true, id) with the id cached in the preferences, or fetched once and cached; (false, "")
    /// when the request fails or throws. Never throws.
    virtual Engine::Task<std::pair<bool, std::string>> GetUserId() = 0;
    /// True when the consent manager wants a privacy-settings button.
    virtual bool IsShouldShowPrivacyPolicySettings() = 0;
    virtual void ShowCmpFromSettings() = 0;
    /// Opens the consent screen from the settings without waiting for it to close.
    virtual void ShowGDPRFromSettings() = 0;
};

} // namespace Tarnvale::Services::Consent
