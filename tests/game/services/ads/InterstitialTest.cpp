/*
 * Runs the timed interstitial service on simulated time and checks when its pre-roll and advert
 * come, what a paid advert gives and what stops the loop. The `Interstitial` fixture owns the
 * doubles. A test edits the saved component and the config record, calls `Start`, then steps
 * frames while the fakes and callbacks record what the service did. Those edits come before
 * `Start`, which initialises the service and sets its loop running. The parameterised suites
 * derive from the fixture and take their inputs and expected bounds from a row struct.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/services/ads/InterstitialSharedTimeService.h"
#include "game/services/ads/InterstitialsRewardedAdsService.h"
#include "game/services/ads/RewardedAdsConsumablesConfig.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/game/services/ads/AdsDoubles.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing::Ads {
namespace {

using namespace Services::Ads;
using nlohmann::json;

// Serves config records from a json object that tests edit directly.
class JsonConfigs final : public Core::IConfigsService {
public:
    // Returns a pointer into `records`, or null for an unknown id. It refers to the stored record,
    // not a copy, so it must not be kept once that record is erased.
    const json* FindRecord(const std::string& configId) const override {
        auto it = records.find(configId);
        return it == records.end() ? nullptr : &*it;
    }
    json records = json::object();
};

class FakeInventory final : public IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return type; }
    // Answers only for the weapon in `type` and only while `carried` is set. An empty `type` is
    // unequal to every id, so it gives no info either.
    std::optional<WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& weaponTypeId) const override {
        if (!carried || weaponTypeId != type)
            return std::nullopt;
        return WeaponUpgradeInfo{"Axe", level};
    }
    std::optional<std::string> type = "Blade";
    bool carried = true;
    // Counts from 0: the tests expect 0 to match the config row with `WeaponLevel` 1. The property
    // is handed out as a shared pointer, so a later `SetValue` reaches whoever holds the info.
    std::shared_ptr<Engine::ReactiveProperty<int>> level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

class RecordingToasts final : public IInterstitialToasts {
public:
    // A fixed spot, so the payout test can check flights against exact coordinates.
    std::optional<glm::vec3> PlayerPosition() const override { return glm::vec3(3, 0, 4); }
    void ShowConsumableFlyToast(const Core::Guid& id, glm::vec3 start, glm::vec3 end) override {
        flights.push_back({id, start, end});
    }
    struct Flight {
        Core::Guid id;
        glm::vec3 start, end;
    };
    std::vector<Flight> flights;
};

// The service gets this object in `Init` and must see later changes of `open`, since the shop test
// flips it while the loop runs.
class Shop final : public IInterstitialScreenReference {
public:
    bool ShopScreenActive() const override { return open; }
    bool open = false;
};

// Each inner pair starts with a string, so nlohmann builds an object from the braces. Lists of
// rows are wrapped in `json::array` to keep them arrays whatever they hold.
json Row(const char* name, int amount) { return {{"Name", name}, {"Amount", amount}}; }

/// The timed interstitial on a loop of 0.1 s frames whose UTC clock moves with the frames; the
/// application started at 0 s, so the interval's reference point is 0.
class Interstitial : public ::testing::Test {
protected:
    Interstitial() {
        // Fixes the engine's random source, so anything drawn from it repeats from run to run.
        Utils::Random::EngineRandom::SetSeed(11);
        // The baseline most tests use: 60 s or 120 s to the advert, with the pre-roll 5 s ahead.
        // Tests overwrite single members of it before `Start`.
        configs->records["InterstitialConfig"] = {
            {"Enabled", true},
            {"FirstTime", 60},
            {"SecondTime", 120},
            {"ShowBefore", 5},
            {"ShowPromoOnSession", 2},
            {"InterstitialInfo",
             json::array({{{"WeaponLevel", 1}, {"Rewards", json::array({Row("Coins", 20), Row("Wood", 15)})}},
                          {{"WeaponLevel", 2}, {"Rewards", json::array({Row("Stone", 20)})}}})},
            {"MaxFlyups", 5}};
        time->Initialize();
    }
    // Ends the level and steps two more frames while all members still exist, so work left on the
    // loop doesn't run against destroyed objects.
    ~Interstitial() override {
        End();
        loop.Step(2);
    }

    // Returns the component stored under `kId`, the same id the service is given, so values set
    // here are the ones the service starts from. It is created on first use.
    Persistence::InterstitialPersistentComponent& Saved() {
        return *Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::InterstitialPersistentComponent>(
            *world.shared, kId);
    }
    /// A new level's service, initialised and running under a token of its own.
    void Start() {
        service = std::make_shared<InterstitialsRewardedAdsService>(world.rewardedAds, interstitial, configs, world.shared,
                                                                    world.consumables, world.catalogue, inventory, toasts,
                                                                    time, world.clock, Borrow(loop.Loop()),
                                                                    InterstitialArgs{kId, "InterstitialConfig"});
        service->Init(shop);
        // The callbacks are in place before `Run`, so calls made at the very start of the loop,
        // such as the first icon updates, are recorded too.
        service->SubscribeShowScreen(
            [this](int seconds, const Consumables::RewardAmountConfig& reward) {
                preRolls.push_back({Now(), seconds, reward.Name});
            },
            [this] { ++hides; }, [this](bool shown) { icons.push_back(shown); });
        service->SubscribeShowScreenPromo([this] { ++promos; });
        cts = std::make_unique<Engine::CancellationTokenSource>();
        run = std::make_unique<Engine::Task<>>(service->Run(cts->Token()));
    }
    /// The level goes: its token is cancelled and its service disposed.
    void End() {
        // The order matters: the token is cancelled, one frame lets the loop react to it, and only
        // then is the service disposed and its task dropped. The null checks let the destructor
        // call `End` again after a test has already done so.
        if (cts)
            cts->Cancel();
        loop.Step(1);
        if (service)
            service->Dispose();
        run.reset();
        cts.reset();
        service.reset();
    }
    // Computed from the frame count instead of summed up, so rounding doesn't build up: 600 frames
    // give 60 s. A bare `loop.Step`, as in `End`, moves neither this value nor the UTC clock.
    double Now() const { return _frames * 0.1; }
    void Frame() {
        // The clock moves before the loop steps, so code run in this frame already sees the
        // frame's new time.
        world.clock->Advance(std::chrono::milliseconds(100));
        ++_frames;
        loop.Step(1);
    }
    /// Steps until `done` holds, at most until `seconds` since the start; the time it held.
    template <typename Done>
    double Until(Done done, double seconds = 400) {
        while (Now() < seconds) {
            Frame();
            if (done())
                return Now();
        }
        return -1;
    }
    double UntilAdvert(double seconds = 400) {
        // Compares with the count at the time of the call, so a later call waits for the next
        // advert and isn't satisfied by an earlier one.
        const std::size_t before = interstitial->locations.size();
        return Until([&] { return interstitial->locations.size() > before; }, seconds);
    }
    void StepTo(double seconds) {
        // The small margin absorbs rounding. Without it, a target that is itself a sum, such as a
        // pre-roll time plus 20, could lie a hair above the frame's time and cost an extra frame.
        while (Now() < seconds - 1e-9)
            Frame();
    }

    const Persistence::PersistenceId kId = Persistence::PersistenceId::CreateWithGuidString(
        "e2a7c4f19b3d4e8a8c5f0d6b7a1e2f34", Persistence::PersistenceType::Default);
    // Declaration order matters from here on: `world` keeps a reference to `loop`, and the
    // service, its token source and its task come after the doubles they work with, so they are
    // destroyed first.
    LoopStepper loop{0.1f};
    AdsWorld world{loop};
    std::shared_ptr<JsonConfigs> configs = std::make_shared<JsonConfigs>();
    std::shared_ptr<FakeInterstitialWrapper> interstitial = std::make_shared<FakeInterstitialWrapper>();
    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
    std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>();
    std::shared_ptr<InterstitialSharedTimeService> time = std::make_shared<InterstitialSharedTimeService>(world.clock);
    Shop shop;
    std::shared_ptr<InterstitialsRewardedAdsService> service;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    std::unique_ptr<Engine::Task<>> run;

    // `at` is the simulated time the pre-roll opened, `seconds` the countdown the service
    // announced.
    struct PreRoll {
        double at;
        int seconds;
        std::string reward;
    };
    std::vector<PreRoll> preRolls;
    int hides = 0;
    int promos = 0;
    std::vector<bool> icons;

private:
    int _frames = 0;
};

// `preRollAfter` and `advertAfter` are exclusive lower bounds in seconds; the test allows one
// second above each. For `new_player` the pre-roll must open after 55 and by 56, the advert after
// 60 and by 61.
struct TimelineRow {
    const char* name;
    int sessions;
    bool firstTimePromo;
    double preRollAfter;
    double advertAfter;
};

class InterstitialTimeline : public Interstitial, public ::testing::WithParamInterface<TimelineRow> {};

TEST_P(InterstitialTimeline, ThePreRollOpensShowBeforeAheadAndTheAdvertComesAfterTheInterval) {
    Saved().Sessions = GetParam().sessions;
    Saved().FirstTimePromo = GetParam().firstTimePromo;
    Start();
    const double advertAt = UntilAdvert();
    ASSERT_EQ(preRolls.size(), 1u);
    EXPECT_GT(preRolls[0].at, GetParam().preRollAfter);
    EXPECT_LE(preRolls[0].at, GetParam().preRollAfter + 1);
    // 4 and not 5, because the pre-roll opens after the 55 s mark and fewer than five full seconds
    // are left until 60.
    EXPECT_EQ(preRolls[0].seconds, 4);
    EXPECT_GT(advertAt, GetParam().advertAfter);
    EXPECT_LE(advertAt, GetParam().advertAfter + 1);
    EXPECT_EQ(interstitial->locations, (std::vector<std::string>{"interstitital"}));
}

// A first session waits 60 s. A second session waits 120 s, and so does a first session whose
// player has already seen the promo, so that flag outweighs the session count.
INSTANTIATE_TEST_SUITE_P(Adverts, InterstitialTimeline,
                         ::testing::Values(TimelineRow{"new_player", 1, false, 55, 60},
                                           TimelineRow{"second_session", 2, false, 115, 120},
                                           TimelineRow{"promo_seen", 1, true, 115, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interstitial, ThirtySecondsWithNoAdvertLoadedShiftBothByThirty) {
    Saved().Sessions = 1;
    Start();
    StepTo(10);
    // From 10 s to 40 s no advert is ready and the interval must stand still. The pre-roll moves
    // from 55 to about 85 and the advert from 60 to about 90; the bounds leave room for the loop
    // noticing each change a little late.
    interstitial->ready = false;
    StepTo(40);
    interstitial->ready = true;
    const double advertAt = UntilAdvert();
    ASSERT_EQ(preRolls.size(), 1u);
    EXPECT_GE(preRolls[0].at, 84.5);
    EXPECT_LE(preRolls[0].at, 87);
    EXPECT_GE(advertAt, 89.5);
    EXPECT_LE(advertAt, 92);
}

TEST_F(Interstitial, TheShopHidesThePreRollAndHoldsTheIntervalUntilItCloses) {
    Saved().Sessions = 1;
    Start();
    Until([&] { return !preRolls.empty(); });
    shop.open = true;
    // The shop stays open for 20 s from the first pre-roll, so the interval is held with about 5 s
    // to go. A second pre-roll is due after 55 + 20 = 75 s and the advert after 60 + 20 = 80 s.
    StepTo(preRolls[0].at + 20);
    EXPECT_GE(hides, 1);
    EXPECT_TRUE(interstitial->locations.empty());
    shop.open = false;
    const double reopened = Until([&] { return preRolls.size() == 2; });
    EXPECT_GT(reopened, 75);
    EXPECT_LE(reopened, 77);
    const double advertAt = UntilAdvert();
    EXPECT_GT(advertAt, 80);
    EXPECT_LE(advertAt, 82);
}

struct RewardedRestartRow {
    const char* name;
    int sessions;
    double advertAfter;
};

class InterstitialRewardedRestart : public Interstitial, public ::testing::WithParamInterface<RewardedRestartRow> {};

TEST_P(InterstitialRewardedRestart, APaidRewardedAdvertRestartsTheIntervalExceptForANewPlayer) {
    Saved().Sessions = GetParam().sessions;
    Start();
    StepTo(30);
    // The advert goes through the same rewarded service that the interstitial service was given,
    // which is how the interstitial learns of the payment.
    Core::ScriptableId requester;
    requester.GenerateNewGuid();
    ASSERT_TRUE(world.rewardedAds->ShowRewardedAd(requester, "get"));
    world.rewarded->Finish(true);
    const double advertAt = UntilAdvert();
    EXPECT_GT(advertAt, GetParam().advertAfter);
    EXPECT_LE(advertAt, GetParam().advertAfter + 1);
}

// In a second session the paid advert at 30 s restarts the 120 s interval, so the interstitial
// comes after 150 s. In a first session the interval still ends at 60 s.
INSTANTIATE_TEST_SUITE_P(Adverts, InterstitialRewardedRestart,
                         ::testing::Values(RewardedRestartRow{"new_player_keeps_it", 1, 60},
                                           RewardedRestartRow{"second_session_restarts", 2, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interstitial, ALevelReloadKeepsTheInterval) {
    Saved().Sessions = 1;
    Start();
    StepTo(30);
    // `End` and `Start` replace the service but not `time`, which holds the interval's reference
    // point. The advert therefore still comes after 60 s and not after 30 + 60 = 90.
    End();
    Start();
    const double advertAt = UntilAdvert();
    EXPECT_GT(advertAt, 60);
    EXPECT_LE(advertAt, 61);
}

struct WeaponRow {
    const char* name;
    int savedLevel;
    const char* reward;
};

class InterstitialWeaponRows : public Interstitial, public ::testing::WithParamInterface<WeaponRow> {};

TEST_P(InterstitialWeaponRows, TheRewardRowFollowsTheWeaponLevel) {
    // One reward per row, so the reward's name tells which row was chosen.
    configs->records["InterstitialConfig"]["InterstitialInfo"] =
        json::array({{{"WeaponLevel", 1}, {"Rewards", json::array({Row("Coins", 20)})}},
                     {{"WeaponLevel", 2}, {"Rewards", json::array({Row("Stone", 20)})}}});
    inventory->level->SetValue(GetParam().savedLevel);
    Saved().Sessions = 1;
    Start();
    Until([&] { return !preRolls.empty(); });
    ASSERT_EQ(preRolls.size(), 1u);
    EXPECT_EQ(preRolls[0].reward, GetParam().reward);
}

// Saved level 0 matches `WeaponLevel` 1 and saved level 1 matches 2. Saved level 6 has no row, so
// the last one, Stone, is used.
INSTANTIATE_TEST_SUITE_P(Adverts, InterstitialWeaponRows,
                         ::testing::Values(WeaponRow{"first_level", 0, "Coins"}, WeaponRow{"second_level", 1, "Stone"},
                                           WeaponRow{"no_row_takes_the_last", 6, "Stone"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interstitial, TheLoopWaitsForTheWeaponAndFailsWithoutAWeaponType) {
    inventory->carried = false;
    Saved().Sessions = 1;
    Start();
    // 100 s is well past the 60 s interval, so only the missing weapon can be holding the pre-roll
    // back.
    StepTo(100);
    EXPECT_TRUE(preRolls.empty());
    inventory->carried = true;
    Until([&] { return !preRolls.empty(); });
    EXPECT_EQ(preRolls.size(), 1u) << "the interval ran on while the loop waited";
    End();

    // Without a type the loop fails, but the task keeps the exception: `Start` returns normally
    // and only `GetResult` throws it.
    inventory->type.reset();
    Start();
    loop.Step(1);
    ASSERT_TRUE(run->IsCompleted());
    try {
        run->GetResult();
        FAIL() << "a level without an inventory weapon type ran the loop";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "WeaponId not found");
    }
}

// `coins` is the balance afterwards and `flights` the number of toasts expected.
struct PayoutRow {
    const char* name;
    bool paid;
    int coins;
    std::size_t flights;
};

class InterstitialPayout : public Interstitial, public ::testing::WithParamInterface<PayoutRow> {};

TEST_P(InterstitialPayout, APaidInterstitialGivesItsRewardFliesAtMostMaxFlyupsAndUnlocksThePromo) {
    // 100 coins against a cap of 3 flights: the cap limits only the toasts, while the ledger still
    // receives all 100 in a single change.
    configs->records["InterstitialConfig"]["MaxFlyups"] = 3;
    configs->records["InterstitialConfig"]["InterstitialInfo"] =
        json::array({{{"WeaponLevel", 1}, {"Rewards", json::array({Row("Coins", 100)})}}});
    Saved().Sessions = 1;
    std::vector<Consumables::ConsumablesChangeAmount> changes;
    auto ledger = world.consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
        [&](const Consumables::ConsumablesChangeAmount& change) { changes.push_back(change); });
    Start();
    UntilAdvert();
    interstitial->Finish(GetParam().paid);
    loop.Step(1);
    EXPECT_EQ(world.Amount("Coins"), GetParam().coins);
    ASSERT_EQ(toasts->flights.size(), GetParam().flights);
    EXPECT_EQ(Saved().FirstTimePromo, GetParam().paid);
    EXPECT_EQ(promos, GetParam().paid ? 1 : 0);
    if (GetParam().paid) {
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Source.Name(), "RewardedAd");
        EXPECT_EQ(changes[0].Source.Type(), "Interstitial");
        // The flight starts 2 units above the player's position and ends at it.
        EXPECT_EQ(toasts->flights[0].start, glm::vec3(3, 2, 4));
        EXPECT_EQ(toasts->flights[0].end, glm::vec3(3, 0, 4));
        EXPECT_EQ(icons.back(), true);
    }
    // The next interval starts when the advert ends, paid or not.
    const double ended = Now();
    // A paid advert also sets the promo flag, so the next wait is the 120 s one. An advert closed
    // early leaves a first-session player on 60 s.
    const double next = UntilAdvert();
    EXPECT_GT(next - ended, GetParam().paid ? 120 : 60);
    EXPECT_LE(next - ended, GetParam().paid ? 122 : 62);
    // The handler writes to the local `changes`, so the subscription ends before that vector goes
    // away.
    ledger->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Adverts, InterstitialPayout,
                         ::testing::Values(PayoutRow{"paid", true, 100, 3}, PayoutRow{"closed_early", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interstitial, ADisabledInterstitialHidesTheIconAndNeverComes) {
    configs->records["InterstitialConfig"]["Enabled"] = false;
    // With three sessions and the promo seen, this player would normally get the icon at level
    // start, so its absence comes from `Enabled` alone.
    Saved().Sessions = 3;
    Saved().FirstTimePromo = true;
    Start();
    StepTo(300);
    EXPECT_TRUE(run->IsCompleted());
    EXPECT_TRUE(preRolls.empty());
    EXPECT_TRUE(interstitial->locations.empty());
    // The service has to report the hidden icon explicitly; staying silent would not pass.
    EXPECT_FALSE(icons.empty());
    EXPECT_EQ(std::count(icons.begin(), icons.end(), true), 0);
}

TEST_F(Interstitial, TheDebugPauseHoldsEveryAdvertButLeavesThePreRollUp) {
    Saved().Sessions = 1;
    Start();
    Until([&] { return !preRolls.empty(); });
    // Paused only once the pre-roll is up, to show that the advert is held while the pre-roll is
    // neither hidden nor opened again.
    service->Pause(true);
    StepTo(200);
    EXPECT_TRUE(interstitial->locations.empty());
    EXPECT_EQ(preRolls.size(), 1u);
    EXPECT_EQ(hides, 0);
}

TEST_F(Interstitial, APurchaseEndsTheLoopAtItsNextPassWithTheFlagOnDiskAtOnce) {
    Saved().Sessions = 3;
    Saved().FirstTimePromo = true;
    Start();
    StepTo(20);
    ASSERT_EQ(icons, (std::vector<bool>{false, true})) << "a player who saw the promo gets the icon at level start";
    service->Purchase();
    // The file is read without stepping a frame in between, so `Purchase` must have written the
    // flag before it returned. The pattern allows any spacing around the colon and doesn't depend
    // on the file's layout.
    std::ifstream file(world.dir.Path() / "save_shared_Default.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(std::regex_search(text.str(), std::regex("\"IsBought\"\\s*:\\s*true"))) << text.str();
    // Two seconds are enough for the loop to reach its next pass, see the purchase and finish.
    StepTo(22);
    EXPECT_TRUE(run->IsCompleted());
    EXPECT_FALSE(icons.back());
    EXPECT_TRUE(service->IsNoAdsPurchased());
    StepTo(200);
    EXPECT_TRUE(interstitial->locations.empty());
}

struct RefusedRow {
    const char* name;
    json rows;
    const char* error;
};

class InterstitialRefusedConfig : public Interstitial, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(InterstitialRefusedConfig, ARecordTheLoopCannotUseIsRefusedAtInitAndTheLevelRuns) {
    configs->records["InterstitialConfig"]["InterstitialInfo"] = GetParam().rows;
    // Must exist before `Start`, because the refusal is logged while the service initialises.
    LogCapture log;
    ASSERT_NO_THROW(Start());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GetParam().error));
    loop.Step(1);
    // A refused record ends the loop quietly: the task completes and holds no exception, so the
    // level can go on without interstitials.
    EXPECT_TRUE(run->IsCompleted());
    EXPECT_NO_THROW(run->GetResult());
}

// The index in the message counts from 0, so `InterstitialInfo[1]` is the second row, the one with
// the empty `Rewards`.
INSTANTIATE_TEST_SUITE_P(
    Adverts, InterstitialRefusedConfig,
    ::testing::Values(RefusedRow{"no_rows", json::array(), "InterstitialConfig \"InterstitialConfig\": InterstitialInfo has no rows"},
                      RefusedRow{"row_without_rewards",
                                 json::array({{{"WeaponLevel", 1}, {"Rewards", json::array({Row("Coins", 5)})}},
                                              {{"WeaponLevel", 2}, {"Rewards", json::array()}}}),
                                 "InterstitialConfig \"InterstitialConfig\": InterstitialInfo[1] has no Rewards"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardedAdsConsumablesConfigTest, ReadsItsRowsAndNamesAMemberOfTheWrongKind) {
    JsonConfigs configs;
    configs.records["Sawmill"] = {{"RewardedAdConsumables", json::array({Row("Wood", 5), Row("Stone", 2)})}};
    configs.records["Broken"] = {{"RewardedAdConsumables", json::array({{{"Name", "Wood"}, {"Amount", "five"}}})}};
    RewardedAdsConsumablesConfig config;
    ASSERT_TRUE(configs.TryGet("Sawmill", config));
    ASSERT_EQ(config.RewardedAdConsumables().size(), 2u);
    EXPECT_EQ(config.RewardedAdConsumables()[1].Name, "Stone");
    try {
        configs.TryGet("Broken", config);
        FAIL() << "a text amount was read";
    } catch (const Engine::FormatException& e) {
        // Only the path to the bad member is checked, so the rest of the message may change
        // freely.
        EXPECT_NE(std::string(e.what()).find("RewardedAdConsumables[0].Amount"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace Tarnvale::Testing::Ads
