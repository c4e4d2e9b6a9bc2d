/*
 * Runs the shield offer as a coroutine loop: wait for a player, gather the pickups, then show one,
 * grant the shield if it was taken, wait until the shield is gone and cool down. The loop learns
 * of a take through the flow's used flag, while ActiveBooster only records that the first take is
 * spent. Init has to come before Run, because the loop works from the loaded config.
 */
#include "game/buildings/boosters/ShieldBooster.h"

#include "engine/async/Awaiters.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/core/services/time/TimeService.h"
#include "game/localization/RewardOptionPopupData.h"

namespace Tarnvale::Gameplay::Buildings {

ShieldBooster::ShieldBooster(ShieldBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                             std::shared_ptr<BoosterPlayer> player,
                             std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                             std::shared_ptr<Core::TimeService> time,
                             std::shared_ptr<Core::IConfigsService> configsService,
                             std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData)
    : PickupBoosterBase("shield booster", kAdsLocation, std::move(args), std::move(world), std::move(player),
                        std::move(sharedPersistenceService), std::move(time), std::move(configsService),
                        std::move(rewardOptionData)) {}

ShieldBooster::~ShieldBooster() {
    // Before the members the run reads go.
    Clear();
}

void ShieldBooster::ActiveBooster() {
    // No shield is given here; the pickup loop grants it when it hides the taken pickup.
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
    // The loop gets the same token, so Clear stops it even though this coroutine has finished.
    PickupFlowsWorkAsync(ct).Forget();
}

Engine::Task<> ShieldBooster::PickupFlowsWorkAsync(Engine::CancellationToken ct) {
    co_await GatherPickupsAsync<ShieldPickupFlow>(ct);
    auto shieldUsedUp = [this] { return PlayerShield() <= 0; };
    co_await Engine::WaitUntil(shieldUsedUp, ct);
    for (;;) {
        // Without this yield the continue below would spin within one frame while no pickup is
        // free.
        co_await Engine::Yield(ct);
        BoosterPickupFlowBase* flow = ShowNearestPickup();
        if (!flow)
            continue;
        float left = _boosterConfig.PickUpDisableTime;
        while (!flow->IsUsed() && left > 0) {
            co_await Engine::Yield(ct);
            left -= _time->GetDeltaTime();
        }
        // The used flag decides, not the timer, so a take in the very frame the time runs out
        // still counts.
        if (HideShownPickup())
            _player->SetShield(_boosterConfig.ShieldPoints);
        // After a lapsed pickup the shield is normally still 0, so only InactiveTime separates the
        // offers.
        co_await Engine::WaitUntil(shieldUsedUp, ct);
        co_await Engine::Delay(_boosterConfig.InactiveTime, ct);
    }
}

} // namespace Tarnvale::Gameplay::Buildings
