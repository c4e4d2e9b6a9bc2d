#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/TaskCompletionSource.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/sdk/IStorePurchaseSdk.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/IRandom.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/shop/ShopData.h"
#include "game/shop/service/IShopWeapon.h"
#include "game/shop/service/ShopService.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/LevelSaves.h"
#include "tests/game/RecordConfigs.h"

namespace Tarnvale::Shop::Testing {

using FakeConfigs = Tarnvale::Testing::RecordConfigs;

/// The player's weapon: owned once `owned` is set, its stored level in `level`.
class FakeShopWeapon : public IShopWeapon {
public:
    bool owned = true;
    std::shared_ptr<World::WorldObjectId> id = std::make_shared<World::WorldObjectId>();
    Engine::ReactiveProperty<int> level{0};
    std::shared_ptr<World::WorldObjectId> GetWeaponByType(const World::WorldObjectId&) override {
        return owned ? id : nullptr;
    }
    const Engine::IReadOnlyReactiveProperty<int>* GetStoredLevel(const World::WorldObjectId&) override { return &level; }
};

/// Obtains stay open until the test answers them.
class FakeStore : public Engine::IStorePurchaseSdk {
public:
    std::vector<std::string> asked;
    std::unique_ptr<Engine::TaskCompletionSource<bool>> pending;
    Engine::Task<bool> ObtainAsync(const std::string& productId, Engine::CancellationToken) override {
        asked.push_back(productId);
        pending = std::make_unique<Engine::TaskCompletionSource<bool>>();
        return pending->Task();
    }
    void Answer(bool success) { pending->TrySetResult(success); }
};

/// Draws from a script of values, then 0.
class ScriptedRandom : public Utils::Random::IRandom {
public:
    std::vector<float> values;
    std::size_t next = 0;
    float NextFloat(float maxValue) override {
        const float value = next < values.size() ? values[next++] : 0.0f;
        return value < maxValue ? value : maxValue;
    }
};

class FakeInterstitials : public Services::Ads::IInterstitialsRewardedAdsService {
public:
    int purchases = 0;
    const Services::Ads::InterstitialConfig& RateUsConfig() const override { throw std::logic_error("unused"); }
    int Sessions() const override { return 0; }
    void Init(Services::Ads::IInterstitialScreenReference&) override {}
    Engine::Task<> Run(Engine::CancellationToken) override { co_return; }
    void SubscribeShowScreen(ShowScreen, std::function<void()>, std::function<void(bool)>) override {}
    void SubscribeShowScreenPromo(std::function<void()>) override {}
    bool IsNoAdsPurchased() const override { return purchases > 0; }
    bool Activated() const override { return true; }
    const std::vector<Consumables::RewardAmountConfig>& ShopReward() const override { return _reward; }
    int MaxFlyups() const override { return 0; }
    void Purchase() override { ++purchases; }
    void Dispose() override {}

private:
    std::vector<Consumables::RewardAmountConfig> _reward;
};

/// A shop over real shared and level storages in a temporary folder, a ledger of Wood, Stone,
/// Card, Metal, Fuel (regular), Coins (soft) and Crystals (hard), all at 0, the content's shop
/// (two soft sets, one card set of RefreshTime 86400, slots SpecialWood {2 variants} and
/// SpecialFuel, RefreshTime 14400), a stopped UTC clock and a frame loop of 0.1 s.
class ShopFixture : public ::testing::Test, protected Tarnvale::Testing::LevelSaves {
protected:
    ShopFixture();
    ~ShopFixture() override;

    /// A new service on the current storages (Init called).
    void MakeShop();
    /// Init then RunAsync, one frame stepped.
    void StartShop();
    /// Saves the shared storage and reads it anew with fresh services, no shop yet (an app restart).
    void Reopen();
    /// Reopen, then StartShop.
    void Restart();
    /// `frames` frames of 0.1 s with the UTC clock moving as the real time does.
    void Frames(int frames);
    /// Moves the UTC clock without frames (the app was closed).
    void Away(double seconds);
    void Give(const std::string& name, int amount);
    int Amount(const std::string& name);
    std::shared_ptr<Consumables::ConsumablePersistenceId> IdOf(const std::string& name);
    std::vector<int> SavedVariants();
    std::vector<ShopSpecialItemStates> SavedStates();
    int SavedCardIndex();
    /// Every ledger change since the start, as "name delta source/type".
    std::vector<std::string> changes;

    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<Core::TimeService> time;
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<FakeShopWeapon> weapon = std::make_shared<FakeShopWeapon>();
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<FakeInterstitials> interstitials = std::make_shared<FakeInterstitials>();
    std::shared_ptr<Consumables::ConsumablesData> catalogue;
    std::shared_ptr<ShopData> data;
    ShopServiceArgs args;
    std::shared_ptr<ShopService> shop;

private:
    void Open();
    void Close();
    Engine::DisposablePtr _changes;
};

/// The content's ShopData as the game reads it, for tests that change a copy.
std::shared_ptr<ShopData> LoadContentShopData();

} // namespace Tarnvale::Shop::Testing
