#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/sdk/IAdMediationSdk.h"
#include "engine/sdk/IConsentManagerSdk.h"
#include "engine/sdk/IIdentitySdk.h"
#include "game/services/consent/IOskeleService.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Services::Consent {

/// The consent and identity bridge. The consent flow passes the user's own answer to the
/// ad-mediation SDK's consent flag. A flow that does not finish within `consentTimeoutSeconds`
/// (real time) is abandoned (its question closes unanswered) and counts as consent not given, so
/// start-up goes on. A caller that stops waiting through its token leaves the flow running; its
/// answer still sets the flag. The user id is cached under "oskele_user_id" in the engine's
/// preferences.
class OskelService final : public IOskeleService {
public:
    using Inject = Engine::Inject<Engine::IConsentManagerSdk, Engine::IIdentitySdk, Engine::IAdMediationSdk,
                                  Engine::PlayerPrefs, Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<IOskeleService>;

    static constexpr const char* USER_ID_KEY = "oskele_user_id";
    /// The build setting of the time-out, in seconds ("30").
    static constexpr const char* ConsentTimeoutSetting = "ConsentFlowTimeoutSeconds";
    static constexpr double DefaultConsentTimeoutSeconds = 30;

    OskelService(std::shared_ptr<Engine::IConsentManagerSdk> consentManager, std::shared_ptr<Engine::IIdentitySdk> identity,
                 std::shared_ptr<Engine::IAdMediationSdk> adMediationPrivacy,
                 std::shared_ptr<Engine::PlayerPrefs> prefs, std::shared_ptr<Engine::PlayerLoop> loop,
                 double consentTimeoutSeconds);

    Engine::Task<> UserConsentManagerStartFlow(Engine::CancellationToken ct) override;
    Engine::Task<std::pair<bool, std::string>> GetUserId() override;
    bool IsShouldShowPrivacyPolicySettings() override;
    void ShowCmpFromSettings() override;
    void ShowGDPRFromSettings() override;

    /// Reads the time-out setting: a positive number of seconds; anything else is logged and read
    /// as the default.
    static double ParseTimeout(const std::string& text);

private:
    std::shared_ptr<Engine::IConsentManagerSdk> _consentManager;
    std::shared_ptr<Engine::IIdentitySdk> _identity;
    std::shared_ptr<Engine::IAdMediationSdk> _adMediationPrivacy;
    std::shared_ptr<Engine::PlayerPrefs> _prefs;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    double _consentTimeoutSeconds;
};

} // namespace Tarnvale::Services::Consent
