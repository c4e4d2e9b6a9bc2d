#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectId;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Combat {
class Health;
class WeaponAgent;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Gameplay::Buildings {

/// The level's player as the boosters read it: the first player flow of the registry, its weapons
/// and its health. Read every frame, so nothing here allocates; the player's parts are looked up
/// once per player object.
class BoosterPlayer {
public:
    explicit BoosterPlayer(std::shared_ptr<World::WorldObjectsService> world);
    virtual ~BoosterPlayer() = default;

    /// False while the level has no player.
    virtual bool HasPlayer() const { return Player() != nullptr; }
    /// The player owns a weapon of that type.
    virtual bool OwnsWeaponType(const World::WorldObjectId& weaponType) const;
    /// The player's shield; 0 without a player or a Health.
    virtual float Shield() const;
    /// Gives the player's Health that shield; nothing without one.
    virtual void SetShield(float shield);
    /// The player's position; the origin without a player.
    virtual glm::vec3 Position() const;

protected:
    BoosterPlayer() = default;

private:
    World::WorldObjectFlow* Player() const;
    void Refresh(World::WorldObjectFlow* player) const;

    std::shared_ptr<World::WorldObjectsService> _world;
    mutable World::WorldObjectFlow* _cached = nullptr;
    mutable Combat::WeaponAgent* _weapons = nullptr;
    mutable Combat::Health* _health = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
