#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/services/analytics/CommonPayloadProvidersStorage.h"
#include "game/services/analytics/IAnalyticsLevel.h"
#include "game/services/analytics/IAnalyticsTracker.h"
#include "game/services/analytics/ICommonPayloadProvider.h"
#include "game/services/analytics/TutorialAnalyticsTracker.h"

namespace Tarnvale::Services::Analytics {

/// The level keys of the common payload: "level_type" and "world", then "expedition" in an
/// expedition, else "level_name" and "level_number" of the guided progression. It adds itself to
/// the run's providers in Run (after the tutorial tracker's, whose runner it reads) and leaves in
/// Dispose. Level object scope; main thread.
class GameplayPayloadAnalytics final : public IAnalyticsTracker,
                                       public ICommonPayloadProvider,
                                       public std::enable_shared_from_this<GameplayPayloadAnalytics> {
public:
    using Inject = Engine::Inject<CommonPayloadProvidersStorage, IAnalyticsLevel, TutorialAnalyticsTracker>;
    using Interfaces = Engine::Interfaces<IAnalyticsTracker>;

    GameplayPayloadAnalytics(std::shared_ptr<CommonPayloadProvidersStorage> commonPayloadProvidersStorage,
                             std::shared_ptr<IAnalyticsLevel> level, std::shared_ptr<TutorialAnalyticsTracker> tutorialTracker);

    void Run() override;
    void Dispose() override;
    void AddPayload(AnalyticsMessage& commonPayload) override;

private:
    std::shared_ptr<CommonPayloadProvidersStorage> _commonPayloadProvidersStorage;
    std::shared_ptr<IAnalyticsLevel> _level;
    std::shared_ptr<TutorialAnalyticsTracker> _tutorialTracker;
};

} // namespace Tarnvale::Services::Analytics
