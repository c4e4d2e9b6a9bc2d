#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/Subject.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/Cipher.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/services/analytics/ads/StubRewardedVideoService.h"
#include "tests/game/services/ads/FakeAdsWrapper.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/GameSaves.h"

namespace Tarnvale::Testing::Ads {

/// A ledger over real storages in a temporary folder, on the caller's loop, with a catalogue of
/// Coins (soft), Wood and Stone (regular), all starting at 0; and the rewarded-advert front over
/// a fake wrapper.
class AdsWorld {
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
        Settle();
        consumables.reset();
        shared.reset();
        level.reset();
        sharedStorage.reset();
        levelStorage.reset();
        _loop.Step(1);
    }
    /// Reads the storages again, as the next run does.
    void Open() {
        sharedStorage = Tarnvale::Testing::OpenSharedStorage(dir.Path());
        levelStorage = Tarnvale::Testing::OpenLevelStorage(dir.Path());
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        level = std::make_shared<Persistence::LevelPersistenceService>(levelStorage);
        level->SetLevelIndex(0);
        shared->Init();
        level->Init();
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, catalogue, std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();
    }
    void Settle() {
        auto saving = [this] {
            return (sharedStorage && sharedStorage->IsSaving()) || (levelStorage && levelStorage->IsSaving());
        };
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 20000 && saving(); ++i) {
                _loop.Step(1);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            _loop.Step(1);
        }
    }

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
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> levelStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::shared_ptr<Consumables::ConsumablesService> consumables;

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
