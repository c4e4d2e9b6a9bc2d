/*
 * Checks what opening a chest pays, when it counts as opened and how it behaves at a later load.
 * MakeChest writes a config with one reward list, builds one chest with its interactable and loads
 * the expedition. A test then calls GiveRewards directly and reads the balance through Amount, or
 * the single changes gathered in deltas. The roll source is shared by the whole class, so the test
 * that installs it must also take it out.
 */
#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/expeditions/world/ExpeditionWorldFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

/// One chest on expedition 0 whose rolls the test gives.
class ChestTest : public ExpeditionWorldFixture {
protected:
    ChestTest() {
        // The lambda reads the member at each call, so a test may set roll after MakeChest. It
        // holds this, which is why the destructor puts back nullptr before the fixture is gone.
        ExpeditionChestInteractable::SetRollSource([this] { return roll; });
        changes = consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
            [this](const Consumables::ConsumablesChangeAmount& change) { deltas.push_back(change.Amount); });
    }
    ~ChestTest() override {
        changes->Dispose();
        ExpeditionChestInteractable::SetRollSource(nullptr);
    }

    ExpeditionChestFlow* MakeChest(nlohmann::json rows) {
        Configure({{"Chests", {rows}}});
        auto* chest = Chest("Chest");
        interactable = chest->GetGameObject()->AddComponent<ExpeditionChestInteractable>();
        Load();
        return chest;
    }
    int Amount(const std::string& name) {
        int amount = 0;
        consumables->TryGetAmount(*catalogue->GetData(name)->Id(), amount);
        return amount;
    }

    int roll = 1;
    ExpeditionChestInteractable* interactable = nullptr;
    std::vector<int> deltas;
    Engine::DisposablePtr changes;
};

struct RollCase {
    const char* name;
    int chance;
    int roll;
    bool pays;
};

class ChestRollTest : public ChestTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(ChestRollTest, ARowPaysWhenItsChanceIsAtLeastTheRoll) {
    auto* chest = MakeChest({{{"Name", "Metal"}, {"Amount", 3}, {"Chance", GetParam().chance}}});
    roll = GetParam().roll;
    interactable->GiveRewards(chest->Rewards(), chest->MaxFlyups);
    EXPECT_EQ(Amount("Metal"), GetParam().pays ? 3 : 0);
}

// A chance from 0 up is compared with the roll: 50 pays on 50 but not on 51, and 0 fails even on
// the lowest roll used, 1. A chance of -1 skips that comparison, as it pays on both 1 and 99.
INSTANTIATE_TEST_SUITE_P(Rolls, ChestRollTest,
                         ::testing::Values(RollCase{"AlwaysAtTop", -1, 99, true}, RollCase{"AlwaysAtBottom", -1, 1, true},
                                           RollCase{"NinetyNine", 99, 99, true}, RollCase{"Hundred", 100, 99, true},
                                           RollCase{"ZeroAtOne", 0, 1, false}, RollCase{"FiftyOnFifty", 50, 50, true},
                                           RollCase{"FiftyOnFiftyOne", 50, 51, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, AnAmountIsPaidOneUnitAtATime) {
    auto* chest = MakeChest({{{"Name", "Metal"}, {"Amount", 30}}});
    interactable->GiveRewards(chest->Rewards(), chest->MaxFlyups);
    EXPECT_EQ(Amount("Metal"), 30);
    // Thirty changes of 1 are expected, not one change of 30, so a listener sees each unit.
    EXPECT_EQ(deltas, std::vector<int>(30, 1));
}

TEST_F(ChestTest, ARowNamingNoConsumableIsSkippedAndTheOthersPay) {
    auto* chest = MakeChest({{{"Name", "Gold"}, {"Amount", 5}}, {{"Name", "Fuel"}, {"Amount", 2}}});
    Tarnvale::Testing::LogCapture log;
    interactable->GiveRewards(chest->Rewards(), chest->MaxFlyups);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Chest 'Chest': reward row 0 names 'Gold'"));
    // Fuel stands at 10 before the payout, and row 1 adds its 2 although row 0 failed.
    EXPECT_EQ(Amount("Fuel"), 10 + 2);
}

TEST_F(ChestTest, AnOpenedChestIsHiddenAtTheNextLoad) {
    Configure({{"Chests", {{{{"Name", "Metal"}, {"Amount", 12}}}}}});
    auto build = [this] {
        auto* chest = Chest("Chest");
        interactable = chest->GetGameObject()->AddComponent<ExpeditionChestInteractable>();
        return chest;
    };
    auto* chest = build();
    Load();
    ASSERT_TRUE(chest->View()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(chest->IsActive());
    interactable->GiveRewards(chest->Rewards(), chest->MaxFlyups);
    // GiveRewards leaves the collected flag alone, so the test sets it, and IsActive follows at
    // once.
    chest->CollectedPersistence()->SetValue(true);
    EXPECT_FALSE(chest->IsActive());

    Rebuild();
    chest = build();
    Load();
    // Only the view goes off. The chest's own object stays active, so it still counts among the
    // chosen chests.
    EXPECT_TRUE(chest->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(chest->View()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(chest->View()->HasIndicator());
}

TEST_F(ChestTest, WithoutAPopupTheOpeningFailsWithProgressScreenNotFoundAndPaysNothing) {
    MakeChest({{{"Name", "Metal"}, {"Amount", 12}}});
    bool failed = false;
    // The lambda captures nothing and takes pointers as parameters, because the coroutine frame
    // keeps its parameters but not the temporary closure. The loop isn't stepped before the check,
    // so the exception must come before the first real suspension.
    [](ExpeditionChestView* view, bool* failed) -> Engine::Task<> {
        try {
            co_await view->ShowProgressPopupAsync(view->GetTransform(), 2.0f, Engine::CancellationToken::None());
        } catch (const Engine::InvalidOperationException& e) {
            *failed = std::string(e.what()) == "ProgressScreen is not found";
        }
    }(Chest("Other")->View(), &failed).Forget();
    EXPECT_TRUE(failed);
    EXPECT_EQ(Amount("Metal"), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
