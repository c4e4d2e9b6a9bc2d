/*
 * Stages a boss fight: a zone brings up its spawner, hides the reward, calls in minions when the
 * boss weakens, and shows the reward once the boss has died. The base class does the activation
 * and then hands over to OnWorkAsync, which the military zone overrides with a chain of waits on
 * the run token. FirstPhaseActivate runs beside that chain and takes the player found there as the
 * minions' target. OnClear releases what a fight leaves behind, and the probes at the end read the
 * state of the first registered zone.
 */
#include "game/expeditions/world/ExpeditionBossZone.h"

#include <algorithm>
#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/combat/health/Health.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/pickups/PickupView.h"
#include "game/interaction/pickups/PickupViewSprite.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
// A pickup may carry either kind of view, so both are tried; one with neither is left as it is.
void ShowRewardIndicator(Pickup::PickupFlow& pickup, bool visible) {
    if (auto* view = pickup.GetGameObject()->GetComponent<Pickup::PickupView>())
        view->SetVisibleOffscreenIndicator(visible);
    if (auto* sprite = pickup.GetGameObject()->GetComponent<Pickup::PickupViewSprite>())
        sprite->SetVisibleOffscreenIndicator(visible);
}
} // namespace

// ---- base ----

void ExpeditionsBossZoneFlowBase::OnInit() { _worldObjectsService = Resolve<World::WorldObjectsService>(); }

Engine::Task<> ExpeditionsBossZoneFlowBase::OnRunAsync(Engine::CancellationToken ct) {
    // Comes before the expedition check, so a zone without a spawner throws even in a level where
    // it would stage no fight.
    if (!_enemySpawnerFlow)
        throw Engine::InvalidOperationException("Boss zone '" + ObjectName() + "' has no _enemySpawnerFlow.");
    // A level played outside an expedition shows every zone as authored: no boss there.
    if (auto expeditions = TryResolve<ExpeditionsService>(); expeditions && !expeditions->IsExpedition())
        co_return;
    // The object is made active, then registered, then run. The reward and the minion spawners
    // below are brought in in the same order.
    _enemySpawnerFlow->GetGameObject()->SetActive(true);
    _worldObjectsService->AddObject(*_enemySpawnerFlow);
    // The registry may have run the level's objects before this zone added the spawner: the fight
    // must not depend on that order.
    if (!_enemySpawnerFlow->IsRunning())
        _worldObjectsService->RunObject(*_enemySpawnerFlow);
    // Awaited, so the zone's own run lasts as long as the work of the derived class.
    co_await OnWorkAsync(ct);
}

// A plain zone has no more to do once its spawner runs.
Engine::Task<> ExpeditionsBossZoneFlowBase::OnWorkAsync(Engine::CancellationToken) { co_return; }

void ExpeditionsBossZoneFlowBase::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _enemySpawnerFlow = map.MapAs(_enemySpawnerFlow);
}

const Engine::FieldList<ExpeditionsBossZoneFlowBase>& ExpeditionsBossZoneFlowBase::Fields() {
    static const Engine::FieldList<ExpeditionsBossZoneFlowBase> fields =
        Engine::FieldList<ExpeditionsBossZoneFlowBase>("ExpeditionsBossZoneFlowBase")
            .Base(WorldObjectFlow::Fields())
            .Field("_enemySpawnerFlow", &ExpeditionsBossZoneFlowBase::_enemySpawnerFlow);
    return fields;
}

// ---- military ----

Engine::Task<> ExpeditionsBossZoneFlowMilitary::OnWorkAsync(Engine::CancellationToken ct) {
    World::WorldObjectsService& world = WorldObjects();
    // The condition stores what it finds, so _playerFlow is set when the wait ends.
    // FirstPhaseActivate relies on that.
    co_await Engine::WaitUntil([&] { return (_playerFlow = world.FindFirstOrDefault<Player::PlayerFlow>()) != nullptr; }, ct);
    _disposable = std::make_unique<Engine::CompositeDisposable>();

    // The boss may spawn some frames after the player: only a spawner that can spawn no more
    // means there is no fight.
    Combat::EnemySpawnerFlow* spawner = GetSpawner();
    World::WorldObjectFlow* boss = nullptr;
    co_await Engine::WaitUntil(
        [&] {
            // The first live object of the spawner is taken as the boss. While there is none, the
            // wait goes on until the spawner has used up its spawns, and then ends with `boss`
            // still null.
            if (!spawner->Objects().empty())
                boss = spawner->Objects().front();
            return boss != nullptr || spawner->IsMaxDiedEnemies();
        },
        ct);
    if (!boss) {
        // The reward is hidden only further down, so leaving here does not touch it.
        Engine::Log::Warning("Boss not found");
        co_return;
    }
    // A count left from an earlier visit must not reveal the reward while this boss lives.
    const int diedWhenFound = spawner->DiedCount();

    // Both the provider and its id can be absent, and the search and the wait below need the id to
    // recognise the reward.
    if (!_pickupableId || !_pickupableId->Id())
        throw Engine::InvalidOperationException("Boss zone '" + ObjectName() + "' has no _pickupableId.");
    // A reward authored off under this zone stays out of the content selection, which switches
    // off every pickup of the zone that the quest does not list: the zone brings it in itself.
    for (auto* candidate : GetGameObject()->GetComponentsInChildren<Pickup::PickupFlow>(true)) {
        const auto* id = candidate->TryGetId();
        // Skips children with no id or another id. The registry lookup also skips a reward that is
        // already registered, so that it is not added and run a second time.
        if (!id || !(*id == *_pickupableId->Id()) || world.GetObject<Pickup::PickupFlow>(*id))
            continue;
        candidate->GetGameObject()->SetActive(true);
        world.AddObject(*candidate);
        world.RunObject(*candidate);
    }
    Pickup::PickupFlow* pickup = nullptr;
    // The reward need not be a child of this zone. One placed elsewhere in the level is found here
    // as soon as the registry has it.
    co_await Engine::WaitUntil([&] { return (pickup = world.GetObject<Pickup::PickupFlow>(*_pickupableId->Id())) != nullptr; },
                               ct);
    // Hidden only after it is registered, because the loop above had to switch an inactive reward
    // on to bring it in. The off-screen indicator is switched separately, so that it does not
    // point at a hidden reward.
    pickup->GetGameObject()->SetActive(false);
    ShowRewardIndicator(*pickup, false);

    auto* health = boss->Get<Combat::Health>();
    if (!health)
        throw Engine::InvalidOperationException("Boss '" + boss->ObjectName() + "' has no Health.");
    auto factory = TryResolve<Gameplay::Ui::ScreenFactory>();
    auto configs = Resolve<Core::IConfigsService>();
    // The boss is held as a general world object, but the config id belongs to EnemyFlow, hence
    // the second lookup by id.
    auto* enemy = boss->TryGetId() ? world.GetObject<Combat::EnemyFlow>(*boss->TryGetId()) : nullptr;
    if (!enemy)
        throw Engine::InvalidOperationException("Boss '" + boss->ObjectName() + "' is not an enemy in the registry.");
    const auto config = Core::ConfigsServiceExtension::Get<Combat::EnemyBossConfig>(*configs, enemy->ConfigId());
    if (config.HealthForFirstPhasePercent < 1 || config.HealthForFirstPhasePercent > 100) {
        // 0 would never start the second phase nor show the reward.
        Engine::Log::Error("[Expeditions] Config '{}': HealthForFirstPhasePercent {} is outside 1..100; boss zone '{}' "
                           "has no fight",
                           enemy->ConfigId(), config.HealthForFirstPhasePercent, ObjectName());
        // The reward was hidden above and has to come back before the zone gives up, or the player
        // could not reach it.
        pickup->GetGameObject()->SetActive(true);
        ShowRewardIndicator(*pickup, true);
        co_return;
    }

    // A level without screens (a bare test level) fights without the bar.
    if (factory) {
        _healthBar = std::make_shared<Gameplay::Ui::HealthBarPresenter>(*factory, *health);
        // Not awaited, so the bar runs beside the fight. It ends with the run token or earlier
        // through StopHealthBar.
        _healthBar->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, ct).Forget();
    }

    // A percent of 50 gives 0.5, so a boss with 200 health starts the phase below 100, not at
    // exactly 100. At 100 percent the first loss of health starts it.
    const float threshold = static_cast<float>(config.HealthForFirstPhasePercent) / 100.0f;
    co_await Engine::WaitUntil([&] { return health->HealthProp().Value() / health->MaxHealth() < threshold; }, ct);
    // Left to run on its own, because the boss can die while the minions are still spawning and
    // the wait below must notice it.
    FirstPhaseActivate(health, ct).Forget();

    // Death is read from the spawner's count, not from the boss's health, which may be refilled in
    // the pool. With 2 deaths counted when the boss was found, the third ends the wait.
    co_await Engine::WaitUntil([&] { return spawner->DiedCount() > diedWhenFound; }, ct);
    StopHealthBar();
    pickup->GetGameObject()->SetActive(true);
    ShowRewardIndicator(*pickup, true);
    // The reward is already visible when the camera turns to it, and the zone's run goes on until
    // the focus ends.
    co_await WaitFocus(pickup->GetTransform(), ct);
}

Engine::Task<> ExpeditionsBossZoneFlowMilitary::FirstPhaseActivate(Combat::Health* bossEnemyHealth, Engine::CancellationToken ct) {
    World::WorldObjectsService& world = WorldObjects();
    Combat::EnemySpawnerFlow* boss = GetSpawner();
    // The boss may already be gone at this point. The null pointer then counts as a removed boss
    // in the loop below.
    World::WorldObjectFlow* bossFlow = boss->Objects().empty() ? nullptr : boss->Objects().front();
    // OnClear does not empty this list, so a new fight has to do it here.
    _enemySpawnerFlows.clear();
    // Inactive children are searched too, since the spawners are switched on only below. The
    // boss's spawner is left out by pointer and also by id, so that another component with the
    // same id is not taken for a minion spawner.
    for (auto* spawner : GetGameObject()->GetComponentsInChildren<Combat::EnemySpawnerFlow>(true))
        if (spawner != boss && !(spawner->TryGetId() && boss->TryGetId() && *spawner->TryGetId() == *boss->TryGetId()))
            _enemySpawnerFlows.push_back(spawner);
    for (auto* spawner : _enemySpawnerFlows) {
        spawner->GetGameObject()->SetActive(true);
        world.AddObject(*spawner);
        world.RunObject(*spawner);
    }
    // Each spawner must hold exactly its MaxCount: with limits of 3 and 2, the wait ends at 3 and
    // 2 live minions. Without minion spawners it passes at once.
    co_await Engine::WaitUntil(
        [this] {
            for (auto* spawner : _enemySpawnerFlows)
                if (static_cast<int>(spawner->Objects().size()) != spawner->Config().MaxCount)
                    return false;
            return true;
        },
        ct);
    // Only the minions alive at this moment belong to the phase. Later spawns of the same spawners
    // are not added.
    _minions.clear();
    for (auto* spawner : _enemySpawnerFlows)
        _minions.insert(_minions.end(), spawner->Objects().begin(), spawner->Objects().end());
    auto alive = [](const std::vector<World::WorldObjectFlow*>& live, World::WorldObjectFlow* flow) {
        return std::find(live.begin(), live.end(), flow) != live.end();
    };
    while (true) {
        // Yields once per round, before any work, and is also where a cancelled run leaves the
        // loop.
        co_await Engine::NextFrame(ct);
        // Spawned objects are pooled: a taken minion that left its spawner may come back as a
        // later one, which the phase must leave alone.
        std::erase_if(_minions, [&](World::WorldObjectFlow* minion) {
            for (auto* spawner : _enemySpawnerFlows)
                if (alive(spawner->Objects(), minion))
                    return false;
            return true;
        });
        // The target is set again each frame, so a minion that loses it gets it back in the next
        // round.
        for (auto* minion : _minions)
            if (auto* work = minion->Get<Combat::EnemyWork>())
                work->SetPlayerTarget(_playerFlow);
        // A removed boss went back to its pool, where its health may be refilled.
        const bool bossRemoved = !bossFlow || !alive(boss->Objects(), bossFlow);
        // Either sign ends the phase: health at 0, or the boss missing from its spawner's list.
        if (bossEnemyHealth->HealthProp().Value() > 0.0f && !bossRemoved)
            continue;
        // The list was pruned earlier in this round, so the blow reaches only minions their
        // spawners still hold. It names no attacker.
        for (auto* minion : _minions)
            if (auto* health = minion->Get<Combat::Health>())
                health->ApplyDamage(nullptr, kMinionKillDamage);
        co_return;
    }
}

Engine::Task<> ExpeditionsBossZoneFlowMilitary::WaitFocus(Engine::Transform* target, Engine::CancellationToken ct) {
    // Either service may be absent and is then passed on as null. The handles stay in this
    // coroutine's locals, so the raw pointers taken from them last through the await.
    auto input = TryResolve<Player::PlayerInputService>();
    auto cameras = TryResolve<Interaction::ICameraTargetingService>();
    co_await ExpeditionCutIn::FocusAsync(input.get(), cameras.get(), target, kFocusSeconds, ct);
}

void ExpeditionsBossZoneFlowMilitary::StopHealthBar() {
    // The member is cleared before Stop is called, so a second call, such as the one from OnClear
    // after a finished fight, finds nothing to stop.
    if (_healthBar)
        std::exchange(_healthBar, nullptr)->Stop();
}

void ExpeditionsBossZoneFlowMilitary::OnClear() {
    // A run cancelled in mid-fight does not reach the stop that follows the boss's death, so the
    // bar is ended here as well.
    StopHealthBar();
    _minions.clear();
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

void ExpeditionsBossZoneFlowMilitary::OnCopied(const Engine::CopyMap& map) {
    ExpeditionsBossZoneFlowBase::OnCopied(map);
    _pickupableId = map.MapAs(_pickupableId);
}

const Engine::FieldList<ExpeditionsBossZoneFlowMilitary>& ExpeditionsBossZoneFlowMilitary::Fields() {
    static const Engine::FieldList<ExpeditionsBossZoneFlowMilitary> fields =
        Engine::FieldList<ExpeditionsBossZoneFlowMilitary>("ExpeditionsBossZoneFlowMilitary")
            .Base(ExpeditionsBossZoneFlowBase::Fields())
            .Field("_pickupableId", &ExpeditionsBossZoneFlowMilitary::_pickupableId);
    return fields;
}

namespace {
// Gives null without a level, a registry or a registered zone, which the probes report as no
// value. With several zones only the first one answers.
ExpeditionsBossZoneFlowMilitary* FirstFight(Engine::DiContainer* level) {
    auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
    return world ? world->FindRegisteredFirstOrDefault<ExpeditionsBossZoneFlowMilitary>() : nullptr;
}
} // namespace

void RegisterBossZoneProbes() {
    Utils::ScriptProbes::Register("BossBar", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* zone = FirstFight(level);
        if (!zone)
            return std::nullopt;
        return zone->HealthBar() != nullptr;
    });
    Utils::ScriptProbes::Register("BossHealth", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* zone = FirstFight(level);
        Combat::EnemySpawnerFlow* spawner = zone ? zone->GetSpawner() : nullptr;
        // Once the spawner has let go of the boss there is no value to report, which keeps "no
        // boss" apart from a health of 0.
        if (!spawner || spawner->Objects().empty())
            return std::nullopt;
        auto* health = spawner->Objects().front()->Get<Combat::Health>();
        if (!health)
            return std::nullopt;
        return health->HealthProp().Value();
    });
    Utils::ScriptProbes::Register("BossMinions", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* zone = FirstFight(level);
        if (!zone)
            return std::nullopt;
        // Counts what the minion spawners hold now, later spawns included, and not the phase's own
        // list. Of three minions with one at 0 health, it reports 2. Objects without Health are
        // left out.
        int alive = 0;
        for (auto* spawner : zone->MinionSpawners())
            for (auto* minion : spawner->Objects())
                if (auto* health = minion->Get<Combat::Health>(); health && health->HealthProp().Value() > 0.0f)
                    ++alive;
        return alive;
    });
    Utils::ScriptProbes::Register("BossReward", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* zone = FirstFight(level);
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        if (!zone || !world || !zone->PickupableId() || !zone->PickupableId()->Id())
            return std::nullopt;
        auto* pickup = world->GetObject<Pickup::PickupFlow>(*zone->PickupableId()->Id());
        // A reward not yet registered reads as false, the same as a hidden one. No value means
        // that the zone, the registry or the reward's id is absent.
        return pickup != nullptr && pickup->GetGameObject()->ActiveSelf();
    });
}

} // namespace Tarnvale::Gameplay::Expeditions
