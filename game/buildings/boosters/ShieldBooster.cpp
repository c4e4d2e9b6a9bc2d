#include "game/buildings/boosters/ShieldBooster.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/buildings/boosters/SpeedUpBooster.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

ShieldBooster::ShieldBooster(ShieldBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                             std::shared_ptr<BoosterPlayer> player,
                             std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                             std::shared_ptr<Core::TimeService> time,
                             std::shared_ptr<Core::IConfigsService> configsService,
                             std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData)
    : _args(std::move(args)), _world(std::move(world)), _player(std::move(player)),
      _sharedPersistenceService(std::move(sharedPersistenceService)), _time(std::move(time)),
      _configsService(std::move(configsService)), _rewardOptionData(std::move(rewardOptionData)),
      _boosterId(BoosterIdOf(_args.BoosterId)) {}

ShieldBooster::~ShieldBooster() {
    Clear();
}

void ShieldBooster::Init() {
    _boosterConfig = Core::ConfigsServiceExtension::Get<ShieldBoosterConfig>(*_configsService, _args.ConfigId);
    if (!_args.BoosterId)
        throw Engine::InvalidOperationException("The shield booster (config " + _args.ConfigId + ") has no BoosterId.");
    if (Persistence::PersistenceServiceExtension::TryGetComponent(*_sharedPersistenceService, _boosterId, _component))
        return;
    _component =
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::ShieldBoosterPersistentComponent>(*_sharedPersistenceService, _boosterId);
    _component->IsFirstTime = true;
    _component->RequestSave();
}

void ShieldBooster::Run() {
    Clear();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(_cts->Token()).Forget();
}

void ShieldBooster::Clear() {
    if (!_cts)
        return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

bool ShieldBooster::IsFirstTime() const {
    return _component && _component->IsFirstTime;
}

void ShieldBooster::ActiveBooster() {
    _component->IsFirstTime = false;
    _component->RequestSave();
}

std::pair<const Localization::DynamicLocalizationBinding*, std::string> ShieldBooster::BoosterLabel() const {
    return {_rewardOptionData ? &_rewardOptionData->Shield() : nullptr, kLabel};
}

float ShieldBooster::PlayerShield() const {
    return _player->Shield();
}

Engine::Task<> ShieldBooster::RunAsync(Engine::CancellationToken ct) {
    while (!_player->HasPlayer())
        co_await Engine::Yield(ct);
    PickupFlowsWorkAsync(ct).Forget();
}

Engine::Task<> ShieldBooster::PickupFlowsWorkAsync(Engine::CancellationToken ct) {
    _shieldFlows.clear();
    for (auto* flow : _world->GetObjects<ShieldPickupFlow>())
        _shieldFlows.push_back(flow);
    auto allRun = [this] {
        for (auto* flow : _shieldFlows)
            if (!flow->IsRunning())
                return false;
        return true;
    };
    auto shieldUsedUp = [this] { return PlayerShield() <= 0; };
    co_await Engine::WaitUntil(allRun, ct);
    for (auto* flow : _shieldFlows)
        flow->SetActive(false);
    co_await Engine::WaitUntil(shieldUsedUp, ct);
    for (;;) {
        co_await Engine::Yield(ct);
        auto* flow = ChooseNearestPickup(_shieldFlows, _player->Position());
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
        if (flow->IsUsed())
            _player->SetShield(_boosterConfig.ShieldPoints);
        co_await Engine::WaitUntil(shieldUsedUp, ct);
        co_await Engine::Delay(_boosterConfig.InactiveTime, ct);
    }
}

} // namespace Tarnvale::Gameplay::Buildings
