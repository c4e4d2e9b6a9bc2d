/*
 * Calls one interactable by hand, with no running agent, to pin how each call affects its agent
 * slot, its journal and the returned task. InteractAsync fills the slot and clears it when the
 * body ends without an error; ExitInteract and CancelInteract clear it at once but leave a long
 * body running. Such a body ends when the loop is stepped far enough or its token is cancelled.
 * Take returns the journal lines written since the last Take, so each check covers only what
 * happened in between.
 */
#include <gtest/gtest.h>

#include <exception>

#include "engine/async/Task.h"
#include "game/interaction/agents/CinematicInteraction.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::CinematicInteraction;
using Gameplay::Interaction::IInteractAgent;

/// One interactable world object and two agents that are not running: the calls are made by hand.
struct InteractableFixture : testing::Test, InteractionFixture {
    // These initialisers use the scene from InteractionFixture, which works because base classes
    // are constructed before members.
    TestInteractable* chest = MakeInteractable("Chest", 8);
    TestAgent* player = scene->CreateGameObject("Player")->AddComponent<TestAgent>();
    CinematicInteraction* actor = scene->CreateGameObject("Actor")->AddComponent<CinematicInteraction>();
    Engine::CancellationTokenSource cts;
};

TEST_F(InteractableFixture, TheBaseBodySetsAndClearsTheAgentWithinOneCall) {
    bool hadAgent = false;
    // The slot is empty again when InteractAsync returns, so the agent can only be observed from
    // inside a subscriber.
    auto seen = chest->OnInteractAsObservable().Subscribe([&](IInteractAgent* const& agent) {
        hadAgent = chest->HasAgent() && chest->Agent() == agent;
    });
    Engine::Task<> task = chest->InteractAsync(*player, cts.Token());
    // Ends the subscription while hadAgent, which the callback holds by reference, still exists.
    seen->Dispose();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(hadAgent) << "subscribers run with the agent set";
    EXPECT_FALSE(chest->HasAgent());
    EXPECT_EQ(Take(), Lines{"Chest interact"});
}

struct CanInteractCase {
    std::string name;
    bool moveAllowed;
    bool moving;
    bool expected;
};

class CanInteractTest : public InteractableFixture, public testing::WithParamInterface<CanInteractCase> {};

TEST_P(CanInteractTest, WalkingAgentsInteractOnlyWhereWalkingIsAllowed) {
    // Refusal needs both halves: the agent is moving and walking is not allowed. A standing agent
    // passes even where walking is not allowed.
    chest->SetAgentMoveAllowed(GetParam().moveAllowed);
    player->moving = GetParam().moving;
    EXPECT_EQ(chest->CanInteract(*player), GetParam().expected);
    EXPECT_EQ(chest->IsAgentMoveAllowed(), GetParam().moveAllowed);
}

INSTANTIATE_TEST_SUITE_P(Walking, CanInteractTest,
                         testing::Values(CanInteractCase{"standing", false, false, true},
                                         CanInteractCase{"walking_not_allowed", false, true, false},
                                         CanInteractCase{"walking_allowed", true, true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InteractableFixture, NoAgentCanInteractWhileOneInteracts) {
    chest->body = Body::Long;
    // Walking is allowed so that it cannot be the reason for a refusal; only the occupied slot is
    // left, and it blocks its own holder as well.
    chest->SetAgentMoveAllowed(true);
    Engine::Task<> task = chest->InteractAsync(*player, cts.Token());
    EXPECT_TRUE(chest->HasAgent());
    EXPECT_FALSE(chest->CanInteract(*player));
    EXPECT_FALSE(chest->CanInteract(*actor));
    loop.StepUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(chest->CanInteract(*player));
}

TEST_F(InteractableFixture, SwitchedOffDuringALongBodyItFinishesAndNoNewOneStarts) {
    chest->body = Body::Long;
    Engine::Task<> running = chest->InteractAsync(*player, cts.Token());
    // Switching off stops new bodies only. The running one finishes, and enter and exit are still
    // published below, while the refused call leaves no line.
    chest->SetInteractionActive(false);
    ASSERT_TRUE(loop.StepUntil([&] { return running.IsCompleted(); }));
    EXPECT_EQ(running.Status(), Engine::TaskStatus::Succeeded);
    EXPECT_FALSE(chest->HasAgent());
    Engine::Task<> refused = chest->InteractAsync(*player, cts.Token());
    EXPECT_TRUE(refused.IsCompleted());
    chest->EnterInteract(*player);
    chest->ExitInteract(*player);
    EXPECT_EQ(Take(), (Lines{"Chest interact", "Chest body done", "Chest OnEnter", "Chest enter", "Chest OnExit", "Chest exit"}));
    EXPECT_EQ(chest->bodies, 1);
}

TEST_F(InteractableFixture, CancelAndExitPublishTheExitAlikeAfterTheirOwnHookForAnyAgent) {
    chest->body = Body::Long;
    Engine::Task<> running = chest->InteractAsync(*player, cts.Token());
    // Drops the line of the start, so the next Take holds only what the cancel wrote.
    Take();
    // The actor never held the slot, yet its cancel empties it.
    chest->CancelInteract(*actor);
    EXPECT_FALSE(chest->HasAgent()) << "the slot is cleared for any agent";
    EXPECT_EQ(Take(), (Lines{"Chest OnCancel", "Chest exit"}));
    // The slot is already empty here, and the exit is published all the same.
    chest->ExitInteract(*player);
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit"}));
    // Clearing the slot did not stop the body. The token does, and the body notices it only when
    // the loop next resumes it.
    cts.Cancel();
    loop.Step();
    EXPECT_EQ(Take(), Lines{"Chest body cancelled"});
}

TEST_F(InteractableFixture, ACinematicAgentIsNotSuitableButItsExitStillClearsAndPublishes) {
    chest->body = Body::Long;
    Engine::Task<> running = chest->InteractAsync(*player, cts.Token());
    Take();
    // Neither the enter nor the interaction of an unsuitable agent writes a line, and the refused
    // task comes back already completed.
    chest->EnterInteract(*actor);
    Engine::Task<> refused = chest->InteractAsync(*actor, cts.Token());
    EXPECT_TRUE(refused.IsCompleted());
    EXPECT_EQ(Take(), Lines{});
    chest->ExitInteract(*actor);
    EXPECT_FALSE(chest->HasAgent());
    EXPECT_EQ(Take(), (Lines{"Chest OnExit", "Chest exit"}));
    // The exit only frees the slot; the player's body still runs until its token is cancelled.
    cts.Cancel();
    EXPECT_TRUE(loop.StepUntil([&] { return running.IsCompleted(); }));
}

TEST_F(InteractableFixture, AnAgentWhoseObjectIsDestroyedIsNotSuitable) {
    Engine::GameObject::Destroy(player->GetGameObject());
    // The agent arrives by reference and cannot be null, so the refusal has to come from the state
    // of its destroyed object.
    chest->EnterInteract(*player);
    EXPECT_TRUE(chest->InteractAsync(*player, cts.Token()).IsCompleted());
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(InteractableFixture, NothingStartsBeforeInitOrAfterTheFlowIsCleared) {
    TestInteractable* fresh = scene->CreateGameObject("Fresh")->AddComponent<TestInteractable>(&journal);
    // Fresh is added directly and not through MakeInteractable, so its streams are hooked to the
    // journal by hand; otherwise an empty journal would prove nothing.
    fresh->JournalStreams();
    EXPECT_TRUE(fresh->InteractAsync(*player, cts.Token()).IsCompleted());
    chest->GetFlow()->Clear();
    EXPECT_TRUE(chest->InteractAsync(*player, cts.Token()).IsCompleted());
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(chest->bodies + fresh->bodies, 0);
}

TEST_F(InteractableFixture, AFailingBodyFailsTheTaskAndKeepsTheAgentUntilTheExit) {
    chest->body = Body::Fails;
    Engine::Task<> task = chest->InteractAsync(*player, cts.Token());
    // The body fails before it first waits, so the task has ended without a step of the loop.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), Engine::InvalidOperationException);
    // A failure skips the clearing at the end of the body, so the interactable refuses everyone
    // until an exit frees it.
    EXPECT_TRUE(chest->HasAgent());
    EXPECT_FALSE(chest->CanInteract(*player));
    chest->ExitInteract(*player);
    EXPECT_FALSE(chest->HasAgent());
    EXPECT_TRUE(chest->CanInteract(*player));
}

TEST_F(InteractableFixture, OnlyAFailureOtherThanACancellationReachesTheUnobservedFailureHandler) {
    std::vector<std::exception_ptr> failures;
    // The earlier handler is kept and put back before the last check, because this one refers to
    // the local failures list.
    auto previous = Engine::SetUnobservedFailureHandler([&](std::exception_ptr e) { failures.push_back(e); });
    chest->body = Body::Long;
    Engine::Task<> cancelled = chest->InteractAsync(*player, cts.Token());
    cts.Cancel();
    loop.Step(2);
    EXPECT_EQ(cancelled.Status(), Engine::TaskStatus::Succeeded) << "a cancelled body is absorbed";
    EXPECT_FALSE(chest->HasAgent());
    chest->body = Body::Fails;
    // The first source is already cancelled, and its token would stop the body for the wrong
    // reason.
    Engine::CancellationTokenSource second;
    // Forget gives up the task, so nobody is left to observe its failure and it goes to the
    // handler.
    chest->InteractAsync(*player, second.Token()).Forget();
    Engine::SetUnobservedFailureHandler(previous);
    EXPECT_EQ(failures.size(), 1u);
}

} // namespace
} // namespace Tarnvale::Testing
