/*
 * Keeps what an enemy spawner has to remember: its config, its pause state and spawn clock, and a
 * death counter held in the level's persistence. OnInit has to run before the config or the
 * counter mean anything. Deaths then go through AddDied into the counter, and the lifetime limit
 * and IsActive are both judged from it.
 */
#include "game/combat/enemies/EnemySpawnerFlow.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<EnemySpawnerFlow>& EnemySpawnerFlow::Fields() {
    static const Engine::FieldList<EnemySpawnerFlow> fields = Engine::FieldList<EnemySpawnerFlow>("EnemySpawnerFlow")
                                                                  .Base(WorldObjectsSpawnerFlow::Fields())
                                                                  .Field("_configId", &EnemySpawnerFlow::_configId);
    return fields;
}

void EnemySpawnerFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectsSpawnerFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

void EnemySpawnerFlow::OnInit() {
    if (!_configId)
        throw Engine::InvalidOperationException("Enemy spawner '" + ObjectName() + "' has no config id provider.");
    _config = Core::ConfigsServiceExtension::Get<EnemySpawnerConfig>(*Resolve<Core::IConfigsService>(), _configId->Id());
    // The counter is looked up by the spawner's own id, so a later init picks up the saved count
    // while the clock and both pause flags below start afresh.
    _diedEnemiesPersistence = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(
        *Resolve<Persistence::LevelPersistenceService>(), *Id());
    NextSpawnTime = 0;
    IsSpawnPaused = false;
    _isPaused = false;
}

int EnemySpawnerFlow::DiedCount() const { return _diedEnemiesPersistence ? _diedEnemiesPersistence->Value() : 0; }

void EnemySpawnerFlow::AddDied() {
    if (_diedEnemiesPersistence)
        _diedEnemiesPersistence->SetValue(_diedEnemiesPersistence->Value() + 1);
}

bool EnemySpawnerFlow::IsMaxDiedEnemies() const {
    // With a limit of 3, the third death makes this true; with a limit of 0 it stays false
    // whatever the count.
    return _config.MaxInLifetimeCount >= 1 && DiedCount() >= _config.MaxInLifetimeCount;
}

} // namespace Tarnvale::Gameplay::Combat
