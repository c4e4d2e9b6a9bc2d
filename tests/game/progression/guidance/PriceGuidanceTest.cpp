/*
 * Tests the guidance a step gives while a building's price is unmet, then the target provider and
 * the arrow scope. A small step runs the price sub-task as its one sub-step; the tests start it,
 * change the stock, step the loop and read the texts and counts recorded by the presenter. The
 * provider tests run no step: they ask for a target directly and count how often the search behind
 * it runs. Steps must get their building before Start, because the sub-task dereferences it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/progression/guidance/TargetArrowStateDispose.h"
#include "game/progression/guidance/TutorialTargetProvider.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// A step whose one sub-step is the price guidance of a building, then its own task's end.
class GuidedStep : public TutorialStepBase {
public:
    Buildings::IConsumableFlow* building = nullptr;
    // The override test edits this list while the step runs and expects the next entry shown to
    // use the new text.
    std::vector<SubTaskOverrideView> overrides;
    int max = 1;
    TutorialInfo info{{Localization::DynamicLocalizationBinding(), std::string("Own task")}};
    bool done = false;

    TutorialInfo* GetTutorialInfo() override { return &info; }

protected:
    void OnSubStepComplete() override {}
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override {
        return {[this, ct] { return RunAsync(ct); }};
    }

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct) {
        // A cross-cast from the price interface to the world object. It gives null for a building
        // that is not a world object, and the sub-task then gets a null id.
        auto* flow = dynamic_cast<World::WorldObjectFlow*>(building);
        co_await CollectConsumableSubTask(*building, overrides, flow ? flow->Id().get() : nullptr, max, nullptr, ct);
        // Reached when the sub-task returns, so the tests read this flag as the end of the price
        // watch.
        done = true;
    }
};

class PriceGuidanceTest : public StepsFixture {
protected:
    // The fields are filled in after AddStep and before the test calls Start, which is when the
    // sub-step needs them.
    GuidedStep* Guide(Buildings::IConsumableFlow* building, int max = 1) {
        auto* step = AddStep<GuidedStep>("Guided");
        step->building = building;
        step->max = max;
        return step;
    }
    // Keeps the calls that begin with "Show ". The trailing space matters: it leaves out a call
    // whose name merely starts with those four letters.
    std::vector<std::string> Shows() const {
        std::vector<std::string> shows;
        for (const auto& call : presenter->calls)
            if (call.rfind("Show ", 0) == 0)
                shows.push_back(call);
        return shows;
    }
};

TEST_F(PriceGuidanceTest, TheFirstPassWaitsForTheClickPanelAndTwoSeconds) {
    auto* gate = Plot("QuarryGate", "Gate");
    Guide(gate);
    presenter->waitClickPanel = true;
    // Forty frames of 0.1 s are 4 s, longer than the two-second delay, so the empty list is due to
    // the click panel and not to the delay.
    Start(40);
    EXPECT_TRUE(Shows().empty());
    presenter->waitClickPanel = false;
    // 1.5 s after the panel is gone nothing may show yet; the ten frames below bring it to 2.5 s,
    // past the delay.
    loop.Step(15);
    EXPECT_TRUE(Shows().empty()) << "two seconds have not passed";
    loop.Step(10);
    EXPECT_EQ(Shows(), (std::vector<std::string>{"Show Gather Wood"})) << "no source: the Gather fallback";
    EXPECT_EQ(LastCount(), "SetCollectedAmount 0");
}

// The three flags say which sources of Stone exist in the level. The text is the expected entry
// without its "Show " prefix.
struct SourceCase {
    const char* name;
    bool craft;
    bool pickup;
    bool trade;
    const char* text;
};

class GuidanceSourceTest : public PriceGuidanceTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(GuidanceSourceTest, TheFirstSourceThatYieldsTheConsumableNamesTheEntry) {
    const auto& c = GetParam();
    configs->records["StoneGate"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Stone", "Amount": 3}]})");
    configs->records["Pickup_Stone"] = nlohmann::json::parse(R"({"Rewards": [{"Name": "Stone", "Amount": 3}]})");
    auto* gate = Plot("QuarryGate", "StoneGate");
    if (c.craft)
        Sawmill();
    if (c.pickup) {
        auto* pickup = MakePickup("StonePile");
        // Points the pickup at the record above, whose rewards hold Stone; this is what makes it a
        // source for the gate's price.
        pickup->GetGameObject()->GetComponent<World::ConfigIdProvider>()->SetId("Pickup_Stone");
    }
    Buildings::TradeBuildingFlow* trade = nullptr;
    if (c.trade) {
        configs->records["StoneTrade"] = nlohmann::json::parse(
            R"({"TradeInfoList": [{"TradePrice": [{"Name": "Wood", "Amount": 2}], "TradeDuration": 10, "TradeResult": {"Name": "Stone", "Amount": 1}}]})");
        auto* object = root->CreateChild("TradePost");
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        // A fresh id keeps the trading post apart from the other world objects.
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("StoneTrade");
        trade = object->AddComponent<Buildings::TradeBuildingFlow>();
        trade->SetIdProvider(provider);
        trade->SetConfigIdProvider(config);
    }
    Guide(gate);
    // Three seconds, enough to pass the two-second delay of the first pass.
    Start(30);
    EXPECT_EQ(LastShow(), std::string("Show ") + c.text);
    EXPECT_EQ(presenter->Count("SetFocusProvider"), 1);
    if (trade)
        trade->Clear();
}

// Down the rows the winner of the row before is taken away, which fixes the order: craft, pickup,
// trade, then the Gather fallback.
INSTANTIATE_TEST_SUITE_P(Guidance, GuidanceSourceTest,
                         ::testing::Values(SourceCase{"craft_beats_pickup", true, true, true, "Produce Stone"},
                                           SourceCase{"pickup_beats_trade", false, true, true, "Pick Up The Stone"},
                                           SourceCase{"trade", false, false, true, "Trade Stone"},
                                           SourceCase{"nothing_gathers", false, false, false, "Gather Stone"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PriceGuidanceTest, AMetPriceSkipsThePassAndTheOwnTaskIsNotShownAgain) {
    auto* gate = Plot("QuarryGate", "Gate");
    // The gate costs ten Wood, so the price is already met when the step starts.
    Give("Wood", 10);
    auto* step = Guide(gate);
    Start(30);
    EXPECT_TRUE(Shows().empty());
    EXPECT_FALSE(step->done) << "the watch goes on until the plot leaves Idle";
    // Meeting the price from stock is not enough to end the step. Bringing the Wood and completing
    // the price takes the plot out of Idle.
    gate->BringConsumables(0, 10);
    gate->CompletePrice();
    loop.Step(3);
    EXPECT_TRUE(step->done);
}

TEST_F(PriceGuidanceTest, AFallLowersTheCounterAndTheEntryEndsOnlyAtItsGoal) {
    auto* gate = Plot("QuarryGate", "Gate");
    auto* step = Guide(gate);
    Start(30);
    // The stock goes 0, 6, 4, 10 through this test, and the counter follows it down as well as up.
    // The entry ends at 10, the price.
    Give("Wood", 6);
    loop.Step(2);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 6");
    Give("Wood", -2);
    loop.Step(2);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 4");
    EXPECT_EQ(presenter->Count("RunCompleteAsync"), 0);
    Give("Wood", 6);
    loop.Step(3);
    EXPECT_EQ(presenter->Count("RunCompleteAsync"), 1) << "one banner for the entry met";
    EXPECT_EQ(LastShow(), "Show Own task");
    // Spending after the pass brings the guidance back.
    Give("Wood", -5);
    // The stock is now 5 of 10, so the price is short again although its entry had ended. Giving 5
    // back restores the own task, and the step stays open because nothing was brought to the plot.
    loop.Step(3);
    EXPECT_EQ(LastShow(), "Show Gather Wood");
    Give("Wood", 5);
    loop.Step(3);
    EXPECT_EQ(LastShow(), "Show Own task");
    EXPECT_FALSE(step->done);
}

TEST_F(PriceGuidanceTest, AnOverrideWithoutTextReplacesOnlyTheIcon) {
    auto* gate = Plot("QuarryGate", "Gate");
    auto* step = Guide(gate);
    SubTaskOverrideView view;
    view.ConsumableId = ConsumableAsset("Wood");
    view.Icon = "Icon_Axe";
    step->overrides.push_back(view);
    Start(30);
    EXPECT_EQ(LastShow(), "Show Gather Wood");
    EXPECT_EQ(presenter->lastIcon, "Icon_Axe");
    // Changed while the entry is on screen. Filling the stock ends that entry, and emptying it
    // starts a new one, which picks up the text.
    step->overrides[0].Text = "Chop two trees";
    Give("Wood", 10);
    loop.Step(3);
    Give("Wood", -10);
    loop.Step(3);
    EXPECT_EQ(LastShow(), "Show Chop two trees");
}

// ---- Target provider and arrow scope --------------------------------------------------------

class TargetProviderTest : public StepsFixture {
protected:
    // Health above zero makes the target one that can be hit; a test sets it to 0 to make the kept
    // target unusable.
    TargetProviderTest() {
        auto* object = root->CreateChild("Tree");
        health = object->AddComponent<Combat::Health>();
        health->HealthProp().SetValue(100.0f);
        target = object->AddComponent<Combat::WeaponAttackTarget>();
        target->SetHealth(health);
    }
    // Supplies the first search and leaves the other three null. The search captures the fixture
    // to count its calls, so a provider must not outlive the test.
    std::unique_ptr<TutorialTargetProvider> Provider(Engine::Transform* alt) {
        auto find = [this](const std::string&, Engine::CancellationToken) -> Engine::Task<Combat::WeaponAttackTarget*> {
            ++calls;
            co_return target;
        };
        return std::make_unique<TutorialTargetProvider>(find, nullptr, nullptr, nullptr, alt, "Wood", time.get());
    }
    // Returns what the coroutine has written by the time Forget returns. That holds here because
    // the search finishes without awaiting; a suspended one would leave the answer null and refer
    // to locals that are gone.
    Engine::Transform* Ask(TutorialTargetProvider& provider) {
        Engine::Transform* answer = nullptr;
        auto ask = [&]() -> Engine::Task<> { answer = co_await provider.GetTarget({}); };
        ask().Forget();
        return answer;
    }

    Combat::Health* health = nullptr;
    Combat::WeaponAttackTarget* target = nullptr;
    int calls = 0;
};

TEST_F(TargetProviderTest, AHittableTargetIsKeptForTenSecondsOfUtcTime) {
    auto provider = Provider(nullptr);
    EXPECT_EQ(Ask(*provider), target->GetTransform());
    EXPECT_EQ(Ask(*provider), target->GetTransform());
    EXPECT_EQ(calls, 1);
    // Exactly ten seconds is already too old, so the limit itself counts as expired.
    clock->Advance(std::chrono::seconds(10));
    Ask(*provider);
    EXPECT_EQ(calls, 2) << "ten seconds on, the search runs again";
    // The clock has not moved since the second search, so the third one can come from the health
    // alone.
    health->HealthProp().SetValue(0.0f);
    Ask(*provider);
    EXPECT_EQ(calls, 3) << "a target that can no longer be hit is searched again";
}

TEST_F(TargetProviderTest, AnAlternativeTargetIsTheAnswerAfterEverySearch) {
    Engine::Transform* alt = root->CreateChild("Pile")->GetTransform();
    auto provider = Provider(alt);
    EXPECT_EQ(Ask(*provider), alt);
    EXPECT_EQ(Ask(*provider), alt);
    // Two questions, two searches: with an alternative target the ten-second keeping does not
    // apply.
    EXPECT_EQ(calls, 2);
}

TEST_F(TargetProviderTest, AnArrowScopeShowsOnlyOverALiveTargetAndHidesOnce) {
    TargetArrowStateDispose none(*highlight);
    none.Show(nullptr, 5).Dispose();
    EXPECT_EQ(highlight->shown, 0);
    {
        // The inner block ends the scope's life before the counts are read, so two Dispose calls
        // and the destructor together must leave no arrow and a single show.
        TargetArrowStateDispose scope(*highlight);
        scope.Show(target->GetTransform(), 5);
        EXPECT_EQ(Arrows(), 1);
        scope.Dispose();
        scope.Dispose();
    }
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(highlight->shown, 1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
