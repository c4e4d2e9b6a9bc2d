#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"
#include "game/player/spawner/PlayerSpawnerConfig.h"

namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Player {

/// The flow of the player spawner: its config and its spawn clock (PlayerSpawner keeps it).
class PlayerSpawnerFlow : public Interaction::WorldObjectsSpawnerFlow {
public:
    PlayerSpawnerFlow() = default;
    /// The authored config id; a fresh clock.
    PlayerSpawnerFlow(const PlayerSpawnerFlow& other)
        : WorldObjectsSpawnerFlow(other), _configId(other._configId) {}

    const PlayerSpawnerConfig& Config() const { return _config; }
    /// Game time in seconds before which no spawn happens; 0 at start.
    float NextSpawnTime = 0.0f;
    /// True while a spawned player is alive.
    bool IsSpawnPaused = false;

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PlayerSpawnerFlow>& Fields();

protected:
    /// Loads the config: "Can not resolve ID = <id>" when it is missing.
    void OnInit() override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    PlayerSpawnerConfig _config;
};

} // namespace Tarnvale::Gameplay::Player
