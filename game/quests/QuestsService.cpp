/*
 * Runs the daily and weekly quest sets of a level from the first draw to the claims. Init ties the
 * flow's pools to their saved records and starts one coroutine, which counts both timers down,
 * redraws a set when its period ends and keeps the "something to claim" flag current. A quest
 * counts as drawn exactly when its progress record exists in the level storage, so a restart finds
 * the same set again. A start time of -1 marks a period as due. The public calls read or change
 * those same records, so they need a successful Init first.
 */
#include "game/quests/QuestsService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/RunSeed.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/collections/ListExtension.h"
#include "game/core/utils/random/SystemRandom.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceIdProvider.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/quests/BaseQuest.h"
#include "game/quests/QuestsFlow.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Quests {

using Persistence::QuestProgressPersistentComponent;
using Persistence::QuestsAllProgressPersistentComponent;
using Persistence::QuestsTimePersistentComponent;

namespace {
// Five claims fill a track of 100.
constexpr int kProgressPerClaim = 20;

std::int64_t WholeSeconds(double utc) { return static_cast<std::int64_t>(std::trunc(utc)); }

/// From the run-wide seed without drawing from its sequence, so that a seeded run's other draws
/// (expeditions, shop) stay what they were without quests; unseeded, from the OS entropy.
std::uint32_t DrawSeed() {
    // Fixed, so that one run seed gives the same quest draws each time; changing it changes the
    // sets of every seeded run.
    constexpr std::uint32_t kQuestsSalt = 0x51e57a11u;
    const auto seed = Engine::RunSeed::Get();
    return seed ? *seed ^ kQuestsSalt : Engine::RunSeed::Next();
}
} // namespace

QuestsService::QuestsService(std::shared_ptr<Core::IConfigsService> configsService,
                             std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                             std::shared_ptr<Core::TimeService> time, Engine::Transform* objectsRoot)
    : _configsService(std::move(configsService)), _levelPersistenceService(std::move(levelPersistenceService)),
      _time(std::move(time)), _objectsRoot(objectsRoot), _rnd(std::make_shared<Utils::Random::SystemRandom>(DrawSeed())) {}

// Dispose may have run already with the scope; its flag makes this second call do nothing.
QuestsService::~QuestsService() { Dispose(); }

void QuestsService::Init() {
    // Looked up here, not at construction: the kinds resolve the service while the level's tree is
    // still being built, before anything in it counts as active.
    if (_objectsRoot && _objectsRoot->GetGameObject())
        _questsFlow = _objectsRoot->GetGameObject()->GetComponentInChildren<QuestsFlow>(false);
    // The flow stays set on the failure returns below, so IsInitialized, not Flow, tells whether
    // quests run.
    if (!_questsFlow)
        return;
    if (!_questsFlow->Id() || !_questsFlow->Id()->Id()) {
        Engine::Log::Error("[QuestsService] the quests flow on '{}' names no persistence id; the level runs without quests",
                           _questsFlow->GetGameObject()->Path());
        return;
    }
    const std::string configId = _questsFlow->ConfigId() ? _questsFlow->ConfigId()->Id() : std::string();
    // Both steps can throw on a missing record, and both come before any storage is touched, so a
    // failure here leaves no quest records behind.
    try {
        _config = Core::ConfigsServiceExtension::Get<Config::QuestsAllProgressConfig>(*_configsService, configId);
        _questsFlow->Init(*_configsService);
    } catch (const std::exception& e) {
        // The service starts inside the level's start-up: a bad record costs the quests, not the level.
        Engine::Log::Error("[QuestsService] {}; the level runs without quests", e.what());
        return;
    }
    // Set only once the configs are in place; until then the lookups by this id find no
    // all-progress record.
    _flowId = _questsFlow->Id()->Id()->Id();
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*_levelPersistenceService, *_flowId);
    if (!object->TryGetFirst(_questsAllProgress))
        _questsAllProgress = object->Add<QuestsAllProgressPersistentComponent>();
    // Without a saved time record both periods are marked due, and the first refresh draws both
    // sets.
    if (!object->TryGetFirst(_questsTime)) {
        _questsTime = object->Add<QuestsTimePersistentComponent>();
        _questsTime->DailyStartTime = -1;
        _questsTime->WeeklyStartTime = -1;
    }
    // A start after now (the device clock set back, an edited file) would hold the set for longer
    // than its period: the period counts from now instead.
    const std::int64_t now = WholeSeconds(_time->GetUtcTime());
    // A start of -1 is below any present time and stays due. With 5000 saved and 4000 on the
    // clock, the start becomes 4000 and the whole period lies ahead.
    if (_questsTime->DailyStartTime > now)
        _questsTime->DailyStartTime = now;
    if (_questsTime->WeeklyStartTime > now)
        _questsTime->WeeklyStartTime = now;
    // The storage writes at a pause or a quit only the files that asked for a save.
    _questsTime->RequestSave();
    // The source must exist before the loop starts, because the loop takes its token from it.
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(_cts->Token()).Forget();
    // Set after the first draw, so code that runs during that draw still sees the service as
    // uninitialised.
    _isInitialized = true;
}

void QuestsService::Dispose() {
    if (_disposed)
        return;
    _disposed = true;
    // The flow is a plain pointer into the level's tree, so Dispose has to run while that tree
    // still exists.
    if (_questsFlow)
        _questsFlow->Clear();
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts.reset();
}

Engine::Task<> QuestsService::RunAsync(Engine::CancellationToken ct) {
    // Has to come before the timers are read, since GetTimeLeft throws while a start is -1. A
    // saved set is kept here even if its period ran out meanwhile: a daily start 100000 s old
    // reads -13600 left, and the first pass of the loop redraws it.
    RefreshQuests();
    _dailyTimeLeft.SetValue(GetTimeLeft(QuestsType::Daily));
    _weeklyTimeLeft.SetValue(GetTimeLeft(QuestsType::Weekly));
    float mark = _time->GetRealtime();
    while (true) {
        co_await Engine::Yield(ct);
        // The claim check, spread over frames: one per quest that waits for nothing, plus two.
        // Written inline so that a pass makes no task of its own.
        if (!HasAllProgressRecord()) {
            _anyQuestOrProgressIsCompleted.SetValue(false);
        } else {
            co_await Engine::Yield(ct);
            bool found = false;
            // Only this coroutine redraws, so the two lists cannot change between the yields of
            // the walk.
            for (const auto* list : {&_activeDailyQuestIds, &_activeWeeklyQuestIds}) {
                for (std::size_t i = 0; !found && i < list->size(); ++i) {
                    if (QuestIsClaim(*(*list)[i]))
                        found = true;
                    else
                        co_await Engine::Yield(ct);
                }
                if (found)
                    break;
            }
            if (!found) {
                // Milestones are looked at only when no quest waits, since one hit is enough to
                // raise the flag.
                co_await Engine::Yield(ct);
                found = AnyMilestoneWaits();
            }
            _anyQuestOrProgressIsCompleted.SetValue(found);
        }
        // Time frozen by the time scale is counted later: the mark moves by what was counted.
        const float delta = _time->GetDeltaRealtime(mark);
        // The timers move once per pass, by the time of all the frames the pass took.
        _dailyTimeLeft.SetValue(_dailyTimeLeft.Value() - delta);
        _weeklyTimeLeft.SetValue(_weeklyTimeLeft.Value() - delta);
        mark += delta;
        // A new week also starts a new day, whatever the daily timer still holds: with 5000 s left
        // it goes back to a full day. The starts are set to -1 first because RefreshQuests takes
        // that as the order to redraw.
        if (_weeklyTimeLeft.Value() <= 0) {
            _questsTime->WeeklyStartTime = -1;
            _questsTime->DailyStartTime = -1;
            RefreshQuests();
            // Read back from the stamp, not set to the full length: a refresh at 1000.7 stamps
            // 1000 and leaves about 86399.3 s.
            _dailyTimeLeft.SetValue(GetTimeLeft(QuestsType::Daily));
            _weeklyTimeLeft.SetValue(GetTimeLeft(QuestsType::Weekly));
        } else if (_dailyTimeLeft.Value() <= 0) {
            _questsTime->DailyStartTime = -1;
            RefreshQuests();
            _dailyTimeLeft.SetValue(GetTimeLeft(QuestsType::Daily));
        }
    }
}

// Rebuilds both active lists and restarts their behaviours. A period that is not due gets its
// recorded quests back; a due one is drawn anew, stamped and announced.
void QuestsService::RefreshQuests() {
    // Every behaviour stops before records are removed, so none is left running on a quest that is
    // no longer drawn.
    _questsFlow->Clear();
    const std::int64_t dailyStart = _questsTime->DailyStartTime;
    const std::int64_t weeklyStart = _questsTime->WeeklyStartTime;
    // Emptied before the draws, so nothing called during them finds the last period's ids.
    _activeDailyQuestIds.clear();
    _activeWeeklyQuestIds.clear();
    _activeDailyQuestIds = CreateQuests(_questsFlow->DailyQuests(), dailyStart < 0);
    _activeWeeklyQuestIds = CreateQuests(_questsFlow->WeeklyQuests(), weeklyStart < 0);
    std::vector<const QuestId*> ids;
    for (const auto* list : {&_activeDailyQuestIds, &_activeWeeklyQuestIds})
        for (const auto& id : *list)
            ids.push_back(id.get());
    // The kinds start while the starts still read -1: the login quest counts a new day by it.
    _questsFlow->Run(ids);
    // When both periods are due, the daily event goes out before the weekly track is emptied and
    // its start stamped; a daily subscriber should not read weekly state.
    if (dailyStart < 0) {
        _questsTime->DailyStartTime = WholeSeconds(_time->GetUtcTime());
        _questsAllProgress->DailyProgress = 0;
        _questsAllProgress->DailyQuestsLooted.clear();
        _onQuestsRefresh.OnNext(QuestsType::Daily);
        Engine::Log::Info("restartDaily");
    }
    if (weeklyStart < 0) {
        _questsTime->WeeklyStartTime = WholeSeconds(_time->GetUtcTime());
        _questsAllProgress->WeeklyProgress = 0;
        _questsAllProgress->WeeklyQuestsLooted.clear();
        _onQuestsRefresh.OnNext(QuestsType::Weekly);
        Engine::Log::Info("restartWeekly");
    }
    // One request for the whole Quest file: the new records, the removed ones and the starts.
    _questsTime->RequestSave();
}

// Settles one pool in two passes: the first keeps or removes the recorded quests, the second fills
// the places left. Entries lacking an id or a behaviour take no part.
std::vector<std::shared_ptr<QuestId>> QuestsService::CreateQuests(const QuestsInfos& questsInfo, bool restart) {
    int budget = questsInfo.MaxQuestsAmount();
    std::vector<const QuestInfo*> candidates;
    for (const QuestInfo& info : questsInfo.QuestInfos())
        if (info.Id() && info.Quest())
            candidates.push_back(&info);
    std::vector<const QuestInfo*> active;
    std::shared_ptr<QuestProgressPersistentComponent> record;
    for (const QuestInfo* info : candidates) {
        if (!TryGetProgress(*info->Id(), record))
            continue;
        if (restart) {
            _levelPersistenceService->Remove(*info->Id());
        } else {
            // Drawn before: stays active even past the pool's size or when it could not be drawn now.
            active.push_back(info);
            // Can fall below 0 when the pool's limit was lowered: four records against a limit of
            // 3 give -1, all four stay and nothing is added.
            --budget;
        }
    }
    Utils::ListExtension::Shuffle(candidates, *_rnd);
    // The stable sort keeps the shuffled order among equals, so lower Order values go first and
    // chance decides only within one value. With orders 1, 1, 0 and two places, the 0 entry is
    // tried first and the shuffle picks which 1 follows.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const QuestInfo* a, const QuestInfo* b) { return a->Order() < b->Order(); });
    for (const QuestInfo* info : candidates) {
        if (budget <= 0)
            break;
        // Passes over the quests kept above, and also a second entry whose id was drawn a moment
        // ago.
        if (TryGetProgress(*info->Id(), record))
            continue;
        // A refusal uses up no place, so the next candidate gets its chance.
        if (!info->Quest()->CanPerform())
            continue;
        // The new record is what makes the quest drawn; the save is asked for once, at the end of
        // RefreshQuests.
        Persistence::PersistenceServiceExtension::GetOrCreate(*_levelPersistenceService, *info->Id())
            ->Add<QuestProgressPersistentComponent>();
        active.push_back(info);
        --budget;
    }
    // Walks the pool again to return the ids in authored order instead of draw order; entries are
    // matched by address, so two with equal ids stay distinct.
    std::vector<std::shared_ptr<QuestId>> ids;
    for (const QuestInfo& info : questsInfo.QuestInfos())
        if (std::find(active.begin(), active.end(), &info) != active.end())
            ids.push_back(info.Id());
    return ids;
}

bool QuestsService::TryGetProgress(const Persistence::PersistenceId& id,
                                   std::shared_ptr<QuestProgressPersistentComponent>& out) const {
    return Persistence::PersistenceServiceExtension::TryGetComponent(*_levelPersistenceService, id, out);
}

// Asks the storage anew instead of trusting the cached pointer, which would stay set even if the
// record were removed.
bool QuestsService::HasAllProgressRecord() const {
    std::shared_ptr<QuestsAllProgressPersistentComponent> record;
    return _flowId && Persistence::PersistenceServiceExtension::TryGetComponent(*_levelPersistenceService, *_flowId, record);
}

bool QuestsService::AnyMilestoneWaits() const {
    const auto waits = [](const std::vector<Config::QuestProgressConfig>& milestones, int progress,
                          const std::vector<int>& looted) {
        const int count = static_cast<int>(milestones.size());
        for (int i = 0; i < count; ++i) {
            const int threshold = MilestoneThreshold(count, i);
            // The looted lists hold thresholds, not indexes. With five milestones, progress 40 and
            // 20 already looted, 40 is reached and not in the list, so it waits.
            if (progress >= threshold && std::find(looted.begin(), looted.end(), threshold) == looted.end())
                return true;
        }
        return false;
    };
    return waits(_config.DailyProgress, _questsAllProgress->DailyProgress, _questsAllProgress->DailyQuestsLooted) ||
           waits(_config.WeeklyProgress, _questsAllProgress->WeeklyProgress, _questsAllProgress->WeeklyQuestsLooted);
}

// The division comes first and drops its remainder: three milestones stand at 33, 66 and 99, four
// at 25, 50, 75 and 100. A count of 0 returns 0 without dividing.
int QuestsService::MilestoneThreshold(int count, int index) { return count > 0 ? (MaxAllProgress / count) * (index + 1) : 0; }

const std::vector<std::shared_ptr<QuestId>>& QuestsService::GetActiveQuestsList(QuestsType type) const {
    return type == QuestsType::Daily ? _activeDailyQuestIds : _activeWeeklyQuestIds;
}

// Searches the whole pools, so it also answers for quests that are not drawn, unlike the record
// getters below.
BaseQuest& QuestsService::GetQuest(const QuestId& id) const {
    if (!_questsFlow)
        throw Engine::InvalidOperationException("QuestIndo is not found");
    return *_questsFlow->GetQuestInfo(id).Quest();
}

const Config::QuestConfig& QuestsService::GetQuestConfig(const QuestId& id) const { return GetQuest(id).Config(); }

const Localization::DynamicLocalizationBinding& QuestsService::GetQuestLocalizedTile(const QuestId& id) const {
    return GetQuest(id).TileLocalized();
}

QuestsType QuestsService::GetQuestType(const QuestId& id) const {
    const auto holds = [&id](const std::vector<std::shared_ptr<QuestId>>& list) {
        return std::any_of(list.begin(), list.end(), [&id](const auto& item) { return item->Equals(id); });
    };
    if (holds(_activeDailyQuestIds))
        return QuestsType::Daily;
    if (holds(_activeWeeklyQuestIds))
        return QuestsType::Weekly;
    throw Engine::InvalidOperationException(id.ToString() + ": quest not found");
}

QuestProgressPersistentComponent& QuestsService::GetQuestProgressPersistent(const Persistence::PersistenceId& id) const {
    std::shared_ptr<QuestProgressPersistentComponent> record;
    if (!TryGetProgress(id, record))
        throw Engine::InvalidOperationException(id.ToString() + ": persistence not found");
    // The local pointer ends here and the storage's own share keeps the record alive; do not hold
    // the reference across a redraw, which removes records.
    return *record;
}

int QuestsService::GetQuestProgress(const QuestId& id) const { return GetQuestProgressPersistent(id).Progress; }

bool QuestsService::QuestIsCompleted(const QuestId& id) const { return GetQuestProgressPersistent(id).IsComplete; }

bool QuestsService::QuestIsClaim(const QuestId& id) const {
    const auto& record = GetQuestProgressPersistent(id);
    // Compared with >= because progress goes on counting past the maximum: 12 of 10 still waits
    // for its claim.
    return record.Progress >= GetQuestConfig(id).MaxProgress && !record.IsComplete;
}

void QuestsService::GiveQuestProgress(const QuestId& id) {
    auto& record = GetQuestProgressPersistent(id);
    ++record.Progress;
    record.RequestSave();
}

void QuestsService::CompleteQuest(const QuestId& id) {
    auto& record = GetQuestProgressPersistent(id);
    record.IsComplete = true;
    // The screen has granted the reward by now: the claim must reach the file with it.
    record.RequestSave();
    // The track lies in a different record from the quest's own, hence the second save request
    // after it.
    GiveQuestsAllProgress(GetQuestType(id));
    GetQuestAllProgressPersistent().RequestSave();
    std::shared_ptr<QuestId> published;
    for (const auto* list : {&_activeDailyQuestIds, &_activeWeeklyQuestIds})
        for (const auto& item : *list)
            if (!published && item->Equals(id))
                published = item;
    // Sent last, so subscribers find the claim and the track already updated. They get the list's
    // own shared id, as the caller passed only a reference.
    _onQuestCompleted.OnNext(published);
}

// Does not ask for a save; the caller must, as CompleteQuest does. From 0 the steps land exactly
// on the maximum: 80 becomes 100, and 100 stays.
void QuestsService::GiveQuestsAllProgress(QuestsType type) {
    auto& record = GetQuestAllProgressPersistent();
    int* progress = type == QuestsType::Daily ? &record.DailyProgress : type == QuestsType::Weekly ? &record.WeeklyProgress : nullptr;
    if (progress && *progress <= MaxAllProgress - 1)
        *progress += kProgressPerClaim;
}

QuestsAllProgressPersistentComponent& QuestsService::GetQuestAllProgressPersistent() const {
    std::shared_ptr<QuestsAllProgressPersistentComponent> record;
    if (!_flowId || !Persistence::PersistenceServiceExtension::TryGetComponent(*_levelPersistenceService, *_flowId, record))
        throw Engine::InvalidOperationException((_flowId ? _flowId->ToString() : std::string()) + ": persistence not found");
    return *record;
}

// Despite its name, the argument is a threshold as given by MilestoneThreshold, since
// AnyMilestoneWaits looks for thresholds in the same list. The list is emptied when the period
// restarts, and each threshold can then be taken again.
bool QuestsService::QuestAllProgressIsLootedByIndex(QuestsType type, int questLooted) {
    if (type != QuestsType::Daily && type != QuestsType::Weekly)
        return false;
    auto& record = GetQuestAllProgressPersistent();
    auto& looted = type == QuestsType::Daily ? record.DailyQuestsLooted : record.WeeklyQuestsLooted;
    if (std::find(looted.begin(), looted.end(), questLooted) != looted.end())
        return false;
    looted.push_back(questLooted);
    // The chest's reward follows a true at once: the mark must reach the file with it.
    record.RequestSave();
    return true;
}

double QuestsService::GetTimeLeft(QuestsType type) const {
    if (!_questsTime)
        throw Engine::InvalidOperationException("TimeLeft not found");
    const double now = _time->GetUtcTime();
    // A start of 1000 read at 4600 leaves 86400 - 3600 = 82800 s. A start of -1 matches neither
    // branch and reaches the throw.
    if (type == QuestsType::Daily && _questsTime->DailyStartTime != -1)
        return DailyTime - (now - static_cast<double>(_questsTime->DailyStartTime));
    if (type == QuestsType::Weekly && _questsTime->WeeklyStartTime != -1)
        return WeeklyTime - (now - static_cast<double>(_questsTime->WeeklyStartTime));
    throw Engine::InvalidOperationException("TimeLeft not found");
}

} // namespace Tarnvale::Gameplay::Quests
