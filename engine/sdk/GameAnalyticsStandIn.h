#pragma once

#include <memory>

#include "engine/sdk/IGameAnalyticsSdk.h"

namespace Engine {

class SdkCallLog;

/// The game-analytics SDK on the desktop: records "Initialize" in "game_analytics.jsonl";
/// a second initialisation is recorded as ignored.
class GameAnalyticsStandIn final : public IGameAnalyticsSdk {
public:
    static constexpr const char* LogName = "game_analytics";

    explicit GameAnalyticsStandIn(std::shared_ptr<SdkCallLog> log);

    void Initialize() override;
    bool IsInitialized() const { return _initialized; }

private:
    std::shared_ptr<SdkCallLog> _log;
    bool _initialized = false;
};

} // namespace Engine
