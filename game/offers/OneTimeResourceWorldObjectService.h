#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "game/offers/IOneTimeResourceWorldObjectService.h"
#include "game/offers/OneTimeResourceArgs.h"
#include "game/offers/OneTimeResourceConfig.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablesData;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class ResourceWorldObjectPersistentComponent;
struct WorldObjectResourceRV;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class GameplayPoolsService;
class WorldObjectsService;
class WorldObjectFlow;
} // namespace Tarnvale::World
namespace Tarnvale::Pools {
class OneTimeResourcePickupPool;
}
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}
namespace Tarnvale::Gameplay::OneTimeResource::Consumable {
class IOneTimeResourceStep;
class PickupOneTimeResourceView;
} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable

namespace Tarnvale::Gameplay::OneTimeResource::WorldObject {

/// The resources that marked breakable objects leave behind: each armed object waits on its
/// health; once it breaks, a pickup flies out to its landing spot and offers the resource through
/// the reward-option popup until it is taken or evicted (at most `MaxDestroyResources` live, the
/// one farthest from the player goes first). Saved per object name in the level storage, so a
/// taken offer never returns. A missing config or pool leaves the service off; the level loads.
/// Main thread; every wait counts game time.
class OneTimeResourceWorldObjectService : public IOneTimeResourceWorldObjectService {
public:
    static constexpr int UpdateInterval = 100;
    static constexpr const char* kPlacement = "one_time_recource_RV";

    /// One spawned offer: its pickup, the index of its saved record, its cancellation.
    struct Entry {
        Consumable::PickupOneTimeResourceView* View = nullptr;
        std::size_t Record = 0;
        std::shared_ptr<Engine::CancellationTokenSource> Cts;
    };

    using Inject = Engine::Inject<World::WorldObjectsService, Consumables::ConsumablesData, World::GameplayPoolsService,
                                  Toasts::ToastsService, Audio::SoundService, Vfx::VfxService, Core::IConfigsService,
                                  Persistence::LevelPersistenceService>;
    using Interfaces = Engine::Interfaces<IOneTimeResourceWorldObjectService, Engine::IDisposable>;

    OneTimeResourceWorldObjectService(std::shared_ptr<World::WorldObjectsService> world,
                                      std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                                      std::shared_ptr<World::GameplayPoolsService> pools,
                                      std::shared_ptr<Toasts::ToastsService> toasts, std::shared_ptr<Audio::SoundService> sound,
                                      std::shared_ptr<Vfx::VfxService> vfx, std::shared_ptr<Core::IConfigsService> configs,
                                      std::shared_ptr<Persistence::LevelPersistenceService> level,
                                      Consumable::OneTimeResourceArgs args);
    ~OneTimeResourceWorldObjectService() override;

    void Init() override;
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;
    void Dispose() override {}

    /// Whether Init found its config, pool and saved object.
    bool IsOn() const { return _on; }
    /// The saved records; null while the service is off.
    Persistence::ResourceWorldObjectPersistentComponent* SavedRecords() const { return _persistentComponent.get(); }
    /// Saved records marked taken or evicted.
    int TakenCount() const;
    const std::vector<Entry>& Spawned() const { return _worldObjectResources; }
    const Consumable::OneTimeResourceConfig& Config() const { return _config; }
    /// The record key of a scene object named `name`.
    static std::string RecordKey(const std::string& name);

private:
    using ResourceUsedCallback =
        std::function<void(int, Consumable::PickupOneTimeResourceView*, const Consumables::ConsumableData&, std::size_t)>;

    Engine::Task<> WatchAsync(World::WorldObjectFlow* worldObject, Engine::CancellationToken ct);
    Engine::Task<> ProcessResource(const Consumable::IOneTimeResourceStep& resourseInfo, World::WorldObjectFlow& worldObject,
                                   std::shared_ptr<Engine::CancellationTokenSource> cts, const ResourceUsedCallback& resourceUsed);
    void ResourceUsed(Consumable::PickupOneTimeResourceView* pickUpView, std::size_t record,
                      Engine::CancellationTokenSource& cts, bool forceDeactive);
    void EvictFarthest();
    Engine::Task<Consumable::PickupOneTimeResourceView*> SpawnPickupView(const Consumables::ConsumableData& consumableData,
                                                                       glm::vec3 startPosition, glm::vec3 targetPosition,
                                                                       Engine::CancellationToken ct);
    Persistence::WorldObjectResourceRV& RecordAt(std::size_t index) const;
    glm::vec3 PlayerPosition() const;

    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<World::GameplayPoolsService> _pools;
    std::shared_ptr<Toasts::ToastsService> _toasts;
    std::shared_ptr<Audio::SoundService> _sound;
    std::shared_ptr<Vfx::VfxService> _vfx;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<Persistence::LevelPersistenceService> _level;
    Consumable::OneTimeResourceArgs _args;

    bool _on = false;
    Consumable::OneTimeResourceConfig _config;
    Pools::OneTimeResourcePickupPool* _pickupPool = nullptr;
    World::WorldObjectFlow* _playerFlow = nullptr;
    std::vector<World::WorldObjectFlow*> _worldObjects;
    std::shared_ptr<Persistence::ResourceWorldObjectPersistentComponent> _persistentComponent;
    std::vector<Entry> _worldObjectResources;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::WorldObject
