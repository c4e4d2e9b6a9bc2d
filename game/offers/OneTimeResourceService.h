#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "game/offers/IOneTimeResourceService.h"
#include "game/offers/OneTimeResourceArgs.h"
#include "game/offers/OneTimeResourceConfig.h"
#include "game/offers/StatusView.h"
#include "game/progression/offers/OneTimeResourceReward.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Persistence {
class LevelPersistenceService;
}
namespace Tarnvale::World {
class WorldObjectsService;
class WorldObjectFlow;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}
namespace Tarnvale::Utils::Tutorial {
class TutorialFlow;
}

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

class PickupOneTimeResourceView;

/// Offers the consumables the current step still needs as pickups at free spots near the step's
/// target, each taken through the reward-option popup; offers not taken are saved in the level
/// storage and come back after a restart. A missing config or runner leaves the service off (the
/// level loads). Main thread; every wait counts game time.
class OneTimeResourceService : public IOneTimeResourceService {
public:
    static constexpr int UPDATE_INTERVAL = 100;
    static constexpr const char* kPlacement = "one_time_recource_RV";

    using Inject = Engine::Inject<Consumables::ConsumablesData, Core::IConfigsService, World::WorldObjectsService,
                                  Consumables::ConsumablesService, Toasts::ToastsService, Persistence::LevelPersistenceService,
                                  Audio::SoundService, Vfx::VfxService>;
    using Interfaces = Engine::Interfaces<IOneTimeResourceService, Engine::IDisposable>;

    OneTimeResourceService(std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                           std::shared_ptr<Core::IConfigsService> configs, std::shared_ptr<World::WorldObjectsService> world,
                           std::shared_ptr<Consumables::ConsumablesService> consumables,
                           std::shared_ptr<Toasts::ToastsService> toasts,
                           std::shared_ptr<Persistence::LevelPersistenceService> level,
                           std::shared_ptr<Audio::SoundService> sound, std::shared_ptr<Vfx::VfxService> vfx,
                           OneTimeResourceArgs args);
    ~OneTimeResourceService() override;

    void Init() override;
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;
    void Dispose() override;

    /// Whether Init found its config, spots' registry and runner.
    bool IsOn() const { return _on; }
    /// The saved pending offers (for the probe and tests).
    int SavedCount() const;
    /// The saved records of the pending offers; null while the service is off.
    Persistence::ResourcePersistentComponent* SavedRecords() const { return _persistentComponent.get(); }
    const std::vector<std::shared_ptr<StatusView>>& CurrentViews() const { return _currentViews; }
    const OneTimeResourceConfig& Config() const { return _config; }

    /// The amount offered now for `current` of `statusView`.
    int OfferedAmount(const StatusView& statusView, const ConsumableStatus& current) const;
    /// (share, is extra) of the consumable.
    std::pair<float, bool> GetPercentage(const Consumables::ConsumablePersistenceId& consumableId) const;
    /// What an offer for `rewards` is made of: the rewards still short (`held` below the need) of
    /// the config's kinds, in the step's order, at most `MaxResourcesPerMission`; with none short,
    /// the first reward when it is of those kinds. `held` may throw for a name it lacks.
    static std::vector<OneTimeResourceReward> SelectRewards(const std::vector<OneTimeResourceReward>& rewards,
                                                            const OneTimeResourceConfig& config,
                                                            const std::function<int(const std::string&)>& held);
    /// The free spot nearest `position`; null when none is free.
    PickupOneTimeResourceView* GetPickupView(const glm::vec3& position) const;

private:
    Engine::Task<> SelectAsync(Engine::CancellationToken ct);
    Engine::Task<> ProcessMission(Engine::CancellationToken ct, std::shared_ptr<StatusView> current);
    Engine::Task<> ProcessResource(std::shared_ptr<StatusView> statusView, std::shared_ptr<ConsumableStatus> current);
    void Grant(ConsumableStatus& consumable, int amount);
    void ResourceUsed(ConsumableStatus& consumable);
    void RetireOldest();
    void Restore(Engine::CancellationToken ct);
    /// Builds an offer for the current step when it qualifies; true when one was built.
    bool TryBuildOffer(Engine::CancellationToken ct);
    bool HasOffer(const std::string& id) const;

    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<Toasts::ToastsService> _toasts;
    std::shared_ptr<Persistence::LevelPersistenceService> _level;
    std::shared_ptr<Audio::SoundService> _sound;
    std::shared_ptr<Vfx::VfxService> _vfx;
    OneTimeResourceArgs _args;

    bool _on = false;
    OneTimeResourceConfig _config;
    std::vector<PickupOneTimeResourceView*> _views;
    Utils::Tutorial::TutorialFlow* _tutorialFlow = nullptr;
    World::WorldObjectFlow* _playerFlow = nullptr;
    std::shared_ptr<Persistence::ResourcePersistentComponent> _persistentComponent;
    std::vector<std::shared_ptr<StatusView>> _currentViews;
    bool _loggedNoSpot = false;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
