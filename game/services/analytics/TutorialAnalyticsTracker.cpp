/*
 * Listens to the step starts and ends of the level's first tutorial flow and turns each accepted
 * one into one analytics event. Both handlers share the persisted MissionId: a start compares
 * against it and rewrites it, an end only needs it to be filled. Run loads that record before
 * subscribing, so no handler meets a null one. An accepted start may also activate and show a
 * live-ops pack.
 */
#include "game/services/analytics/TutorialAnalyticsTracker.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/CommonAnalytics.h"

namespace Tarnvale::Services::Analytics {

namespace {
constexpr const char* kPrefix = "[TutorialAnalyticsTracker] ";
}

const Engine::FieldList<TutorialAnalyticsArgs>& TutorialAnalyticsArgs::Fields() {
    static const Engine::FieldList<TutorialAnalyticsArgs> fields =
        Engine::FieldList<TutorialAnalyticsArgs>("TutorialAnalyticsArgs")
            .Field("TutorialAnalyticsId", &TutorialAnalyticsArgs::TutorialAnalyticsId);
    return fields;
}

TutorialAnalyticsTracker::TutorialAnalyticsTracker(std::shared_ptr<ITutorialAnalyticsFlows> world,
                                                   std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                                   std::shared_ptr<IAnalyticsService> analyticsService,
                                                   std::shared_ptr<IAnalyticsLevel> level,
                                                   std::shared_ptr<IAnalyticsLiveops> liveopsService, TutorialAnalyticsArgs args)
    : _args(std::move(args)), _world(std::move(world)), _levelPersistenceService(std::move(levelPersistenceService)),
      _analyticsService(std::move(analyticsService)), _level(std::move(level)), _liveopsService(std::move(liveopsService)) {}

void TutorialAnalyticsTracker::Run() {
    // Checked first, because the id asset is dereferenced just below.
    if (!_args.TutorialAnalyticsId)
        throw Engine::InvalidOperationException("TutorialAnalyticsTracker needs its TutorialAnalyticsId");
    _persistence = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::TutorialAnalyticsPersistentComponent>(
        *_levelPersistenceService, _args.TutorialAnalyticsId->Id());
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _tutorialFlow = _world->FindFirstFlow();
    // Returning here leaves an empty disposable and a null flow, which Dispose, LastMission and
    // LastIndex all accept.
    if (!_tutorialFlow) {
        Engine::Log::Warning("{}the level has no tutorial flow; its missions are not reported", kPrefix);
        return;
    }
    // The lambdas hold a raw this, so the subscriptions must end before the tracker does; the
    // composite gathers them for Dispose, which the destructor calls.
    Engine::AddTo(_tutorialFlow->OnStepStartAsObservable().Subscribe([this](const TutorialAnalyticsStep& step) { OnStepStart(step); }),
                  *_disposable);
    Engine::AddTo(_tutorialFlow->OnStepEndAsObservable().Subscribe([this](const TutorialAnalyticsStep& step) { OnStepEnd(step); }),
                  *_disposable);
}

void TutorialAnalyticsTracker::Dispose() {
    // Null when Run was never called or threw before creating it.
    if (_disposable)
        _disposable->Dispose();
}

std::string TutorialAnalyticsTracker::LastMission() const {
    // The index is shifted by one for display: index 4 without a flow yields "LVL 5: ".
    return "LVL " + std::to_string(_level->GetActiveLevelIndex() + 1) + ": " +
           (_tutorialFlow ? _tutorialFlow->ContextTaskText() : std::string());
}

int TutorialAnalyticsTracker::LastIndex() const {
    return _tutorialFlow ? _tutorialFlow->CompletedStepsSaveCount() : 0;
}

// Only the latest mission is remembered, so steps of missions A, A, B, A report starts for A, B
// and A again.
void TutorialAnalyticsTracker::OnStepStart(const TutorialAnalyticsStep& step) {
    if (step.MissionName.empty() || step.MissionName == _persistence->MissionId)
        return;
    SendMission(step, true);
    HandleTrigger(step);
    // Stored last: if the report or the trigger throws, the old id stays and the same mission can
    // start again.
    _persistence->MissionId = step.MissionName;
}

// The ending step is not matched against the stored id, and the id is not cleared, so two ends in
// the same mission report twice.
void TutorialAnalyticsTracker::OnStepEnd(const TutorialAnalyticsStep& step) {
    if (step.MissionName.empty() || _persistence->MissionId.empty())
        return;
    SendMission(step, false);
}

// With level index 2 and mission "Build", an expedition in scene "Isle" is named "LVL 3_Isle:
// Build", any other level "LVL 3: Build"; the step number travels separately.
void TutorialAnalyticsTracker::SendMission(const TutorialAnalyticsStep& step, bool started) {
    using Messages = CommonAnalytics::Messages;
    const std::string number = std::to_string(_level->GetActiveLevelIndex() + 1);
    AnalyticsMessage message;
    const char* event = nullptr;
    if (_level->IsExpedition()) {
        event = started ? Messages::StageStart : Messages::StageFinish;
        message.Add(Messages::StageName, "LVL " + number + "_" + _level->SceneName() + ": " + step.MissionName);
        message.Add(Messages::StageNumber, step.MissionStep);
    } else {
        event = started ? Messages::LevelStart : Messages::LevelFinish;
        message.Add(Messages::LevelName, "LVL " + number + ": " + step.MissionName);
        message.Add(Messages::LevelNumber, step.MissionStep);
    }
    message.Add(AnalyticsParameters::Amount, started ? "Started" : "Completed");
    _analyticsService->ReportEvent(event, message);
}

void TutorialAnalyticsTracker::HandleTrigger(const TutorialAnalyticsStep& step) {
    // The trigger is a bit mask, so other bits may be set beside LiveopsPack. An empty pack id
    // ends here too, before the service is looked at.
    if ((step.TutorialTrigger & TutorialAnalyticsStep::LiveopsPack) == 0 || step.LiveopsPackId.empty())
        return;
    const std::string& packId = step.LiveopsPackId;
    if (!_liveopsService) {
        Engine::Log::Warning("{}LiveopsService is null, cannot activate pack: {}", kPrefix, packId);
        return;
    }
    Engine::Log::Info("{}Activating Liveops pack from tutorial trigger: {}", kPrefix, packId);
    // The offer is shown only after a successful activation. A false from either call is just
    // logged, so the caller still stores the mission.
    if (!_liveopsService->ActivatePack(packId)) {
        Engine::Log::Info("{}Liveops pack was not activated, skipping auto-show: {}", kPrefix, packId);
        return;
    }
    if (!_liveopsService->ShowPackOffer(packId))
        Engine::Log::Warning("{}Pack definition not found for: {}", kPrefix, packId);
}

} // namespace Tarnvale::Services::Analytics
