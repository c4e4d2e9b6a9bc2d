/*
 * Lets a running agent meet interactables through real fixed physics steps and compares the
 * journal they write. Moving the agent or the interactable and stepping produces the enter or
 * exit; while the two overlap, each further step tries to start an interaction. The agent keeps an
 * entry for what is inside it, and walking, leaving, stopping and ExitInteract each end or keep
 * that entry differently. Most tests call Take after the setup steps so that the next comparison
 * holds only the lines of the action under test.
 */
#include <gtest/gtest.h>

#include "tests/game/interaction/InteractionTestSupport.h"

namespace Tarnvale::Testing {
namespace {

/// A running agent far off on the x axis; interactables at the origin. Moving the agent to 0 makes
/// the enter arrive in the next fixed step; stays (and with them interactions) start a step later.
struct AgentFixture : testing::Test, InteractionFixture {
    TestAgent* agent = MakeAgent("Agent", -20);

    // Takes one step only, which delivers the enter. A test that needs a started interaction adds
    // a Step of its own.
    void ComeIn() {
        MoveTo(agent, 0);
        Step();
    }
    void Leave() {
        MoveTo(agent, -20);
        Step();
    }
};

TEST_F(AgentFixture, APausedAgentGreetsNobodyAndStartsNothingButStillSaysGoodbye) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    // Pausing holds back the enter and the interactions but not the exit, so an interactable can
    // get an exit without an earlier enter.
    agent->SetIsPaused(true);
    ComeIn();
    Step(3);
    EXPECT_EQ(Take(), Lines{});
    Leave();
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit"}));
    EXPECT_EQ(chest->bodies, 0);
}

TEST_F(AgentFixture, StandingStillItStartsOneInteractionPerFixedStep) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    ComeIn();
    EXPECT_EQ(Take(), (Lines{"Chest OnEnter", "Chest enter"}));
    // The default body ends within its step, so the slot is free again each time: three steps give
    // three interactions.
    Step(3);
    EXPECT_EQ(Take(), (Lines{"Chest interact", "Chest interact", "Chest interact"}));
    EXPECT_EQ(chest->bodies, 3);
    EXPECT_TRUE(agent->HasInteract(chest));
}

TEST_F(AgentFixture, InteractionsWhileStandingShareOneTokenThatLeavingCancels) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    ComeIn();
    Step(3);
    ASSERT_EQ(chest->tokens.size(), 3u);
    EXPECT_TRUE(chest->tokens[0] == chest->tokens[1] && chest->tokens[1] == chest->tokens[2]);
    EXPECT_FALSE(chest->tokens[0].IsCancellationRequested()) << "a finished interaction leaves its token live";
    Leave();
    // Read from what the interactable noted during its exit: the token was already cancelled when
    // the exit ran.
    EXPECT_TRUE(chest->tokenCancelledAtExit);
    // The token list keeps growing over both stays, so the old count shows that a new one was
    // added before back() is read.
    const std::size_t before = chest->tokens.size();
    ComeIn();
    Step();
    ASSERT_GT(chest->tokens.size(), before);
    EXPECT_FALSE(chest->tokens.back() == chest->tokens[0]) << "a new stay gets a new source";
    EXPECT_FALSE(chest->tokens.back().IsCancellationRequested());
}

struct WalkCase {
    std::string name;
    Body body;
    // The lines expected from the single step in which the agent begins to walk.
    Lines onWalk;
};

class AgentWalkTest : public AgentFixture, public testing::WithParamInterface<WalkCase> {};

TEST_P(AgentWalkTest, WalkingInsideANoWalkInteractableCancelsOnTheNextStepAndRestartsWhenStill) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    chest->body = GetParam().body;
    ComeIn();
    Step();
    Take();
    agent->moving = true;
    Step();
    // The cancel removes the entry, which is why further walking steps stay silent.
    EXPECT_EQ(Take(), GetParam().onWalk);
    EXPECT_FALSE(chest->HasAgent());
    Step(2);
    EXPECT_EQ(Take(), Lines{}) << "no entry is left, so no second cancel";
    agent->moving = false;
    Step();
    // There is no enter line, because the agent never left: standing still is enough to start
    // again from the ongoing stay.
    EXPECT_EQ(Take(), Lines{"Chest interact"});
    agent->moving = true; // the walk cancels the restarted body: nothing is left running at the end
    Step(2);
    EXPECT_FALSE(chest->HasAgent());
}

// The long body adds its own line last: its token is cancelled in that step, but it can only react
// once it is resumed, after the exit was published.
INSTANTIATE_TEST_SUITE_P(
    Bodies, AgentWalkTest,
    testing::Values(WalkCase{"after_an_interaction", Body::Instant, {"Chest OnCancel", "Chest exit"}},
                    WalkCase{"during_an_interaction", Body::Long, {"Chest OnCancel", "Chest exit", "Chest body cancelled"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AgentFixture, WalkingWhereWalkingIsAllowedCancelsNothing) {
    MakeInteractable("Chest", 0, true);
    ComeIn();
    Take();
    agent->moving = true;
    Step(3);
    EXPECT_EQ(Take(), (Lines{"Chest interact", "Chest interact", "Chest interact"}));
}

TEST_F(AgentFixture, AnInteractableThatStartsNothingStillGetsTheCancelWhenTheAgentWalks) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    // The cancel on walking follows from the stay, not from a started interaction, so it comes
    // even where no body ever ran.
    chest->SetInteractionActive(false);
    ComeIn();
    Step(2);
    EXPECT_EQ(Take(), (Lines{"Chest OnEnter", "Chest enter"}));
    agent->moving = true;
    Step();
    EXPECT_EQ(Take(), (Lines{"Chest OnCancel", "Chest exit"}));
}

TEST_F(AgentFixture, AnUnsuitableAgentStillCancelsWhenItWalks) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    // The fixture's own agent stays at -20, so every line below is caused by this one.
    auto* other = MakeAgent<NonPlayerAgent>("Other", -20);
    MoveTo(other, 0);
    Step(3);
    EXPECT_EQ(Take(), Lines{}) << "no enter, no interaction";
    other->moving = true;
    Step();
    // An interactable can thus get a cancel and an exit from an agent whose enter it was never
    // told about.
    EXPECT_EQ(Take(), (Lines{"Chest OnCancel", "Chest exit"}));
    EXPECT_EQ(chest->bodies, 0);
}

TEST_F(AgentFixture, TwoInteractablesInsideInteractInTheSameStepInArrivalOrder) {
    MakeInteractable("Chest", -0.5f);
    ComeIn();
    // Created only after the chest has been entered, so the arrival order is certain and does not
    // depend on how physics orders pairs within one step.
    MakeInteractable("Barrel", 0.5f);
    Step();
    Take();
    Step(2);
    EXPECT_EQ(Take(), (Lines{"Chest interact", "Barrel interact", "Chest interact", "Barrel interact"}));
}

TEST_F(AgentFixture, AnInteractableThatLeavesMidInteractionHasItsTokenCancelledBeforeTheExit) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    chest->body = Body::Long;
    ComeIn();
    Step();
    Take();
    // This time the interactable moves and the agent stands still; the exit is the same as when
    // the agent leaves.
    MoveTo(chest, 20);
    Step();
    EXPECT_TRUE(chest->tokenCancelledAtExit);
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit", "Chest body cancelled"}));
    EXPECT_FALSE(agent->HasInteract(chest));
}

TEST_F(AgentFixture, ExitInteractReachesAOneColliderInteractableTwiceAndItIsForgotten) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    ComeIn();
    Step();
    Take();
    agent->ExitInteract();
    // One call publishes the exit twice here, so exit handlers must bear repeats. The entry is
    // gone although the two still overlap.
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit", "Chest OnExit", "Chest exit"}));
    Step(2);
    EXPECT_EQ(Take(), Lines{}) << "not seen again until a new enter";
    EXPECT_FALSE(agent->HasInteract(chest));
}

TEST_F(AgentFixture, ExitInteractLeavesATwoColliderInteractableEnteredAndItRestarts) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    // The second collider changes the outcome: the exit comes once, the entry survives, and the
    // next step interacts without a new enter.
    AddBox(chest->GetGameObject(), 1.0f, 0.5f);
    ComeIn();
    Step();
    Take();
    agent->ExitInteract();
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit"}));
    EXPECT_TRUE(agent->HasInteract(chest));
    Step();
    EXPECT_EQ(Take(), Lines{"Chest interact"});
}

TEST_F(AgentFixture, ExitInteractOfOneInteractableLeavesTheOthers) {
    TestInteractable* chest = MakeInteractable("Chest", -0.5f);
    MakeInteractable("Barrel", 0.5f);
    ComeIn();
    Step();
    Take();
    // The overload with an argument acts on that interactable alone; the barrel gets no exit and
    // carries on.
    agent->ExitInteract(chest);
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit", "Chest OnExit", "Chest exit"}));
    Step();
    EXPECT_EQ(Take(), Lines{"Barrel interact"});
}

TEST_F(AgentFixture, StoppingExitsEveryEntryAndALaterRunResumesWithoutNewEnters) {
    MakeInteractable("Chest", -0.5f);
    MakeInteractable("Barrel", 0.5f);
    ComeIn();
    Step();
    Take();
    // Stopping publishes one exit per entry, in arrival order, before Stop returns.
    agent->GetFlow()->Stop();
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit", "Barrel OnExit", "Barrel exit"}));
    Step(2);
    EXPECT_EQ(Take(), Lines{});
    // The colliders never separated, so physics reports no new enter; the ongoing stays alone
    // bring both interactables back.
    agent->GetFlow()->RunAsync().Forget();
    Step();
    EXPECT_EQ(Take(), (Lines{"Chest interact", "Barrel interact"}));
}

TEST_F(AgentFixture, AnInteractableDeactivatedInsideIsCancelledAndLeaves) {
    TestInteractable* chest = MakeInteractable("Chest", 0);
    chest->body = Body::Long;
    ComeIn();
    Step();
    Take();
    // No step lies between this and the checks, so the cancellation and the exit happen inside
    // SetActive. The body still needs the loop to resume it before it can write its last line.
    chest->GetGameObject()->SetActive(false);
    EXPECT_TRUE(chest->tokenCancelledAtExit);
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit"}));
    Step(2);
    EXPECT_EQ(Take(), Lines{"Chest body cancelled"});
}

} // namespace
} // namespace Tarnvale::Testing
