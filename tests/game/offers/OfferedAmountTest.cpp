/*
 * Checks how much of a consumable an offer gives, worked out from the amount needed, the amount
 * held and the percentages in the config. Each row writes its own config record, gives the player
 * the held amount, and asks a real service for the result. The service reads its config in Init,
 * so the record has to be in place before that; the amount can be asked for even though the
 * service stays off.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/consumables/ConsumableData.h"
#include "game/offers/OneTimeResourceService.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {
namespace {

struct AmountRow {
    std::string name;
    int need;
    int held;
    int minPercentage;
    int extraPercentage;  // -1: no extra for the consumable
    int fieldAmount;      // -1: no override
    int expected;
};

class OfferedAmount : public Buildings::Testing::BuildingsFixture, public ::testing::WithParamInterface<AmountRow> {};

TEST_P(OfferedAmount, IsTheMissingPartButAtLeastTheShare) {
    const AmountRow& row = GetParam();
    nlohmann::json extras = nlohmann::json::array();
    // Zero would still count as an extra; only a negative value leaves the array empty.
    if (row.extraPercentage >= 0)
        extras.push_back({{"Name", "Wood"}, {"MinPercentage", row.extraPercentage}});
    configs->records["OneTimeResourceConfig"] = {
        {"MinPercentage", row.minPercentage}, {"ResourceTypes", {"Wood", "Stone"}}, {"Extras", extras}};
    Give("Wood", row.held);
    auto* args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    auto world = std::make_shared<World::WorldObjectsService>(args, *container);
    // Built with an empty owner, this pointer never deletes the data, which still belongs to
    // consumables and must outlive the service. The const_cast is there because the catalogue type
    // is a pointer to non-const data.
    auto catalogue = std::shared_ptr<Consumables::ConsumablesData>(
        std::shared_ptr<void>(), const_cast<Consumables::ConsumablesData*>(&consumables->Data()));
    OneTimeResourceArgs offerArgs;
    offerArgs.ConfigId = "OneTimeResourceConfig";
    OneTimeResourceService service(catalogue, configs, world, consumables, nullptr, level, nullptr, nullptr, offerArgs);
    // No runner in this level: the service stays off, but its config is read.
    service.Init();
    EXPECT_FALSE(service.IsOn());

    StatusView offer(nullptr, {false, glm::vec3(0.0f)});
    if (row.fieldAmount >= 0) {
        offer.SetValueFromFieldValue = true;
        offer.FieldAmountValue = row.fieldAmount;
    }
    ConsumableStatus wood(nullptr, {}, *consumables->Data().GetData("Wood")->Id(), row.need);
    // EXPECT_EQ does not leave the function on a failure, so the Dispose below still runs; an
    // ASSERT here would skip it.
    EXPECT_EQ(service.OfferedAmount(offer, wood), row.expected);
    world->Dispose();
}

// With 10 needed and 3 held, the missing 7 beats the 30% share of 3; with 9 held, the share of 3
// beats the missing 1. An extra of 50% gives 5 whatever is held. Halves round to even: 2.5 becomes
// 2 and 3.5 becomes 4. 30% of 5 would be exactly 1.5 and round to 2, but in single precision it
// falls just below, giving 1. The override of 25 wins over all of these.
INSTANTIATE_TEST_SUITE_P(
    Table, OfferedAmount,
    ::testing::Values(AmountRow{"missing_part", 10, 3, 30, -1, -1, 7}, AmountRow{"share_when_nearly_held", 10, 9, 30, -1, -1, 3},
                      AmountRow{"extra_whatever_held", 10, 0, 30, 50, -1, 5},
                      AmountRow{"extra_whatever_held_nine", 10, 9, 30, 50, -1, 5},
                      AmountRow{"half_of_five_to_even", 5, 5, 50, -1, -1, 2},
                      AmountRow{"half_of_seven_to_even", 7, 7, 50, -1, -1, 4},
                      AmountRow{"single_precision_below_half", 5, 5, 30, -1, -1, 1},
                      AmountRow{"override", 10, 0, 30, 50, 25, 25}),
    [](const ::testing::TestParamInfo<AmountRow>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
