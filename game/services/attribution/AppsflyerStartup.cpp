/*
 * Fetches the user id from one service and hands it to the attribution service. Start checks both
 * injected services and launches StartAsync without waiting for its end. StartAsync then awaits
 * the id and calls Init.
 */
#include "game/services/attribution/AppsflyerStartup.h"

#include <exception>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Services::Attribution {

void AppsflyerStartup::Construct(std::shared_ptr<IAppsflyerService> appsflyerService,
                                 std::shared_ptr<Consent::IOskeleService> oskeleService) {
    _appsflyerService = std::move(appsflyerService);
    _oskeleService = std::move(oskeleService);
}

void AppsflyerStartup::Start() {
    if (!_appsflyerService || !_oskeleService) {
        Engine::Log::Error("AppsflyerStartup on '{}' was not injected.", GetGameObject()->Path());
        return;
    }
    StartAsync().Forget();
}

Engine::Task<> AppsflyerStartup::StartAsync() {
    // The services outlive the run-wide tree; the component may not, so only they are used after the wait.
    auto appsflyer = _appsflyerService;
    auto oskele = _oskeleService;
    // Stays empty unless the request reports success, so a refusal and a failure both lead to Init
    // with "".
    std::string userId;
    try {
        auto [success, id] = co_await oskele->GetUserId();
        if (success)
            userId = id;
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation must not fall through to Init, so it leaves here, ahead of the general
        // handler.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Warning("[AppsflyerStartup] The user id request failed: {}", e.what());
    }
    appsflyer->Init(userId);
}

} // namespace Tarnvale::Services::Attribution
