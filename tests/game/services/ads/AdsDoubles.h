#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/Subject.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/services/analytics/ads/StubRewardedVideoService.h"
#include "tests/game/services/ads/FakeAdsWrapper.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/LevelSaves.h"

namespace Tarnvale::Testing::Ads {

/// A ledger over real storages in a temporary folder, on the caller's loop, with a catalogue of
/// Coins (soft), Wood and Stone (regular), all starting at 0; and the rewarded-advert front over
/// a fake wrapper.
class AdsWorld : public LevelSaves {
public:
    explicit AdsWorld(LoopStepper& loop) : _loop(loop) { Open(); }
    ~AdsWorld() { Close(); }

    int Amount(const std::string& name) {
        int amount = 0;
        consumables->TryGetAmount(*catalogue->GetData(name)->Id(), amount);
        return amount;
    }

    /// Saves nothing more, waits for running writes, and drops the storages.
    void Close() {
        SettleSaves(_loop);
        CloseSaves(_loop);
    }
    /// Reads the storages again, as the next run does.
    void Open() { OpenSaves(dir.Path(), catalogue); }
    void Settle() { SettleSaves(_loop); }

    static std::shared_ptr<const Consumables::ConsumablesData> Catalogue() {
        auto id = [](int n) {
            return Consumables::ConsumablePersistenceId::CreateWithGuid(
                *Core::Guid::TryParse("7d1e2f3a-4b5c-4d6e-8f90-00000000000" + std::to_string(n)));
        };
        using Consumables::ConsumableData;
        using Consumables::ConsumableType;
        return std::make_shared<Consumables::ConsumablesData>(std::vector<ConsumableData>{
            ConsumableData("Coins", id(1), 0, ConsumableType::Soft),
            ConsumableData("Wood", id(2), 0, ConsumableType::Regular),
            ConsumableData("Stone", id(3), 0, ConsumableType::Regular),
        });
    }

    /// First: the members below use it.
    LoopStepper& _loop;
    TempDir dir;
    std::shared_ptr<const Consumables::ConsumablesData> catalogue = Catalogue();

    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<FakeRewardedWrapper> rewarded = std::make_shared<FakeRewardedWrapper>();
    std::shared_ptr<Core::TimeService> time = std::make_shared<Core::TimeService>(
        std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &_loop.Loop()), clock);
    std::shared_ptr<Services::Analytics::StubRewardedVideoService> rewardedAnalytics =
        std::make_shared<Services::Analytics::StubRewardedVideoService>(
            Services::Analytics::RewardedVideoStartResult::Success);
    std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAds =
        std::make_shared<Services::Ads::RewardedAdsService>(time, rewarded, rewardedAnalytics);

};

} // namespace Tarnvale::Testing::Ads
