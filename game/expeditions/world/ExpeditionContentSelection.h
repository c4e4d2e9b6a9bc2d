#pragma once

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
}
namespace Tarnvale::Utils::Random {
class ISystemRandom;
}
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
class SurvivorFlow;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Gameplay::Expeditions {

struct ExpeditionConfig;
struct ExpeditionsConfig;
class ExpeditionChestFlow;
class ExpeditionWorldObjectSpawnerFlow;

/// What the flow needs to choose the content of the expedition being played.
struct ExpeditionContentContext {
    Engine::Transform* ObjectsRoot = nullptr;
    int ExpeditionIndex = -1;
    const ExpeditionsConfig* EntryConfig = nullptr;
    const ExpeditionConfig* Config = nullptr;
    Utils::Random::ISystemRandom* Random = nullptr;
    Persistence::LevelPersistenceService* LevelPersistence = nullptr;
    Core::IConfigsService* Configs = nullptr;
    /// May be null (no enemy spawner is added or run then).
    World::WorldObjectsService* WorldObjects = nullptr;
};

/// Switches on the part of an expedition zone's content that this run uses: enemy spawners (added
/// and run here), chests with their reward lists, pickups, weapon-target spawners and survivors.
/// Spawners and chests chosen before are recognised by their saved objects, so a restart shows the
/// same content. Main thread; once per level start.
class ExpeditionContentSelection {
public:
    /// The zone of the expedition index: the zone selection's zone there, else the whole root.
    static Engine::GameObject* FindZone(Engine::Transform* objectsRoot, int expeditionIndex);

    void Select(const ExpeditionContentContext& context);
    /// RemoveRecords, then forgets the lists.
    void Clear(Engine::Transform* objectsRoot, Persistence::LevelPersistenceService& storage);
    /// Removes the saved objects of every enemy spawner, chest, weapon-target spawner and zone
    /// selection under the root, inactive ones included, by their ids: what one run chose and
    /// opened. Needs no selection, so a new run clears an earlier one that was cut off.
    static void RemoveRecords(Engine::Transform* objectsRoot, Persistence::LevelPersistenceService& storage);

    const std::vector<Combat::EnemySpawnerFlow*>& EnemySpawners() const { return _expeditionEnemySpawners; }
    const std::vector<ExpeditionChestFlow*>& Chests() const { return _expeditionChests; }
    const std::vector<ExpeditionWorldObjectSpawnerFlow*>& WeaponTargetsSpawners() const {
        return _expeditionWeaponTargetsSpawners;
    }
    /// Every survivor of the zone, in hierarchy order; the first ones are on.
    const std::vector<Combat::SurvivorFlow*>& Survivors() const { return _expeditionsSurvivors; }

private:
    void SelectEnemies(const ExpeditionContentContext& c, Engine::GameObject& zone);
    void SelectChests(const ExpeditionContentContext& c, Engine::GameObject& zone);
    /// The chests with a list of their own, anywhere under the root, get it.
    static void HandOwnRewards(const ExpeditionContentContext& c);
    static void SelectPickups(const ExpeditionContentContext& c, Engine::GameObject& zone);
    void SelectWeaponTargets(const ExpeditionContentContext& c, Engine::GameObject& zone);
    static void RestoreWorldObjects(const ExpeditionContentContext& c, Engine::GameObject& zone);
    void SelectSurvivors(const ExpeditionContentContext& c, Engine::GameObject& zone);

    std::vector<Combat::EnemySpawnerFlow*> _expeditionEnemySpawners;
    std::vector<ExpeditionChestFlow*> _expeditionChests;
    std::vector<ExpeditionWorldObjectSpawnerFlow*> _expeditionWeaponTargetsSpawners;
    std::vector<Combat::SurvivorFlow*> _expeditionsSurvivors;
};

} // namespace Tarnvale::Gameplay::Expeditions
