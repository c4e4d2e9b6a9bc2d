/*
 * Tutorial routines that wait for enemy deaths and show the count on the task screen. The
 * single-spawner routine looks up its spawner, ends early if the saved deaths already meet the
 * goal, and otherwise caps the spawner, points at a live creature and counts one kill per pass.
 * The multi-spawner routine adds up deaths and lifetime limits over its list and polls the total
 * each frame. Progress is read from DiedCount on the spawners, not stored in the steps. The cap
 * and the indicator are locals of the coroutine, so its end or cancellation undoes them.
 */
#include "game/progression/steps/EnemyKillTutorialSteps.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/progression/StepTargetScope.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

/// The cap of one live creature, lifted when the step's routine ends by any way out.
class SpawnerCap {
public:
    SpawnerCap(Combat::EnemySpawner* spawner, bool cap) {
        if (!spawner || !cap)
            return;
        // A handle is kept instead of the raw pointer, because the spawner can be destroyed while
        // the routine is suspended. An empty handle makes the destructor do nothing.
        _spawner = spawner->GetHandleAs<Combat::EnemySpawner>();
        spawner->SetMaxCount(1);
    }
    ~SpawnerCap() {
        if (Combat::EnemySpawner* spawner = _spawner.Get())
            spawner->ClearMaxCount();
    }
    // A copy's destructor would lift the cap while the original still relies on it.
    SpawnerCap(const SpawnerCap&) = delete;
    SpawnerCap& operator=(const SpawnerCap&) = delete;

private:
    Engine::Handle<Combat::EnemySpawner> _spawner;
};

bool Spawned(const Combat::EnemySpawnerFlow& spawner, const World::WorldObjectFlow* enemy) {
    // Compares addresses only and does not dereference `enemy`, so it can be asked about a
    // creature that is already gone.
    const auto& objects = spawner.Objects();
    return std::find(objects.begin(), objects.end(), enemy) != objects.end();
}

} // namespace

std::vector<Combat::Health*> EnemyKillTutorialStep::GetHealthTargets(const std::vector<World::WorldObjectFlow*>& objects) {
    std::vector<Combat::Health*> targets;
    for (World::WorldObjectFlow* object : objects) {
        Combat::Health* health = nullptr;
        // `health` is read only after TryGet succeeds. Objects without the component and those at
        // health 0 are left out, so the result can be shorter than the input.
        if (object->TryGet(health) && health->HealthProp().Value() > 0)
            targets.push_back(health);
    }
    return targets;
}

const Engine::FieldList<EnemyKillTutorialStep>& EnemyKillTutorialStep::Fields() {
    using S = EnemyKillTutorialStep;
    // Built on the first call and shared by later ones, with the base step's fields added first.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("EnemyKillTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_spawnerId", &S::_spawnerId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_isNeedSpawn", &S::_isNeedSpawn);
    return fields;
}

const World::WorldObjectId* EnemyKillTutorialStep::SpawnerId() const {
    // Unset covers both a missing asset and an asset without an id, the same two cases on which
    // EnemyKillAsync throws.
    return _spawnerId && _spawnerId->Id() ? _spawnerId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> EnemyKillTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // The lambda holds its own copy of the token and starts the routine only when invoked, so
    // building the list has no side effects.
    return {[this, ct] { return EnemyKillAsync(ct); }};
}

Engine::Task<> EnemyKillTutorialStep::EnemyKillAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    if (!_spawnerId || !_spawnerId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _spawnerId is not set.");
    Combat::EnemySpawnerFlow* spawner = co_await GetObjectAsync<Combat::EnemySpawnerFlow>(_spawnerId->Id(), ct);
    const int goal = _info.MaxAmountToCollect();
    // With a goal of 5 and 5 deaths already saved, the routine ends here, before it caps the
    // spawner or shows the task.
    if (spawner->DiedCount() >= goal)
        co_return;

    // A null component is accepted and leaves the spawner uncapped. The object must outlive the
    // waits below, since its destructor lifts the cap.
    SpawnerCap cap(spawner->GetGameObject()->GetComponent<Combat::EnemySpawner>(), _isNeedSpawn);
    auto spawned = [spawner] { return !spawner->Objects().empty(); };
    co_await Engine::WaitUntil(spawned, ct);
    co_await Engine::NextFrame(ct);
    std::vector<World::WorldObjectFlow*> enemies;
    // The spawner's live creatures; what it no longer lists has died.
    auto takeLive = [spawner, &enemies] {
        enemies.clear();
        for (World::WorldObjectFlow* enemy : spawner->Objects()) {
            Combat::Health* health = nullptr;
            if (enemy->TryGet(health) && health->HealthProp().Value() > 0)
                enemies.push_back(enemy);
        }
        return !enemies.empty();
    };
    if (!takeLive())
        co_return;

    // The check above guarantees at least one live creature, so front() is valid.
    Engine::Transform* first = enemies.front()->GetTransform();
    ShowScreen(_info, first, false, nullptr);
    StepTargetScope indicator(*this);
    indicator.ShowIndicator(first, _info.Icon());
    if (_info.FocusOnStart())
        FocusTargetAsync(first);

    if (goal >= 1) {
        ScreenSetCollectedAmount(spawner->DiedCount());
        // Despite its name this is the number of kills still missing: a goal of 5 with 2 saved
        // deaths gives 3, while the screen starts at 2.
        int currentDead = goal - spawner->DiedCount();
        int diedBefore = 0;
        auto anyDead = [spawner, &enemies, &diedBefore] {
            if (spawner->DiedCount() > diedBefore)
                return true;
            // The Spawned test must come first: a creature no longer listed may be destroyed, and
            // the short circuit keeps its pointer from being dereferenced.
            return std::any_of(enemies.begin(), enemies.end(), [spawner](World::WorldObjectFlow* enemy) {
                Combat::Health* health = nullptr;
                return !Spawned(*spawner, enemy) || (enemy->TryGet(health) && health->HealthProp().Value() <= 0);
            });
        };
        while (currentDead > 0) {
            co_await Engine::NextFrame(ct);
            // Between a death and the next spawn the spawner may hold no creature.
            co_await Engine::WaitUntil(takeLive, ct);
            // Sampled again on each pass, after a live creature is found, so that a death counted
            // earlier does not end the new wait at once.
            diedBefore = spawner->DiedCount();
            SetFocusTarget(enemies.front()->GetTransform());
            co_await Engine::WaitUntil(anyDead, ct);
            --currentDead;
            // With a goal of 5 and 3 kills missing, the first death leaves 2 and the screen shows
            // 3.
            ScreenSetCollectedAmount(goal - currentDead);
            RemoveFocusTarget();
        }
        // A pass can end on health reaching 0 before the spawner has raised its count, so the step
        // finishes only once DiedCount itself has reached the goal.
        auto reached = [spawner, goal] { return spawner->DiedCount() >= goal; };
        co_await Engine::WaitUntil(reached, ct);
    } else {
        auto gone = [spawner] { return spawner->Objects().empty(); };
        co_await Engine::WaitUntil(gone, ct);
    }
}

const Engine::FieldList<EnemiesKillTutorialStep>& EnemiesKillTutorialStep::Fields() {
    using S = EnemiesKillTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("EnemiesKillTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_spawnerIds", &S::_spawnerIds)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> EnemiesKillTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return EnemiesKillAsync(ct); }};
}

Engine::Task<> EnemiesKillTutorialStep::EnemiesKillAsync(Engine::CancellationToken ct) {
    std::vector<Combat::EnemySpawnerFlow*> spawnerFlows;
    for (const auto& id : _spawnerIds) {
        // Empty entries are skipped here, whereas the single-spawner step throws for an unset id.
        if (!id || !id->Id())
            continue;
        spawnerFlows.push_back(co_await GetObjectAsync<Combat::EnemySpawnerFlow>(id->Id(), ct));
    }
    // all_of is true for an empty range, so a list with no usable spawner ends the routine without
    // showing a task.
    const bool allDone = std::all_of(spawnerFlows.begin(), spawnerFlows.end(), [](const Combat::EnemySpawnerFlow* spawner) {
        return spawner->DiedCount() >= spawner->Config().MaxInLifetimeCount;
    });
    if (allDone)
        co_return;

    int enemyMax = 0;
    for (const Combat::EnemySpawnerFlow* spawner : spawnerFlows)
        enemyMax += spawner->Config().MaxInLifetimeCount;
    // The goal is computed, replacing any authored amount: limits of 3 and 5 give 8. It is set
    // before ShowScreen receives `_info`.
    _info.SetMaxAmountToCollect(enemyMax);
    ShowScreen(_info, nullptr, false, nullptr);
    while (true) {
        co_await Engine::NextFrame(ct);
        // Summed from scratch each frame, so a count restored from a save needs no special
        // handling. Deaths of 2 and 4 show as 6.
        int dead = 0;
        for (const Combat::EnemySpawnerFlow* spawner : spawnerFlows)
            dead += spawner->DiedCount();
        ScreenSetCollectedAmount(dead);
        if (dead >= enemyMax)
            co_return;
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
