#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/sdk/StorePurchaseStandIn.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using StoreAnswer = Engine::StorePurchaseStandIn::Answer;

// Three of the cases return the same false, so the result word, which is what the log line must
// carry, is what tells them apart.
struct StoreCase {
    std::string name;
    StoreAnswer answer;
    bool cancelFirst;
    bool obtained;
    std::string result;
};

std::ostream& operator<<(std::ostream& out, const StoreCase& c) { return out << c.name; }

class StoreStandIn : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreStandIn, AnswersAfterItsSecondsAndWritesOneLine) {
    const StoreCase& c = GetParam();
    TempDir temp;
    LoopStepper loop;
    auto log = std::make_shared<Engine::SdkCallLog>(temp / "sdk" / "store.jsonl");
    // The loop is passed through a shared_ptr that owns nothing, so it must outlive the store; it
    // is declared earlier and thus destroyed later.
    auto store = std::make_shared<Engine::StorePurchaseStandIn>(log,
        std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), c.answer, 0.5);
    Engine::CancellationTokenSource cts;
    // Cancelled before the obtain starts, the task has to be complete at once, with no loop step
    // at all.
    if (c.cancelFirst)
        cts.Cancel();
    auto task = store->ObtainAsync("crystals_80", cts.Token());
    if (!c.cancelFirst) {
        // The task must be open after 4 steps and done after 6. The slack of one step keeps the
        // test from depending on the exact frame at which the summed time reaches 0.5 s.
        loop.Step(4);
        EXPECT_FALSE(task.IsCompleted()) << "an obtain takes half a second";
        loop.Step(2);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), c.obtained);
    log->Flush();
    std::ifstream in(temp / "sdk" / "store.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    // The raw text is compared, not parsed JSON, so key order, the final newline and the absence
    // of a second line are all checked.
    EXPECT_EQ(text.str(), "{\"call\":\"Obtain\",\"args\":{\"product_id\":\"crystals_80\",\"result\":\"" + c.result + "\"}}\n");
}

// The last case scripts Success together with a cancelled token, to show that the token wins over
// the scripted answer.
INSTANTIATE_TEST_SUITE_P(Sdk, StoreStandIn,
                         ::testing::Values(StoreCase{"Success", StoreAnswer::Success, false, true, "success"},
                                           StoreCase{"Failure", StoreAnswer::Failure, false, false, "failure"},
                                           StoreCase{"Cancel", StoreAnswer::Cancel, false, false, "cancel"},
                                           StoreCase{"CancelledToken", StoreAnswer::Success, true, false, "cancelled"}),
                         [](const auto& info) { return info.param.name; });

TEST(StoreStandInSettings, AMistypedAnswerPaysNothing) {
    EXPECT_EQ(Engine::StorePurchaseStandIn::ParseAnswer("cancel"), StoreAnswer::Cancel);
    // The misspelling is deliberate: an unknown word becomes a failure, so a typing mistake cannot
    // hand out a product.
    EXPECT_EQ(Engine::StorePurchaseStandIn::ParseAnswer("sucess"), StoreAnswer::Failure);
    // A negative duration falls back to the default.
    EXPECT_EQ(Engine::StorePurchaseStandIn::ParseSeconds("-1"), Engine::StorePurchaseStandIn::DefaultSeconds);
    EXPECT_EQ(Engine::StorePurchaseStandIn::ParseSeconds("2"), 2.0);
}

} // namespace
} // namespace Tarnvale::Testing
