#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/sdk/AdMediationAdInfo.h"
#include "engine/sdk/ISocialSdk.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/social/FacebookPersistentComponent.h"

namespace Tarnvale::Services::Social {

/// Where the social bridge keeps its revenue buffer.
struct FacebookArgs {
    Persistence::PersistenceId FacebookId;
};

/// The social bridge: starts the SDK and reports paid adverts.
class IFacebookService {
public:
    virtual ~IFacebookService() = default;
    virtual void Init() = 0;
    virtual void SendAdRevenue(const Engine::AdMediationAdInfo& adInfo) = 0;
};

/// IFacebookService over the social SDK. Each paid advert is an "ad_revenue_max" app event of at
/// least 0.01; its raw revenue is buffered in the shared storage, and every fifteenth one sends one
/// purchase of the buffer's sum and empties it. While the SDK is not initialised nothing is
/// reported or buffered. Never throws to its callers.
class FacebookService final : public IFacebookService {
public:
    using Inject = Engine::Inject<Persistence::SharedPersistenceService, Engine::ISocialSdk>;
    using Interfaces = Engine::Interfaces<IFacebookService>;
    static constexpr int MAX_BUFFER_SIZE = 15;

    FacebookService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistence,
                    std::shared_ptr<Engine::ISocialSdk> sdk, FacebookArgs args);

    void Init() override;
    void SendAdRevenue(const Engine::AdMediationAdInfo& adInfo) override;

private:
    FacebookArgs _args;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistence;
    std::shared_ptr<Engine::ISocialSdk> _sdk;
    std::shared_ptr<Persistence::FacebookPersistentComponent> _persistentComponent;
};

} // namespace Tarnvale::Services::Social
