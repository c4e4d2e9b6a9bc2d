#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/prefs/IPrefsService.h"
namespace Tarnvale::Standins {

/// The publisher's consent and identity bridge.
class IOskeleService {
public:
    virtual ~IOskeleService() = default;
    /// Completes when the consent flow reports that it finished; the token abandons the wait.
    virtual Engine::Task<> UserConsentManagerStartFlow(Engine::CancellationToken ct) = 0;
    /// (true, id) with the kept or newly requested id; (false, "") when the request fails.
    virtual Engine::Task<std::pair<bool, std::string>> GetUserId() = 0;
};

/// Least form: consent is given at once; the user id is made locally once and kept in the prefs.
class OskeleService : public StandinService, public IOskeleService {
public:
    static constexpr const char* UserIdPrefsKey = "OskeleUserId";

    using Inject = Engine::Inject<StandinCallLog, Core::IPrefsService>;
    using Interfaces = Engine::Interfaces<IOskeleService>;
    OskeleService(std::shared_ptr<StandinCallLog> log, std::shared_ptr<Core::IPrefsService> prefs)
        : StandinService(std::move(log), "OskeleService"), _prefs(std::move(prefs)) {}

    Engine::Task<> UserConsentManagerStartFlow(Engine::CancellationToken ct) override {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("UserConsentManagerStartFlow");
    }
    Engine::Task<std::pair<bool, std::string>> GetUserId() override {
        Record("GetUserId");
        std::string id = _prefs->GetString(UserIdPrefsKey, "");
        if (id.empty()) {
            id = Core::Guid::NewGuid().ToString();
            _prefs->SetString(UserIdPrefsKey, id);
        }
        co_return std::pair<bool, std::string>{true, id};
    }

private:
    std::shared_ptr<Core::IPrefsService> _prefs;
};

} // namespace Tarnvale::Standins
