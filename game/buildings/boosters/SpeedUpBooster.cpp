#include "game/buildings/boosters/SpeedUpBooster.h"

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Transform.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

BoosterPickupFlowBase* ChooseNearestPickup(const std::vector<BoosterPickupFlowBase*>& flows, const glm::vec3& position) {
    BoosterPickupFlowBase* best = nullptr;
    float bestDistance = 0;
    for (auto* flow : flows) {
        auto* interactable = flow->Interactable();
        if (!interactable || interactable->HasAgent())
            continue;
        const float distance = glm::distance(interactable->GetTransform()->Position(), position);
        if (!best || distance < bestDistance) {
            best = flow;
            bestDistance = distance;
        }
    }
    return best;
}

SpeedUpBooster::SpeedUpBooster(SpeedUpBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                               std::shared_ptr<BoosterPlayer> player,
                               std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                               std::shared_ptr<Core::TimeService> time,
                               std::shared_ptr<Core::IConfigsService> configsService,
                               std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData)
    : _args(std::move(args)), _world(std::move(world)), _player(std::move(player)),
      _sharedPersistenceService(std::move(sharedPersistenceService)), _time(std::move(time)),
      _configsService(std::move(configsService)), _rewardOptionData(std::move(rewardOptionData)),
      _boosterId(BoosterIdOf(_args.BoosterId)) {}

SpeedUpBooster::~SpeedUpBooster() {
    Clear();
}

void SpeedUpBooster::Init() {
    _boosterConfig = Core::ConfigsServiceExtension::Get<SpeedUpBoosterConfig>(*_configsService, _args.ConfigId);
    if (!_args.BoosterId)
        throw Engine::InvalidOperationException("The speed booster (config " + _args.ConfigId + ") has no BoosterId.");
    if (Persistence::PersistenceServiceExtension::TryGetComponent(*_sharedPersistenceService, _boosterId, _component))
        return;
    _component =
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::SpeedUpBoosterPersistentComponent>(*_sharedPersistenceService, _boosterId);
    _component->IsFirstTime = true;
    _component->ActiveTime = -1;
    _component->RequestSave();
}

void SpeedUpBooster::Run() {
    Clear();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(_cts->Token()).Forget();
}

void SpeedUpBooster::Clear() {
    if (!_cts)
        return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

bool SpeedUpBooster::IsFirstTime() const {
    return _component && _component->IsFirstTime;
}

void SpeedUpBooster::ActiveBooster() {
    _component->ActiveTime = _time->GetUtcTime();
    _component->IsFirstTime = false;
    // Saved at once: a kill or a quit right after the take must not lose the boost or the free take.
    _component->RequestSave();
    _activeTimeLeft = _boosterConfig.UsageTime;
}

std::pair<const Localization::DynamicLocalizationBinding*, std::string> SpeedUpBooster::BoosterLabel() const {
    return {_rewardOptionData ? &_rewardOptionData->SpeedUp() : nullptr, kLabel};
}

void SpeedUpBooster::SetBoosterTime() {
    if (_component->ActiveTime <= 0)
        return;
    const double elapsed = _time->GetUtcTime() - _component->ActiveTime;
    if (elapsed > 0)
        _activeTimeLeft = static_cast<float>(_boosterConfig.UsageTime - elapsed);
}

Engine::Task<> SpeedUpBooster::RunAsync(Engine::CancellationToken ct) {
    while (!_player->HasPlayer())
        co_await Engine::Yield(ct);
    SetBoosterTime();
    PickupFlowsWorkAsync(ct).Forget();
    for (;;) {
        co_await Engine::Yield(ct);
        if (_activeTimeLeft <= 0)
            continue;
        _onSpeedUpBoosted.OnNext(true);
        while (_activeTimeLeft > 0) {
            co_await Engine::Yield(ct);
            _activeTimeLeft -= _time->GetDeltaTime();
        }
        _onSpeedUpBoosted.OnNext(false);
        _activeTimeLeft = 0;
    }
}

Engine::Task<> SpeedUpBooster::PickupFlowsWorkAsync(Engine::CancellationToken ct) {
    _speedUpFlows.clear();
    for (auto* flow : _world->GetObjects<SpeedUpPickupFlow>())
        _speedUpFlows.push_back(flow);
    auto allRun = [this] {
        for (auto* flow : _speedUpFlows)
            if (!flow->IsRunning())
                return false;
        return true;
    };
    co_await Engine::WaitUntil(allRun, ct);
    for (auto* flow : _speedUpFlows)
        flow->SetActive(false);
    for (;;) {
        co_await Engine::Yield(ct);
        if (_activeTimeLeft <= 0) {
            auto* flow = ChooseNearestPickup(_speedUpFlows, _player->Position());
            if (!flow)
                continue;
            flow->SetIsUsed(false);
            flow->SetActive(true);
            _shown = flow;
            float left = _boosterConfig.PickUpDisableTime;
            while (!flow->IsUsed() && left > 0) {
                co_await Engine::Yield(ct);
                left -= _time->GetDeltaTime();
            }
            flow->SetActive(false);
            _shown = nullptr;
        }
        while (_activeTimeLeft > 0)
            co_await Engine::Yield(ct);
        co_await Engine::Delay(_boosterConfig.InactiveTime, ct);
    }
}

} // namespace Tarnvale::Gameplay::Buildings
