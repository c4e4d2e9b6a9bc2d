/*
 * Checks how a ZoneEnterTrigger switches a set of zone objects as agents enter, walk in, leave or
 * cancel. Each table case names the starting state and a list of steps; the test feeds the steps
 * to the trigger and compares both zones after every one. The player and a cinematic agent can
 * switch the zones, other agents cannot, and the inverse flag swaps on and off. State carries over
 * from step to step, so the order within a case matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/interaction/agents/CinematicInteraction.h"
#include "game/interaction/interactables/ZoneEnterTrigger.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::CinematicInteraction;
using Gameplay::Interaction::IInteractAgent;
using Gameplay::Interaction::ZoneEnterTrigger;

/// A trigger over two zone objects (Front and Roof) and the agents that meet it.
struct ZoneTriggerLevel : InteractionFixture {
    Engine::GameObject* front = scene->CreateGameObject("Front");
    Engine::GameObject* roof = scene->CreateGameObject("Roof");
    ZoneEnterTrigger* trigger = nullptr;
    TestAgent* player = nullptr;
    CinematicInteraction* cinematic = nullptr;
    // An agent that is neither the player nor a cinematic, used to show that the trigger ignores
    // it.
    NonPlayerAgent* stranger = nullptr;

    explicit ZoneTriggerLevel(bool inverse) {
        World::WorldObjectFlow* flow = MakeObject("Garage", 0);
        trigger = flow->GetGameObject()->AddComponent<ZoneEnterTrigger>();
        // The zones and the flag are set before Init, because Init already puts the zones into
        // their starting state.
        trigger->Set({front, roof}, inverse);
        flow->Init(container);
        player = scene->CreateGameObject("Player")->AddComponent<TestAgent>();
        cinematic = scene->CreateGameObject("Actor")->AddComponent<CinematicInteraction>();
        stranger = scene->CreateGameObject("Crawler")->AddComponent<NonPlayerAgent>();
    }
    // Front comes first, then Roof. Both are expected to agree, so each check compares against two
    // equal values.
    std::vector<bool> Zones() const { return {front->ActiveSelf(), roof->ActiveSelf()}; }
};

enum class Op { Enter, Walk, Exit, Cancel };
enum class Who { Player, Cinematic, Stranger };

// One call on the trigger and the zone state expected right after it.
struct Step {
    Op op;
    Who who;
    bool zonesOn; // both zones after the step
};

struct ZoneCase {
    const char* name;
    bool inverse;
    // State after Init and before the first step: off for a plain trigger, on for an inverse one.
    bool onAtStart;
    std::vector<Step> steps;
};

class ZoneEnterTriggerTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneEnterTriggerTest, SwitchesTheZonesByWhoIsInside) {
    const ZoneCase& p = GetParam();
    ZoneTriggerLevel level(p.inverse);
    // Parentheses matter here: this builds two elements with the value onAtStart, while braces
    // would make a list of two values.
    EXPECT_EQ(level.Zones(), std::vector<bool>(2, p.onAtStart)) << "at init";
    for (size_t i = 0; i < p.steps.size(); ++i) {
        const Step& step = p.steps[i];
        // The casts give the three agent types a common pointer type, which the conditional
        // operator needs.
        IInteractAgent* agent = step.who == Who::Player      ? static_cast<IInteractAgent*>(level.player)
                                : step.who == Who::Cinematic ? static_cast<IInteractAgent*>(level.cinematic)
                                                             : static_cast<IInteractAgent*>(level.stranger);
        switch (step.op) {
        case Op::Enter:
            level.trigger->EnterInteract(*agent);
            break;
        case Op::Walk:
            // Set on the player whoever the step names, so Walk fits steps of the player, as in
            // the table. The flag stays set for later steps.
            level.player->moving = true;
            // The task is not awaited, so the check below sees the zones as they are when the call
            // returns.
            level.trigger->InteractAsync(*agent, {}).Forget();
            break;
        case Op::Exit:
            level.trigger->ExitInteract(*agent);
            break;
        case Op::Cancel:
            level.trigger->CancelInteract(*agent);
            break;
        }
        // Checked after each step rather than at the end, so a wrong switch that a later step
        // would undo is still caught.
        EXPECT_EQ(level.Zones(), std::vector<bool>(2, step.zonesOn)) << "after step " << i;
    }
}

// In the case with both agents, the cinematic's exit leaves the zones on because the player is
// inside. It then enters again, and the player's exit turns the zones off although the cinematic
// has not left, so the player's exit decides. A cancel is not an exit: the player still counts as
// inside and the zones stay on.
INSTANTIATE_TEST_SUITE_P(
    Agents, ZoneEnterTriggerTest,
    ::testing::Values(
        ZoneCase{"PlayerSwitchesOnWhileInside",
                 false,
                 false,
                 {{Op::Enter, Who::Player, true}, {Op::Walk, Who::Player, true}, {Op::Exit, Who::Player, false}}},
        ZoneCase{"InverseStartsOnAndHidesWhileInside",
                 true,
                 true,
                 {{Op::Enter, Who::Player, false}, {Op::Walk, Who::Player, false}, {Op::Exit, Who::Player, true}}},
        ZoneCase{"ACinematicLeavingKeepsTheZonesWhileThePlayerIsIn",
                 false,
                 false,
                 {{Op::Enter, Who::Cinematic, true},
                  {Op::Enter, Who::Player, true},
                  {Op::Exit, Who::Cinematic, true},
                  {Op::Enter, Who::Cinematic, true},
                  {Op::Exit, Who::Player, false}}},
        ZoneCase{"ACinematicAloneSwitchesOnAndOff",
                 false,
                 false,
                 {{Op::Enter, Who::Cinematic, true}, {Op::Exit, Who::Cinematic, false}}},
        ZoneCase{"ACancelChangesNothing",
                 false,
                 false,
                 {{Op::Enter, Who::Player, true}, {Op::Cancel, Who::Player, true}}},
        ZoneCase{"OtherAgentsAreIgnored",
                 false,
                 false,
                 {{Op::Enter, Who::Stranger, false}, {Op::Enter, Who::Player, true}, {Op::Exit, Who::Stranger, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Testing
