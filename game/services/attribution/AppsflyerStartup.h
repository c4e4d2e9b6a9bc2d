#pragma once

#include <memory>

#include "engine/di/Construct.h"
#include "engine/scene/Component.h"
#include "game/services/attribution/AppsflyerService.h"
#include "game/services/consent/IOskeleService.h"

namespace Tarnvale::Services::Attribution {

/// Starts the attribution bridge from the run-wide object tree: at its first frame it awaits the
/// user id and calls Init with it (an empty id when the request fails). The project start-up makes
/// the same call itself, so the bridge is started twice in a run.
class AppsflyerStartup : public Engine::Component {
public:
    AppsflyerStartup() = default;
    AppsflyerStartup(const AppsflyerStartup&) = default;

    /// Called by the container when the object is injected.
    void Construct(std::shared_ptr<IAppsflyerService> appsflyerService, std::shared_ptr<Consent::IOskeleService> oskeleService);
    TARN_INJECT_CONSTRUCT()

protected:
    void Start() override;

private:
    Engine::Task<> StartAsync();

    std::shared_ptr<IAppsflyerService> _appsflyerService;
    std::shared_ptr<Consent::IOskeleService> _oskeleService;
};

} // namespace Tarnvale::Services::Attribution
