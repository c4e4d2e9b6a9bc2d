#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/services/analytics/TutorialAnalyticsTracker.h"

namespace Tarnvale::Services::Analytics {

/// Level object scope: the level's analytics trackers, in the order the level start-up runs them
/// (TutorialAnalyticsTracker under its interfaces and its own type, RewardedAnalytics,
/// GameplayPayloadAnalytics), and their list. Needs the reading adapters (ITutorialAnalyticsFlows,
/// IAnalyticsLevel, optionally IAnalyticsLiveops) bound by the level start-up's installer, and the
/// run-wide analytics, bridges and IConnectionHelper.
class GameplayAnalyticsInstaller : public Engine::ComponentInstaller {
public:
    GameplayAnalyticsInstaller() = default;
    GameplayAnalyticsInstaller(const GameplayAnalyticsInstaller&) = default;

    /// Throws InvalidOperationException when the args name no saved object.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes made by code.
    void SetTutorialAnalyticsArgs(TutorialAnalyticsArgs args) { _tutorialAnalyticsArgs = std::move(args); }

    static const Engine::FieldList<GameplayAnalyticsInstaller>& Fields();

private:
    TutorialAnalyticsArgs _tutorialAnalyticsArgs;
};

} // namespace Tarnvale::Services::Analytics
