/*
 * Hands the game's start request to the injected analytics SDK: Init forwards straight to the
 * SDK's Initialize, and Dispose does nothing.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/sdk/IGameAnalyticsSdk.h"

namespace Tarnvale::Services::Analytics {

/// The game-analytics SDK's start.
class IGameAnalyticsService {
public:
    virtual ~IGameAnalyticsService() = default;
    virtual void Init() = 0;
};

/// Asks the game-analytics SDK to initialise itself.
class GameAnalyticsService final : public IGameAnalyticsService, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Engine::IGameAnalyticsSdk>;
    using Interfaces = Engine::Interfaces<IGameAnalyticsService>;
    explicit GameAnalyticsService(std::shared_ptr<Engine::IGameAnalyticsSdk> sdk) : _sdk(std::move(sdk)) {}
    // Keeps no started flag, so a second call reaches the SDK again. Needs a non-null `_sdk`,
    // which the constructor stores as given.
    void Init() override { _sdk->Initialize(); }
    void Dispose() override {}

private:
    std::shared_ptr<Engine::IGameAnalyticsSdk> _sdk;
};

} // namespace Tarnvale::Services::Analytics
