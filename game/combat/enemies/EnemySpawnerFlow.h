#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/enemies/EnemySpawnerConfig.h"
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"
#include "game/world/IExpeditionItem.h"

namespace Tarnvale::Persistence {
class EnemySpawnerPersistentComponent;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

/// The flow of an enemy spawner: its config, the saved count of its enemies that died, and its
/// spawn clock. An expedition item while none of its enemies has died yet.
class EnemySpawnerFlow : public Interaction::WorldObjectsSpawnerFlow, public World::IExpeditionItem {
public:
    EnemySpawnerFlow() = default;
    EnemySpawnerFlow(const EnemySpawnerFlow& other) : WorldObjectsSpawnerFlow(other), _configId(other._configId) {}

    /// The lifetime limit is set (at least 1) and reached.
    bool IsMaxDiedEnemies() const;
    /// A paused spawner spawns nothing; its living enemies go on.
    void Pause(bool pause) { _isPaused = pause; }
    bool IsPaused() const { return _isPaused; }
    const EnemySpawnerConfig& Config() const { return _config; }
    /// The saved died count; 0 before the first init.
    int DiedCount() const;
    void AddDied();

    Engine::Transform* Transform() const override { return GetTransform(); }
    bool IsActive() const override { return DiedCount() == 0; }

    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

    float NextSpawnTime = 0;
    bool IsSpawnPaused = false;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<EnemySpawnerFlow>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" when the config id names no EnemySpawnerConfig, and
    /// InvalidOperationException without a config id provider.
    void OnInit() override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    EnemySpawnerConfig _config;
    std::shared_ptr<Persistence::EnemySpawnerPersistentComponent> _diedEnemiesPersistence;
    bool _isPaused = false;
};

} // namespace Tarnvale::Gameplay::Combat
