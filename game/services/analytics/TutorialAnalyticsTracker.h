#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/services/analytics/IAnalyticsLevel.h"
#include "game/services/analytics/IAnalyticsLiveops.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/analytics/IAnalyticsTracker.h"
#include "game/services/analytics/ITutorialAnalyticsFlow.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"

namespace Tarnvale::Services::Analytics {

/// Set on the level's analytics installer: the level storage's object that keeps the last mission
/// (an expedition names its base level's).
struct TutorialAnalyticsArgs {
    std::shared_ptr<Persistence::PersistenceIdAsset> TutorialAnalyticsId;
    static const Engine::FieldList<TutorialAnalyticsArgs>& Fields();
};

/// The level funnel of the guided progression: a step start with a new mission reports
/// "level_start" ("stage_start" in an expedition) once, handles the step's live-ops trigger and
/// keeps the mission in the level storage, so a restart does not start it again; every named
/// step end after a start reports "level_finish" ("stage_finish"). A level without a runner logs
/// once and reports nothing. Level object scope; main thread.
class TutorialAnalyticsTracker final : public IAnalyticsTracker, public ITutorialAnalyticsTracker {
public:
    using Inject = Engine::Inject<ITutorialAnalyticsFlows, Persistence::LevelPersistenceService, IAnalyticsService,
                                  IAnalyticsLevel, Engine::Optional<IAnalyticsLiveops>>;
    using Interfaces = Engine::Interfaces<IAnalyticsTracker, ITutorialAnalyticsTracker>;

    TutorialAnalyticsTracker(std::shared_ptr<ITutorialAnalyticsFlows> world,
                             std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                             std::shared_ptr<IAnalyticsService> analyticsService, std::shared_ptr<IAnalyticsLevel> level,
                             std::shared_ptr<IAnalyticsLiveops> liveopsService, TutorialAnalyticsArgs args);
    ~TutorialAnalyticsTracker() override { Dispose(); }

    /// Reads the stored mission, finds the runner and listens to its steps. Throws
    /// InvalidOperationException when the args name no saved object.
    void Run() override;
    void Dispose() override;

    /// "LVL {index + 1}: {task text of the runner's current or saved step}"; the text is empty
    /// before Run has found the runner.
    std::string LastMission() const override;
    /// The runner's completed-step count; 0 before Run has found it.
    int LastIndex() const;

private:
    void OnStepStart(const TutorialAnalyticsStep& step);
    void OnStepEnd(const TutorialAnalyticsStep& step);
    void SendMission(const TutorialAnalyticsStep& step, bool started);
    void HandleTrigger(const TutorialAnalyticsStep& step);

    TutorialAnalyticsArgs _args;
    std::shared_ptr<ITutorialAnalyticsFlows> _world;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<IAnalyticsLevel> _level;
    std::shared_ptr<IAnalyticsLiveops> _liveopsService;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Persistence::TutorialAnalyticsPersistentComponent> _persistence;
    std::shared_ptr<ITutorialAnalyticsFlow> _tutorialFlow;
};

} // namespace Tarnvale::Services::Analytics
