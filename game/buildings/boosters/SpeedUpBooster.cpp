/*
 * Two coroutines on one token share _activeTimeLeft: RunAsync counts it down and announces the
 * start and end of a boost, and the pickup loop reads it to know when to offer again.
 * ActiveBooster refills it and saves the UTC start, from which SetBoosterTime works out the rest
 * after a restart. Init has to come before Run, since both the saved component and the config are
 * read.
 */
#include "game/buildings/boosters/SpeedUpBooster.h"

#include "engine/async/Awaiters.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/core/services/time/TimeService.h"
#include "game/localization/RewardOptionPopupData.h"

namespace Tarnvale::Gameplay::Buildings {

SpeedUpBooster::SpeedUpBooster(SpeedUpBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                               std::shared_ptr<BoosterPlayer> player,
                               std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                               std::shared_ptr<Core::TimeService> time,
                               std::shared_ptr<Core::IConfigsService> configsService,
                               std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData)
    : PickupBoosterBase("speed booster", kAdsLocation, std::move(args), std::move(world), std::move(player),
                        std::move(sharedPersistenceService), std::move(time), std::move(configsService),
                        std::move(rewardOptionData)) {}

SpeedUpBooster::~SpeedUpBooster() {
    // Before the members the run reads go.
    Clear();
}

void SpeedUpBooster::ActiveBooster() {
    _component->ActiveTime = _time->GetUtcTime();
    _component->IsFirstTime = false;
    // Saved at once: a kill or a quit right after the take must not lose the boost or the free take.
    _component->RequestSave();
    // Sets rather than adds: a take with 5 of 30 seconds left gives 30, not 35.
    _activeTimeLeft = _boosterConfig.UsageTime;
}

std::pair<const Localization::DynamicLocalizationBinding*, std::string> SpeedUpBooster::BoosterLabel() const {
    return {_rewardOptionData ? &_rewardOptionData->SpeedUp() : nullptr, kLabel};
}

void SpeedUpBooster::SetBoosterTime() {
    // A component saved for the first time holds -1, which means there is no boost to resume.
    if (_component->ActiveTime <= 0)
        return;
    const double elapsed = _time->GetUtcTime() - _component->ActiveTime;
    // With a UsageTime of 60, a start 45 seconds ago leaves 15, and one 90 seconds ago leaves -30,
    // which counts as inactive. A start that is not in the past leaves the field as it was.
    if (elapsed > 0)
        _activeTimeLeft = static_cast<float>(_boosterConfig.UsageTime - elapsed);
}

Engine::Task<> SpeedUpBooster::RunAsync(Engine::CancellationToken ct) {
    while (!_player->HasPlayer())
        co_await Engine::Yield(ct);
    // Has to precede the pickup loop, so that a resumed boost holds back the first offer.
    SetBoosterTime();
    PickupFlowsWorkAsync(ct).Forget();
    for (;;) {
        co_await Engine::Yield(ct);
        if (_activeTimeLeft <= 0)
            continue;
        _onSpeedUpBoosted.OnNext(true);
        // A refill during the countdown just lengthens it; no second true is sent.
        while (_activeTimeLeft > 0) {
            co_await Engine::Yield(ct);
            _activeTimeLeft -= _time->GetDeltaTime();
        }
        // The time left is already 0 or less here, so a listener that asks for the speed boost
        // gets 1.
        _onSpeedUpBoosted.OnNext(false);
        _activeTimeLeft = 0;
    }
}

Engine::Task<> SpeedUpBooster::PickupFlowsWorkAsync(Engine::CancellationToken ct) {
    co_await GatherPickupsAsync<SpeedUpPickupFlow>(ct);
    for (;;) {
        co_await Engine::Yield(ct);
        if (_activeTimeLeft <= 0) {
            BoosterPickupFlowBase* flow = ShowNearestPickup();
            if (!flow)
                continue;
            float left = _boosterConfig.PickUpDisableTime;
            while (!flow->IsUsed() && left > 0) {
                co_await Engine::Yield(ct);
                left -= _time->GetDeltaTime();
            }
            // The result is not needed: unlike the shield, the boost is applied by ActiveBooster
            // and not by this loop.
            HideShownPickup();
        }
        // Falls straight through when the pickup lapsed untaken, leaving only the InactiveTime
        // pause.
        while (_activeTimeLeft > 0)
            co_await Engine::Yield(ct);
        co_await Engine::Delay(_boosterConfig.InactiveTime, ct);
    }
}

} // namespace Tarnvale::Gameplay::Buildings
