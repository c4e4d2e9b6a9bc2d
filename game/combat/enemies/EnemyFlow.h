#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/enemies/EnemyArgs.h"
#include "game/combat/enemies/EnemyConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class NavMeshAgent;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

class CreatureMotion;
class Die;
class EnemyWorkBase;

/// An enemy: a world object made from a pooled template by a spawner, which sets its args before
/// the registry initialises it. Its init writes the spawn's config id into the object's config id
/// provider (so every component of the enemy reads that id), reads its EnemyConfig and sets the
/// walking speed. Its run picks one work at a time, in list (priority) order, one check interval
/// after the previous one ended; with no work able to run it waits for its death, and its run
/// ends there.
class EnemyFlow : public World::WorldObjectFlow {
public:
    static constexpr float kDefaultCheckWorksInterval = 0.1f;

    EnemyFlow() = default;
    /// The authored fields; no args and no config.
    EnemyFlow(const EnemyFlow& other);

    /// Stores the spawn's args; set before the enemy's init.
    void SetArgs(EnemyArgs args) { _args = std::move(args); }
    void SetSpawnPoint(Engine::Transform* point) { _args.SpawnPoint = point; }

    const std::shared_ptr<EnemySkinId>& SkinId() const { return _args.SkinId; }
    Engine::Transform* SpawnPoint() const { return _args.SpawnPoint; }
    const EnemyConfig& Config() const { return _config; }
    /// The id the config id provider holds now (the spawn's, after the init); empty without one.
    const std::string& ConfigId() const;
    const std::shared_ptr<World::WorldObjectId>& GetSpawnerId() const { return _args.SpawnerId; }
    CreatureMotion* Motion() const { return _motion; }
    /// The navigation agent of the enemy's motion, or null.
    Engine::NavMeshAgent* NavMeshAgent() const;
    float CheckWorksInterval() const { return _checkWorksInterval; }
    const std::vector<EnemyWorkBase*>& Works() const { return _works; }
    /// The works that can execute now, in list order.
    std::vector<EnemyWorkBase*> GetAvailableWorks() const;
    /// The world position as it was at this frame's first ask: every enemy reads the others' each
    /// frame to keep clear of them, and one chain walk per enemy and frame serves them all.
    glm::vec3 FramePosition() const;

    /// Authoring, for enemies built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetMotion(CreatureMotion* motion) { _motion = motion; }
    std::vector<EnemyWorkBase*>& AuthoredWorks() { return _works; }
    void SetCheckWorksInterval(float seconds) { _checkWorksInterval = seconds; }

    static const Engine::FieldList<EnemyFlow>& Fields();

protected:
    /// Throws InvalidOperationException without a config id provider, and the config service's
    /// "Can not resolve ID = <id>" when the spawn's config id names no EnemyConfig.
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    CreatureMotion* _motion = nullptr;
    std::vector<EnemyWorkBase*> _works;
    float _checkWorksInterval = kDefaultCheckWorksInterval;
    EnemyArgs _args;
    Die* _die = nullptr;
    EnemyConfig _config;
    mutable glm::vec3 _framePosition{0.0f};
    mutable std::int64_t _framePositionFrame = -1;
};

} // namespace Tarnvale::Gameplay::Combat
