/*
 * Decides when a spawner may make an enemy and which one, and moves enemies out of and back into
 * the creatures pool. The schedule lives on the EnemySpawnerFlow: the run sets the first spawn
 * time, CanSpawn tests it, OnSpawn moves it on or parks it when the place is full, and OnDespawn
 * restarts a parked one. Init finds the flow and the pool, so it must come before all of these.
 * The unlocking variant builds on the same init and despawn steps.
 */
#include "game/combat/enemies/EnemySpawner.h"

#include <algorithm>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreaturesPool.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::Random::EngineRandom;

const Engine::FieldList<EnemySpawner>& EnemySpawner::Fields() {
    static const Engine::FieldList<EnemySpawner> fields =
        Engine::FieldList<EnemySpawner>("EnemySpawner").Field("_skinConfigs", &EnemySpawner::_skinConfigs);
    return fields;
}

const Engine::FieldList<EnemySpawnerWithUnlock>& EnemySpawnerWithUnlock::Fields() {
    static const Engine::FieldList<EnemySpawnerWithUnlock> fields =
        Engine::FieldList<EnemySpawnerWithUnlock>("EnemySpawnerWithUnlock")
            .Base(EnemySpawner::Fields())
            .Field("_unlockWorldObject", &EnemySpawnerWithUnlock::_unlockWorldObject);
    return fields;
}

void EnemySpawner::OnInit() {
    WorldObjectsSpawnerBase::OnInit();
    _flow = GetFlow<EnemySpawnerFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("Enemy spawner '" + GetGameObject()->Name() + "' is not on an enemy spawner flow.");
    // Only a plain pointer to the pool is kept, so the pools service must outlive this spawner's
    // use of it.
    _pool = &_flow->Resolve<World::GameplayPoolsService>()->Get<CreaturesPool>();
}

void EnemySpawner::OnRun() {
    // Set before the base run, so that anything started there already finds the first delay in
    // place.
    _flow->NextSpawnTime = CalcNextSpawnTime(true);
    WorldObjectsSpawnerBase::OnRun();
}

float EnemySpawner::CalcNextSpawnTime(bool isFirstTime) const {
    // The result is a point in time, not a duration: an interval of 4 to 6 drawn at time 100 gives
    // a value between 104 and 106.
    const FloatRange& range = isFirstTime ? _flow->Config().Delay : _flow->Config().Interval;
    return EngineRandom::Range(range.Min, range.Max) + GetTime();
}

// An override of 0 counts as set and stops spawning; a negative one means the config's maximum, or
// 0 while there is no flow yet.
int EnemySpawner::CalcMaxCount() const { return _maxCount >= 0 ? _maxCount : (_flow ? _flow->Config().MaxCount : 0); }

bool EnemySpawner::CanSpawn(float time) {
    if (!_flow || _flow->IsPaused() || _flow->IsMaxDiedEnemies())
        return false;
    int allowed = CalcMaxCount();
    // A limit of 0 or less means no limit. Otherwise deaths use it up: with an alive maximum of 5,
    // a limit of 10 and 8 died, min(5, 10 - 8) allows 2 alive.
    const int lifetime = _flow->Config().MaxInLifetimeCount;
    if (lifetime > 0)
        allowed = std::min(allowed, lifetime - _flow->DiedCount());
    return static_cast<int>(_flow->Objects().size()) < allowed && time >= _flow->NextSpawnTime;
}

std::shared_ptr<World::WorldObjectId> EnemySpawner::CalcNextObjectId() {
    if (!_skinConfigs || _skinConfigs->Skins().empty())
        return nullptr;
    const auto& skins = _skinConfigs->Skins();
    // Each entry is equally likely, so a creature id listed twice comes up twice as often. The
    // index relies on Range leaving out its upper bound.
    return skins[static_cast<size_t>(EngineRandom::Range(0, static_cast<int>(skins.size())))].CreatureId;
}

Engine::Transform* EnemySpawner::GetSpawnPoint() { return WorldObjectsSpawnerBase::GetSpawnPoint(); }

World::WorldObjectFlow* EnemySpawner::CreateObject(const std::shared_ptr<World::WorldObjectId>& id, Engine::Transform* spawnPoint,
                                                   bool activateOnPop) {
    if (!_skinConfigs || _skinConfigs->Skins().empty() || !id)
        return nullptr;
    const auto& skins = _skinConfigs->Skins();
    // Entries that share a creature id spawn with the first one's skin and config id.
    const auto skin = std::find_if(skins.begin(), skins.end(),
                                   [&](const EnemySkinConfig& entry) { return entry.CreatureId && entry.CreatureId->Equals(*id); });
    if (skin == skins.end())
        return nullptr;
    Engine::GameObject* object = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(*_pool, *skin->CreatureId, activateOnPop);
    auto* enemy = object ? object->GetComponent<EnemyFlow>() : nullptr;
    if (!enemy)
        throw Engine::InvalidOperationException("The creature popped by spawner '" + GetGameObject()->Name() +
                                                "' is not an enemy.");
    // The args go in before the enemy is handed back, because EnemyFlow's init reads its config id
    // from them.
    enemy->SetArgs({_flow->Id(), skin->SkinId, spawnPoint, skin->ConfigId});
    return enemy;
}

void EnemySpawner::DestroyObject(World::WorldObjectFlow& flow) {
    // The pool is keyed by creature id, so the enemy's general id is cast back to one; a null id
    // fails the cast too and throws.
    auto creature = std::dynamic_pointer_cast<CreatureId>(flow.Id());
    if (!creature)
        throw Engine::InvalidOperationException("Enemy '" + flow.ObjectName() + "' of spawner '" + GetGameObject()->Name() +
                                                "' has no creature id.");
    Pools::KeyedSceneObjectPoolsStorageExtension::Push(*_pool, *creature, flow.GetGameObject());
}

void EnemySpawner::OnSpawn() {
    if (static_cast<int>(_flow->Objects().size()) < CalcMaxCount()) {
        _flow->NextSpawnTime = CalcNextSpawnTime(false);
        return;
    }
    // At the maximum the time is parked at the largest float, which keeps CanSpawn's time test
    // failing until OnDespawn draws a new interval.
    _flow->IsSpawnPaused = true;
    _flow->NextSpawnTime = std::numeric_limits<float>::max();
}

void EnemySpawner::OnDespawn() {
    // Only a parked schedule is restarted; a countdown already under way keeps its time, so a
    // death does not put off the next spawn.
    if (_flow->IsSpawnPaused) {
        _flow->IsSpawnPaused = false;
        _flow->NextSpawnTime = CalcNextSpawnTime(false);
    }
    // The death is recorded before subscribers are told, so they see the flow already updated.
    _flow->AddDied();
    _enemyDespawnSubject.OnNext(Engine::Unit{});
}

void EnemySpawnerWithUnlock::OnInit() {
    EnemySpawner::OnInit();
    _world = Flow()->Resolve<World::WorldObjectsService>();
    // The starting state comes from the lifetime limit alone, so an object revealed by an earlier,
    // single death starts hidden again. When it does show here it is only added to the registry,
    // not run as in OnDespawn.
    _isUnlocked = Flow()->IsMaxDiedEnemies();
    if (_unlockWorldObject) {
        _unlockWorldObject->GetGameObject()->SetActive(_isUnlocked);
        if (_isUnlocked)
            _world->AddObject(*_unlockWorldObject);
    }
}

void EnemySpawnerWithUnlock::OnDespawn() {
    EnemySpawner::OnDespawn();
    if (_isUnlocked)
        return;
    // The flag is set even when there is no object, so IsUnlocked reports the first death either
    // way, and later deaths return early instead of adding and running the object again.
    _isUnlocked = true;
    if (!_unlockWorldObject)
        return;
    _unlockWorldObject->GetGameObject()->SetActive(true);
    _world->AddObject(*_unlockWorldObject);
    _world->RunObject(*_unlockWorldObject);
}

} // namespace Tarnvale::Gameplay::Combat
