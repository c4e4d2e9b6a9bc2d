#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/persistence/PersistenceId.h"
#include "game/quests/QuestConfigs.h"
#include "game/quests/QuestId.h"
#include "game/quests/QuestsType.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Core {
class IConfigsService;
class TimeService;
} // namespace Tarnvale::Core
namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class QuestProgressPersistentComponent;
class QuestsAllProgressPersistentComponent;
class QuestsTimePersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Utils::Random {
class ISystemRandom;
}

namespace Tarnvale::Gameplay::Quests {

class BaseQuest;
class QuestsFlow;
class QuestsInfos;

/// The daily and weekly quest sets of a level. Each period draws its quests from the flow's
/// pools, counts down on its own timer (86400 s, 604800 s from its stamped UTC start, across
/// restarts) and then draws anew, setting its milestone track to 0. Claims add 20 to the
/// period's track. The quest records live in the level storage. Level object scope: Init last
/// in the level's initialisation (it starts the service's own loop), Dispose at the level's end.
/// Main thread only; once settled the loop allocates nothing per frame and never re-reads the
/// UTC clock between redraws.
class QuestsService : public Engine::IDisposable {
public:
    static constexpr int MaxAllProgress = 100;
    static constexpr int DailyTime = 86400;
    static constexpr int WeeklyTime = 604800;

    using Inject = Engine::Inject<Core::IConfigsService, Persistence::LevelPersistenceService, Core::TimeService>;
    /// `objectsRoot`: where Init looks for the first active QuestsFlow (none: the level has no quests).
    QuestsService(std::shared_ptr<Core::IConfigsService> configsService,
                  std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                  std::shared_ptr<Core::TimeService> time, Engine::Transform* objectsRoot);
    ~QuestsService() override;
    QuestsService(const QuestsService&) = delete;
    QuestsService& operator=(const QuestsService&) = delete;

    /// Replaces the draw's generator (by default one seeded from the run-wide seed); before Init.
    void SetRandom(std::shared_ptr<Utils::Random::ISystemRandom> random) { _rnd = std::move(random); }

    /// Finds the flow, reads the config and the period records, then starts the loop, whose first draw and timer
    /// values are in place when Init returns. Nothing without a flow. A missing config record is
    /// logged and leaves the service uninitialised, so the level still loads. A saved start later
    /// than now (the clock set back) is stamped anew at now, keeping the set and the track.
    void Init();
    void Dispose() override;

    bool IsInitialized() const { return _isInitialized; }
    QuestsFlow* Flow() const { return _questsFlow; }
    const Config::QuestsAllProgressConfig& Config() const { return _config; }
    Persistence::QuestsTimePersistentComponent& QuestsTime() const { return *_questsTime; }
    Persistence::QuestsAllProgressPersistentComponent& QuestsAllProgress() const { return *_questsAllProgress; }

    /// Seconds left in each period (may read below 0 until the next pass of the loop renews it).
    const Engine::ReactiveProperty<double>& DailyTimeLeft() const { return _dailyTimeLeft; }
    const Engine::ReactiveProperty<double>& WeeklyTimeLeft() const { return _weeklyTimeLeft; }
    /// True while a quest or a milestone of either period waits to be claimed; notifies on changes.
    const Engine::ReactiveProperty<bool>& AnyQuestOrProgressIsCompleted() const { return _anyQuestOrProgressIsCompleted; }

    /// The drawn quests of the period, in the pool's authored order.
    const std::vector<std::shared_ptr<QuestId>>& GetActiveQuestsList(QuestsType type) const;
    BaseQuest& GetQuest(const QuestId& id) const;
    const Config::QuestConfig& GetQuestConfig(const QuestId& id) const;
    const Localization::DynamicLocalizationBinding& GetQuestLocalizedTile(const QuestId& id) const;
    /// InvalidOperationException "<id>: quest not found" for a quest drawn in neither period.
    QuestsType GetQuestType(const QuestId& id) const;
    /// InvalidOperationException "<id>: persistence not found" when the quest has no record.
    Persistence::QuestProgressPersistentComponent& GetQuestProgressPersistent(const Persistence::PersistenceId& id) const;
    int GetQuestProgress(const QuestId& id) const;
    bool QuestIsCompleted(const QuestId& id) const;
    /// Progress at its maximum and not yet claimed.
    bool QuestIsClaim(const QuestId& id) const;
    /// One counted event: +1, unbounded, whether claimed or not; asks the storage to save it.
    void GiveQuestProgress(const QuestId& id);
    /// Marks the quest claimed, adds to its period's track and publishes it; grants nothing (the
    /// screen does) and saves what it changed at once, so a crash cannot hand the reward twice.
    void CompleteQuest(const QuestId& id);
    /// +20 to the period's track while it is at most 99.
    void GiveQuestsAllProgress(QuestsType type);
    /// InvalidOperationException "<flow id>: persistence not found" without the record.
    Persistence::QuestsAllProgressPersistentComponent& GetQuestAllProgressPersistent() const;
    /// Takes the period's milestone of that threshold: true exactly once per threshold and
    /// period (saved at once), false for a taken one or another type.
    bool QuestAllProgressIsLootedByIndex(QuestsType type, int questLooted);
    /// The period's length minus the UTC time since its start; InvalidOperationException
    /// "TimeLeft not found" while the period is due (start -1) or for another type.
    double GetTimeLeft(QuestsType type) const;
    /// The milestone thresholds of a track of `count` milestones: (100 / count) * (i + 1).
    static int MilestoneThreshold(int count, int index);

    Engine::Observable<std::shared_ptr<QuestId>> OnQuestCompletedAsObservable() const { return _onQuestCompleted.AsObservable(); }
    Engine::Observable<QuestsType> OnQuestsRefreshAsObservable() const { return _onQuestsRefresh.AsObservable(); }

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    void RefreshQuests();
    std::vector<std::shared_ptr<QuestId>> CreateQuests(const QuestsInfos& questsInfo, bool restart);
    bool HasAllProgressRecord() const;
    bool AnyMilestoneWaits() const;
    bool TryGetProgress(const Persistence::PersistenceId& id, std::shared_ptr<Persistence::QuestProgressPersistentComponent>& out) const;

    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Core::TimeService> _time;
    Engine::Transform* _objectsRoot = nullptr;
    QuestsFlow* _questsFlow = nullptr;
    std::optional<Persistence::PersistenceId> _flowId;
    std::vector<std::shared_ptr<QuestId>> _activeDailyQuestIds;
    std::vector<std::shared_ptr<QuestId>> _activeWeeklyQuestIds;
    std::shared_ptr<Utils::Random::ISystemRandom> _rnd;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;

    Config::QuestsAllProgressConfig _config;
    bool _isInitialized = false;
    bool _disposed = false;
    std::shared_ptr<Persistence::QuestsTimePersistentComponent> _questsTime;
    std::shared_ptr<Persistence::QuestsAllProgressPersistentComponent> _questsAllProgress;
    Engine::ReactiveProperty<double> _dailyTimeLeft{0.0};
    Engine::ReactiveProperty<double> _weeklyTimeLeft{0.0};
    Engine::ReactiveProperty<bool> _anyQuestOrProgressIsCompleted{false};
    Engine::Subject<std::shared_ptr<QuestId>> _onQuestCompleted;
    Engine::Subject<QuestsType> _onQuestsRefresh;
};

} // namespace Tarnvale::Gameplay::Quests
