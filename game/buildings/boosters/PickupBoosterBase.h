#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/buildings/boosters/BoosterArgs.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/buildings/boosters/IBooster.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Localization {
class RewardOptionPopupData;
}

namespace Tarnvale::Gameplay::Buildings {

/// The nearest pickup to `position` whose interactable holds no agent (the earlier one on a tie);
/// null when none qualifies. Allocates nothing.
BoosterPickupFlowBase* ChooseNearestPickup(const std::vector<BoosterPickupFlowBase*>& flows, const glm::vec3& position);

/// What the shield and speed boosters share: the saved first-take flag, the config, one run at a
/// time, and the level's pickups of the booster's kind, shown one at a time for PickUpDisableTime.
/// `ConfigT` has Price and PickUpDisableTime; `ComponentT` is the saved component with IsFirstTime.
/// Main thread only.
template <typename ArgsT, typename ConfigT, typename ComponentT>
class PickupBoosterBase : public IBooster {
public:
    ~PickupBoosterBase() override { Clear(); }

    void Init() {
        _boosterConfig = Core::ConfigsServiceExtension::Get<ConfigT>(*_configsService, _args.ConfigId);
        if (!_args.BoosterId)
            throw Engine::InvalidOperationException("The " + std::string(_kind) + " (config " + _args.ConfigId +
                                                    ") has no BoosterId.");
        if (Persistence::PersistenceServiceExtension::TryGetComponent(*_sharedPersistenceService, _boosterId, _component))
            return;
        _component = Persistence::PersistenceServiceExtension::GetOrAddComponent<ComponentT>(*_sharedPersistenceService, _boosterId);
        _component->IsFirstTime = true;
        OnNewComponent(*_component);
        _component->RequestSave();
    }

    void Run() {
        Clear();
        _cts = std::make_unique<Engine::CancellationTokenSource>();
        RunAsync(_cts->Token()).Forget();
    }

    void Clear() {
        if (!_cts)
            return;
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }

    bool IsFirstTime() const override { return _component && _component->IsFirstTime; }
    const Consumables::RewardAmountConfig& Price() const override { return _boosterConfig.Price; }
    const std::string& AdsLocation() const override { return _adsLocation; }
    const Persistence::PersistenceId& GetBoosterId() const override { return _boosterId; }

    /// The pickup shown now; null while none is.
    BoosterPickupFlowBase* ShownPickup() const { return _shown; }
    const ConfigT& Config() const { return _boosterConfig; }

protected:
    PickupBoosterBase(const char* kind, const char* adsLocation, ArgsT args, std::shared_ptr<World::WorldObjectsService> world,
                      std::shared_ptr<BoosterPlayer> player,
                      std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                      std::shared_ptr<Core::TimeService> time, std::shared_ptr<Core::IConfigsService> configsService,
                      std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData)
        : _args(std::move(args)), _world(std::move(world)), _player(std::move(player)),
          _sharedPersistenceService(std::move(sharedPersistenceService)), _time(std::move(time)),
          _configsService(std::move(configsService)), _rewardOptionData(std::move(rewardOptionData)),
          _boosterId(BoosterIdOf(_args.BoosterId)), _adsLocation(adsLocation), _kind(kind) {}

    /// Defaults of a component saved for the first time, beside IsFirstTime.
    virtual void OnNewComponent(ComponentT&) {}
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;

    /// Takes the level's pickups of type FlowT once they all run, hidden until one is shown.
    template <typename FlowT>
    Engine::Task<> GatherPickupsAsync(Engine::CancellationToken ct) {
        _pickups.clear();
        for (auto* flow : _world->template GetObjects<FlowT>())
            _pickups.push_back(flow);
        co_await Engine::WaitUntil([this] { return AllPickupsRun(); }, ct);
        for (auto* flow : _pickups)
            flow->SetActive(false);
    }

    /// Shows the free pickup nearest to the player and returns it; null when none is free now.
    /// The caller waits (PickUpDisableTime at most) and hides it; no coroutine, so a frame that
    /// finds none allocates nothing.
    BoosterPickupFlowBase* ShowNearestPickup() {
        BoosterPickupFlowBase* flow = ChooseNearestPickup(_pickups, _player->Position());
        if (!flow)
            return nullptr;
        flow->SetIsUsed(false);
        flow->SetActive(true);
        _shown = flow;
        return flow;
    }

    /// Hides the shown pickup: true when the player took it.
    bool HideShownPickup() {
        BoosterPickupFlowBase* flow = _shown;
        if (!flow)
            return false;
        flow->SetActive(false);
        _shown = nullptr;
        return flow->IsUsed();
    }

    ArgsT _args;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<BoosterPlayer> _player;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Localization::RewardOptionPopupData> _rewardOptionData;
    std::shared_ptr<ComponentT> _component;
    Persistence::PersistenceId _boosterId;
    std::string _adsLocation;
    ConfigT _boosterConfig;

private:
    bool AllPickupsRun() const {
        for (auto* flow : _pickups)
            if (!flow->IsRunning())
                return false;
        return true;
    }

    const char* _kind;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::vector<BoosterPickupFlowBase*> _pickups;
    BoosterPickupFlowBase* _shown = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
