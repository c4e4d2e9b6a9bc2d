/*
 * Checks the price of a speed-up and the reading of its config record. The price is the time
 * divided by the time per amount, times the amount, rounded up and kept between 0 and the largest
 * int.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/buildings/SpeedUpConfig.h"

namespace Tarnvale::Gameplay::Buildings {
namespace {

struct PriceCase {
    std::string name;
    int amount;
    float timePerAmount;
    float time;
    int price;
};

class SpeedUpPrice : public ::testing::TestWithParam<PriceCase> {};

TEST_P(SpeedUpPrice, IsTheCeilingOfTheUnitsForTheTime) {
    const auto& c = GetParam();
    SpeedUpConfig config;
    config.ConsumablesSpeedUpAmount.Name = "Crystals";
    config.ConsumablesSpeedUpAmount.Amount = c.amount;
    config.ConsumablesSpeedUpTimePerAmount = c.timePerAmount;
    EXPECT_EQ(CalcSpeedUpConsumablesAmount(config, c.time), c.price);
}

// With 10 per 60 s, 125 s is 20.83 units and costs 21, and 0.1 s is 0.017 and still costs 1.
// Exactly 60 s at 1 per 60 s costs 1, while 60.5 s costs 2. A time of -1 gives 0, and the last row
// comes to about 1e36, far past an int, so it is held at the maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, SpeedUpPrice,
    ::testing::Values(PriceCase{"ten_per_minute_125s", 10, 60, 125, 21}, PriceCase{"ten_per_minute_a_tenth", 10, 60, 0.1f, 1},
                      PriceCase{"ten_per_minute_advert_time", 10, 60, 30, 5},
                      PriceCase{"nothing_left_is_free", 10, 60, 0, 0}, PriceCase{"timer_over_is_free", 10, 60, -1, 0},
                      PriceCase{"one_per_minute_exactly", 1, 60, 60, 1}, PriceCase{"one_per_minute_just_over", 1, 60, 60.5f, 2},
                      PriceCase{"huge_time_held_at_the_int_range", 1000, 0.001f, 1e30f, std::numeric_limits<int>::max()}),
    [](const auto& info) { return info.param.name; });

TEST(SpeedUpConfigRecord, ReadsItsThreeFields) {
    const auto record = nlohmann::json::parse(R"({"RewardedAdSpeedUpTime": 30, "ConsumablesSpeedUpTimePerAmount": 60,
        "ConsumablesSpeedUpAmount": {"Name": "Crystals", "Amount": 1}})");
    SpeedUpConfig config;
    FromConfigJson(record, config);
    EXPECT_FLOAT_EQ(config.RewardedAdSpeedUpTime, 30);
    EXPECT_FLOAT_EQ(config.ConsumablesSpeedUpTimePerAmount, 60);
    EXPECT_EQ(config.ConsumablesSpeedUpAmount.Name, "Crystals");
    EXPECT_EQ(config.ConsumablesSpeedUpAmount.Amount, 1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings
