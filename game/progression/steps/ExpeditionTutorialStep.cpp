/*
 * Runs the quest of one expedition from first goal to result screen as a single coroutine
 * sub-step. The goals go in a fixed order: each returns early when it has nothing to ask,
 * otherwise rewrites the shared `_info`, shows the card and waits on world state. Resource, pickup
 * and survivor goals set flags in the saved record once done, so a later run of the same index
 * skips them; chests and enemies are recounted from the level. Live counters hang on
 * `_goalSubscriptions`, which is dropped before the leave phase and again on completion, clearing
 * or destruction.
 */
#include "game/progression/steps/ExpeditionTutorialStep.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Handle.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/DropPickupableOnDeath.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/expeditions/ExpeditionInfo.h"
#include "game/expeditions/ExpeditionLevelDataAdditional.h"
#include "game/expeditions/ExpeditionsConfig.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/interaction/pickups/PickupConfig.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/progression/steps/ExpeditionTargetProvider.h"
#include "game/world/IExpeditionItem.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace Ex = Expeditions;

const Engine::FieldList<ExpeditionTutorialStep>& ExpeditionTutorialStep::Fields() {
    using S = ExpeditionTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionTutorialStep")
                                                   .Base(ExpeditionLeaveStepBase::Fields())
                                                   .Field("_pickupFocus", &S::_pickupFocus)
                                                   .Field("_pickupFocusOnStart", &S::_pickupFocusOnStart);
    return fields;
}

ExpeditionTutorialStep::ExpeditionTutorialStep() = default;

// Carries over the base part and the two authored switches only. Run state starts at its defaults,
// so a copy does not share the original's subscriptions, whose callbacks capture the original's
// `this`.
ExpeditionTutorialStep::ExpeditionTutorialStep(const ExpeditionTutorialStep& other)
    : ExpeditionLeaveStepBase(other), _pickupFocus(other._pickupFocus), _pickupFocusOnStart(other._pickupFocusOnStart) {}

ExpeditionTutorialStep::~ExpeditionTutorialStep() { DisposeGoals(); }

void ExpeditionTutorialStep::Construct(std::shared_ptr<Ex::ExpeditionsService> expeditionsService,
                                       std::shared_ptr<Ui::ScreenFactory> screenFactory,
                                       std::shared_ptr<Core::TimeService> timeService,
                                       std::shared_ptr<Ex::Ui::ExpeditionTutorialScreen> tutorialScreen,
                                       std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                                       std::shared_ptr<Core::IConfigsService> configsService) {
    ExpeditionLeaveStepBase::Construct(std::move(expeditionsService), std::move(screenFactory), std::move(timeService),
                                       std::move(tutorialScreen), std::move(rewardedAdsService));
    _configsService = std::move(configsService);
}

void ExpeditionTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    ExpeditionLeaveStepBase::OnConstruct(resolver);
    _configsService = resolver.TryResolve<Core::IConfigsService>();
}

std::vector<TutorialSubStep> ExpeditionTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return ExpeditionCompleteAsync(ct); }};
}

void ExpeditionTutorialStep::OnSubStepComplete() {
    SendStepEndAnalytics(&_info);
    DisposeGoals();
}

void ExpeditionTutorialStep::Clear() { DisposeGoals(); }

void ExpeditionTutorialStep::DisposeGoals() {
    // Moving the pointer out leaves the member null before Dispose runs, so the repeated calls
    // from the run, the completion hook, Clear and the destructor dispose each set at most once.
    if (auto subscriptions = std::move(_goalSubscriptions))
        subscriptions->Dispose();
}

// Writes a fresh record over whatever the index held, so callers must first check that none exists
// or saved progress is lost. Records of other indexes on the same component are kept, since the
// container is only created when absent.
std::shared_ptr<Persistence::ExpeditionsTutorialStepPersistentComponent> ExpeditionTutorialStep::AddExpeditionsTutorialStepPersistent(
    Persistence::PersistentObject& object, int index) {
    auto component = object.GetOrAdd<Persistence::ExpeditionsTutorialStepPersistentComponent>();
    if (!component->Expeditions)
        component->Expeditions.emplace();
    (*component->Expeditions)[index] = Persistence::ExpeditionTutorialStepPersistentComponent{};
    return component;
}

// Valid only after ExpeditionCompleteAsync has found or made the saved component. It returns a
// reference into that component, so setting a flag on the result changes the saved object itself.
// `_expeditionIndex` must stay put during the run, since every call looks it up anew.
Persistence::ExpeditionTutorialStepPersistentComponent& ExpeditionTutorialStep::Record() const {
    return (*_expeditionPersistent->Expeditions)[_expeditionIndex];
}

const Ex::ExpeditionLevelDataAdditional* ExpeditionTutorialStep::LevelIcons() const {
    return _levelData ? _levelData->ExpeditionAdditional() : nullptr;
}

namespace {
const std::string kNoIcon;
}

Engine::Task<> ExpeditionTutorialStep::ExpeditionCompleteAsync(Engine::CancellationToken ct) {
    Ex::ExpeditionsService& expeditions = Expeditions();
    Ex::ExpeditionInfo& info = expeditions.GetExpeditionInfo();
    // Points into the service's info, so that info has to outlive the run; goals that walk a list
    // across waits copy the list first.
    _config = &info.Config;
    _levelData = expeditions.GetExpeditionLevelData(info);

    auto storage = Resolve<Persistence::LevelPersistenceService>();
    _expeditionIndex = expeditions.GetExpeditionIndex();
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*storage, expeditions.CurrentExpedition()->GetId());
    _expeditionPersistent = object->FirstOrDefault<Persistence::ExpeditionsTutorialStepPersistentComponent>();
    // There are three ways to have no record: no component, no container, or no entry for this
    // index. Only then is one added, because adding over an existing entry would clear its
    // completed flags.
    if (!_expeditionPersistent || !_expeditionPersistent->Expeditions || !_expeditionPersistent->Expeditions->contains(_expeditionIndex))
        _expeditionPersistent = AddExpeditionsTutorialStepPersistent(*object, _expeditionIndex);

    Player::PlayerFlow* player = co_await GetObjectFirstAsync<Player::PlayerFlow>(ct);
    RunOverlay();
    SendStepStartAnalytics(&_info);

    // Drops the counters of an earlier run before new ones are made; otherwise one chest or kill
    // would be counted twice.
    DisposeGoals();
    _goalSubscriptions = std::make_shared<Engine::CompositeDisposable>();
    // The goals take the set by reference across their waits. This local owner keeps it alive even
    // if DisposeGoals empties the member meanwhile.
    const std::shared_ptr<Engine::CompositeDisposable> subscriptions = _goalSubscriptions;
    co_await RunCollectAsync(ct);
    co_await RunChestsCollectAsync(player, *subscriptions, ct);
    co_await RunEnemiesKillAsync(player, *subscriptions, ct);
    co_await RunPickupsCollectAsync(ct);
    co_await RunRescueSurvivalsAsync(ct);

    const auto* icons = LevelIcons();
    _info.SetMaxAmountToCollect(0);
    _info.SetIcon(icons ? icons->LeaveIcon() : kNoIcon);
    _info.UpdateTaskText({UiScreensTutorialData()->ExpeditionLeaveExpedition(), "Leave the expedition"});
    ShowScreen(_info, nullptr, false, nullptr);
    // Counters go before the leave wait: a late chest or kill would otherwise write its amount
    // onto the leave card.
    DisposeGoals();

    co_await LeaveWaitAsync(ct);
    if (Ex::Ui::ExpeditionTutorialScreen* screen = TutorialScreen())
        screen->ShowLeaveButton(false);
    expeditions.CompleteExpedition();

    // The task card would lie over the result's title: it steps aside while the result is open.
    HideScreen();
    const std::shared_ptr<Ex::Ui::ExpeditionResultScreenPresenter> result = MakeResult();
    co_await result->RunAsync(Ui::ScreenOpenType::Auto, ct);
    // A run cancelled with the level leaves the overlay alone.
    if (ct.IsCancellationRequested())
        co_return;
    ShowScreen(_info, nullptr, false, nullptr);
    ArmLeaveButton();
}

// Works through the quest's resource names one at a time. A row passes when the stock rises above
// its value at the moment the row began: with 4 in stock it needs 5, and spending down to 2 does
// not lower that mark. Stock owned beforehand therefore does not count.
Engine::Task<> ExpeditionTutorialStep::RunCollectAsync(Engine::CancellationToken ct) {
    if (Record().CollectCompleted || !_config->Quest.Collect)
        co_return;
    const std::vector<std::string> names = *_config->Quest.Collect;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Consumables::ConsumableData* data = GetConsumableData(names[i]);
        if (!data || !data->Id()) {
            Engine::Log::Warning("[Tutorial] Step '{}': the quest's Collect names '{}', which the catalogue lacks; the row is passed over",
                                 Path(), names[i]);
            continue;
        }
        const Engine::IReadOnlyReactiveProperty<int>& stock = GetConsumableAmountProp(*data->Id());
        const int start = stock.Value();
        _info.SetIcon(data->Sprite());
        _info.UpdateTaskText({UiScreensTutorialData()->ExpeditionCollect(), "Find a resource"});
        ShowScreen(_info, nullptr, false, nullptr);
        co_await Engine::WaitUntil([&stock, start] { return stock.Value() > start; }, ct);
        // The last row skips this: its completion is shown after the flag is stored, so an
        // interruption during the display does not reopen the goal.
        if (i + 1 < names.size())
            co_await ShowComplete();
    }
    Record().CollectCompleted = true;
    co_await ShowComplete();
}

bool ExpeditionTutorialStep::CheckChestsRequirement() const { return _chests >= _chestsTarget; }

// False until a run has set `_config`; a quest asking for 0 enemies passes at once.
bool ExpeditionTutorialStep::CheckEnemiesRequirement() const { return _config && _enemies >= _config->Quest.Enemies; }

// Ends without a card when the config lists no chests, the level has none, or as many are
// collected as the config lists. With 3 listed and 3 collected it is skipped; with 2 collected it
// runs.
Engine::Task<> ExpeditionTutorialStep::RunChestsCollectAsync(Player::PlayerFlow* player, Engine::CompositeDisposable& subscriptions,
                                                             Engine::CancellationToken ct) {
    if (_config->Chests.empty())
        co_return;
    const std::vector<Ex::ExpeditionChestFlow*> chests = GetObjects<Ex::ExpeditionChestFlow>();
    if (chests.empty())
        co_return;
    const int listed = static_cast<int>(_config->Chests.size());
    const int collected = static_cast<int>(std::count_if(chests.begin(), chests.end(), [](auto* c) { return c->IsCollected(); }));
    if (collected >= listed)
        co_return;
    _chestsTarget = _config->Quest.Chests;
    if (_chestsTarget > static_cast<int>(chests.size())) {
        // Otherwise the goal could never end.
        Engine::Log::Warning("[Tutorial] Step '{}': the quest asks for {} chests and the level places {}; it ends at {}", Path(),
                             _chestsTarget, chests.size(), chests.size());
        _chestsTarget = static_cast<int>(chests.size());
    }

    const auto* icons = LevelIcons();
    _info.SetMaxAmountToCollect(listed);
    _info.SetIcon(icons ? icons->ChestIcon() : kNoIcon);
    _info.UpdateTaskText({UiScreensTutorialData()->ExpeditionChestsCollect(), "Collect from the chests"});
    ShowScreen(_info, nullptr, false, nullptr);
    ScreenSetCollectedAmount(_chests);

    _items.assign(chests.begin(), chests.end());
    auto provider = std::make_shared<ExpeditionTargetProvider>(player, _items);
    _targetProvider = provider;
    SetFocusTarget(provider->Nearest());
    SetFocusProvider(provider);

    for (Ex::ExpeditionChestFlow* chest : chests) {
        const auto& flag = chest->CollectedPersistence();
        if (!flag)
            continue;
        subscriptions.Add(flag->ValueProperty().Subscribe([this](const bool& isCollected) {
            if (!isCollected)
                return;
            ++_chests;
            ScreenSetCollectedAmount(_chests);
        }));
    }
    co_await Engine::WaitUntil([this] { return CheckChestsRequirement(); }, ct);
    co_await ShowComplete();
}

Engine::Task<> ExpeditionTutorialStep::RunEnemiesKillAsync(Player::PlayerFlow* player, Engine::CompositeDisposable& subscriptions,
                                                           Engine::CancellationToken ct) {
    const std::vector<Combat::EnemySpawnerFlow*> spawners = GetObjects<Combat::EnemySpawnerFlow>();
    if (spawners.empty())
        co_return;
    // Kills are recounted from the spawners at each run, so earlier ones count. With 10 asked and
    // two spawners reporting 4 and 3 deaths, it starts at 7 and waits for 3 more.
    _enemies = 0;
    for (const Combat::EnemySpawnerFlow* spawner : spawners)
        _enemies += spawner->DiedCount();
    if (CheckEnemiesRequirement())
        co_return;

    const auto* icons = LevelIcons();
    _info.SetMaxAmountToCollect(_config->Quest.Enemies);
    _info.SetIcon(icons ? icons->EnemyIcon() : kNoIcon);
    _info.UpdateTaskText({UiScreensTutorialData()->ExpeditionEnemiesKill(), "Kill the enemy"});
    _items.assign(spawners.begin(), spawners.end());
    _targetProvider = std::make_shared<ExpeditionTargetProvider>(player, _items);
    SetFocusProvider(_targetProvider);
    ShowScreen(_info, nullptr, false, nullptr);
    ScreenSetCollectedAmount(_enemies);

    for (Combat::EnemySpawnerFlow* spawner : spawners) {
        Combat::EnemySpawner* enemySpawner = nullptr;
        if (!spawner->TryGet(enemySpawner))
            continue;
        subscriptions.Add(enemySpawner->OnEnemyDespawnAsObservable().Subscribe([this](const Engine::Unit&) {
            ++_enemies;
            ScreenSetCollectedAmount(_enemies);
        }));
    }
    co_await Engine::WaitUntil([this] { return CheckEnemiesRequirement(); }, ct);
    co_await ShowComplete();
}

// Gathers the pickups standing in the level and those that objects yield on death. Duplicates are
// not removed; the caller asks whether all are taken or uses the first match, and neither depends
// on uniqueness.
std::vector<Pickup::PickupFlow*> ExpeditionTutorialStep::PickupList() const {
    std::vector<Pickup::PickupFlow*> pickups = GetObjects<Pickup::PickupFlow>();
    for (World::WorldObjectFlow* object : GetObjects<World::WorldObjectFlow>()) {
        Combat::DropPickupableOnDeath* drop = nullptr;
        if (object->TryGet(drop) && drop->PickupFlow())
            pickups.push_back(drop->PickupFlow());
    }
    return pickups;
}

// Every gap reads as not taken: no id, no saved object under it, or no pickup flag on that object.
bool ExpeditionTutorialStep::IsSavedTaken(const World::WorldObjectId* id) const {
    if (!id)
        return false;
    auto storage = Resolve<Persistence::LevelPersistenceService>();
    std::shared_ptr<Persistence::PersistentObject> object;
    if (!storage->TryGet(*id, object) || !object)
        return false;
    auto flag = object->FirstOrDefault<Persistence::PickupPersistentComponent>();
    return flag && flag->Value();
}

// The pickup's own flag wins when it has one, even if it says false; the level storage is asked
// only in its absence.
bool ExpeditionTutorialStep::IsDeactivatePickup(const Pickup::PickupFlow& pickup) const {
    if (const Persistence::PickupPersistentComponent* flag = pickup.IsDeactivatePersistence())
        return flag->Value();
    return IsSavedTaken(pickup.TryGetId());
}

// Each quest row is matched to one pickup, shown as its own card and waited for. When the level
// has no pickups or all are taken, it returns without setting the flag, so the same test is made
// again on the next run.
Engine::Task<> ExpeditionTutorialStep::RunPickupsCollectAsync(Engine::CancellationToken ct) {
    if (Record().PickupsCompleted || !_config->Quest.Pickups)
        co_return;
    const std::vector<Pickup::PickupFlow*> pickups = PickupList();
    if (pickups.empty() || std::all_of(pickups.begin(), pickups.end(), [this](auto* p) { return IsDeactivatePickup(*p); }))
        co_return;
    const std::vector<Consumables::RewardAmountConfig> rows = *_config->Quest.Pickups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Consumables::RewardAmountConfig& row = rows[i];
        Pickup::PickupFlow* pickup = nullptr;
        // The first match wins. A candidate whose config cannot be read is skipped, and without a
        // configs service no candidate matches, so every row is passed over with a warning.
        for (Pickup::PickupFlow* candidate : pickups) {
            Pickup::PickupConfig config;
            if (!_configsService || !_configsService->TryGet(candidate->ConfigId(), config))
                continue;
            if (std::any_of(config.Rewards.begin(), config.Rewards.end(), [&row](const auto& r) { return r.Name == row.Name; })) {
                pickup = candidate;
                break;
            }
        }
        if (!pickup) {
            Engine::Log::Warning("[Tutorial] Step '{}': no pickup of the level gives the quest's find '{}'; the row is passed over",
                                 Path(), row.Name);
            continue;
        }
        const Consumables::ConsumableData* data = GetConsumableData(row.Name);
        _info.UpdateTaskText({UiScreensTutorialData()->ExpeditionPickupCollect(), "Find the Item"});
        _info.SetMaxAmountToCollect(row.Amount);
        _info.SetIcon(data ? data->Sprite() : kNoIcon);
        ShowScreen(_info, nullptr, false, nullptr);
        Engine::Transform* target = pickup->GetTransform();
        if (_pickupFocus)
            SetFocusTarget(target);
        // Two rows can match the same pickup, and a pickup may have been taken earlier; such a row
        // is completed at once, without FocusTargetAsync or a wait.
        if (IsDeactivatePickup(*pickup)) {
            ScreenSetCollectedAmount(1);
            co_await ShowComplete();
            continue;
        }
        if (_info.FocusOnStart() && _pickupFocus && _pickupFocusOnStart)
            FocusTargetAsync(target);
        // A dropped pickup may go with its carrier: then only the storage's flag answers.
        const Engine::Handle<Engine::Component> handle = pickup->GetHandle();
        const std::shared_ptr<World::WorldObjectId> id = pickup->Id();
        // The handle is tested before the raw pointer, which must not be used once the pickup is
        // destroyed; the id is held by shared ownership so the saved flag can still be found then.
        auto taken = [this, pickup, handle, id] { return handle.IsDestroyed() ? IsSavedTaken(id.get()) : IsDeactivatePickup(*pickup); };
        co_await Engine::WaitUntil(taken, ct);
        ScreenSetCollectedAmount(1);
        co_await Engine::Delay(0.5, ct);
        if (i + 1 < rows.size())
            co_await ShowComplete();
    }
    Record().PickupsCompleted = true;
    co_await ShowComplete();
}

// Needs a survivor count in both the quest and the config, and at least one survivor in the level;
// otherwise it returns and leaves the flag unset.
Engine::Task<> ExpeditionTutorialStep::RunRescueSurvivalsAsync(Engine::CancellationToken ct) {
    if (Record().SurvivalsCompleted || _config->Quest.Survivors == 0 || _config->Survivors == 0)
        co_return;
    const std::vector<Combat::SurvivorFlow*> survivors = GetObjects<Combat::SurvivorFlow>();
    if (survivors.empty())
        co_return;
    const int wanted = _config->Quest.Survivors;
    const auto* icons = LevelIcons();
    _info.SetMaxAmountToCollect(wanted);
    _info.SetIcon(icons ? icons->SurvivorIcon() : kNoIcon);
    _info.UpdateTaskText({UiScreensTutorialData()->ExpeditionFindSurvival(), "Find the Survivor"});
    ShowScreen(_info, nullptr, false, nullptr);
    int count = static_cast<int>(std::count_if(survivors.begin(), survivors.end(), [](auto* s) { return s->IsUnlocked(); }));
    ScreenSetCollectedAmount(std::min(count, wanted));
    // Survivors already unlocked count from the start. With 2 wanted and 3 unlocked the card shows
    // 2, `left` is -1 and the walk is skipped; with 1 unlocked, `left` is 1 and one more rescue is
    // awaited.
    int left = wanted - count;
    if (left >= 1) {
        for (Combat::SurvivorFlow* survivor : survivors) {
            // Tested only when the walk reaches it: one rescued meanwhile is passed over, not counted.
            if (survivor->IsUnlocked())
                continue;
            co_await Engine::Delay(0.5, ct);
            // The target may be met with survivors still locked. When 1 more is needed and 3 are
            // locked, the first rescue brings `left` to 0 and the walk stops here at the next one.
            if (left < 1)
                break;
            Engine::Transform* target = survivor->GetTransform();
            SetFocusTarget(target);
            if (_info.FocusOnStart())
                FocusTargetAsync(target);
            co_await Engine::WaitUntil([survivor] { return survivor->IsUnlocked(); }, ct);
            ++count;
            --left;
            ScreenSetCollectedAmount(count);
        }
    }
    // Also reached when the walk runs out of survivors before `left` gets to 0, so a quest asking
    // for more than the level holds still ends.
    Record().SurvivalsCompleted = true;
    co_await ShowComplete();
}

} // namespace Tarnvale::Gameplay::Tutorial
