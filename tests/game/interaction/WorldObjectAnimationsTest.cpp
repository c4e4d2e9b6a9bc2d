/*
 * Checks how a world object's animations turn a state change into animator triggers. A state is
 * the hash of a trigger's name: ChangeState sets that trigger, resets the one of the state before
 * it and remembers the new state. Each parameterized case gets a fresh AnimatedObject, acts on it,
 * then compares the pending triggers and the remembered state. The tests never step the loop, so a
 * trigger stays pending until a case or ChangeState resets it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/interaction/animation/AnimatorProvider.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"
#include "tests/game/world/WorldTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::AnimatorProvider;
using Gameplay::Interaction::WorldObjectAnimationsBase;

// The names must match the parameters added to the controller in AnimatedObject, since the hashes
// serve both as trigger ids and as states.
const int kRun = Engine::Animator::StringToHash("Run");
const int kHit = Engine::Animator::StringToHash("Hit");

// Makes ChangeState public so that the cases can call it directly.
class TestAnimations : public WorldObjectAnimationsBase {
public:
    using WorldObjectAnimationsBase::ChangeState;
};

// Adds nothing to its base; it exists to be asked for where the object holds a plain
// AnimatorProvider.
class OtherProvider : public AnimatorProvider {};

/// A world object whose animations drive an animator with the triggers "Run" and "Hit".
struct AnimatedObject : WorldFixture {
    JournalFlow* flow = MakeFlow("Creature");
    Engine::GameObject* skin = flow->GetGameObject()->CreateChild("Skin");
    Engine::Animator* animator = skin->AddComponent<Engine::Animator>();
    AnimatorProvider* provider = skin->AddComponent<AnimatorProvider>();
    TestAnimations* animations = flow->GetGameObject()->AddComponent<TestAnimations>();

    AnimatedObject() {
        auto controller = std::make_shared<Engine::AnimatorController>("Creature");
        controller->AddParameter("Run", Engine::AnimatorParameterType::Trigger);
        controller->AddParameter("Hit", Engine::AnimatorParameterType::Trigger);
        // The controller has parameters but no transitions, so nothing in it can consume a trigger
        // behind a case's back.
        animator->SetController(std::move(controller));
        provider->SetAnimator(animator);
        animations->SetAnimatorProvider(provider);
        flow->Init(container);
    }
    /// Whether each trigger is pending: "Run", "Hit".
    std::pair<bool, bool> Pending() const { return {animator->GetBool(kRun), animator->GetBool(kHit)}; }
};

struct ChangeStateCase {
    const char* name;
    std::function<void(AnimatedObject&)> act;
    std::pair<bool, bool> pending;
    int state;
};

class ChangeStateTest : public ::testing::TestWithParam<ChangeStateCase> {};

TEST_P(ChangeStateTest, SetsOneTriggerAtATime) {
    AnimatedObject object;
    GetParam().act(object);
    EXPECT_EQ(object.Pending(), GetParam().pending);
    EXPECT_EQ(object.animations->State(), GetParam().state);
}

// A consumed trigger is read as the animator's transition taking it (ResetTrigger by hand).
INSTANTIATE_TEST_SUITE_P(
    Animations, ChangeStateTest,
    ::testing::Values(
        ChangeStateCase{"SameStateTwiceSetsOnce",
                        [](AnimatedObject& o) {
                            o.animations->ChangeState(kRun, false);
                            o.animator->ResetTrigger(kRun);
                            // The state is already kRun, so the trigger must not be set again. It
                            // was reset just above, so a second set would show up as pending.
                            o.animations->ChangeState(kRun, false);
                        },
                        {false, false}, kRun},
        ChangeStateCase{"ForcedResetsAndSetsAgain",
                        [](AnimatedObject& o) {
                            o.animations->ChangeState(kRun, false);
                            o.animator->ResetTrigger(kRun);
                            // The same steps as the case before, but the force flag makes the call
                            // set the trigger although the state is unchanged.
                            o.animations->ChangeState(kRun, true);
                        },
                        {true, false}, kRun},
        ChangeStateCase{"FreshComponentSetsWithoutAReset",
                        [](AnimatedObject& o) {
                            // Set on the animator directly, so the component still has no state
                            // and knows of no old trigger to reset. That is why "Hit" stays
                            // pending beside "Run".
                            o.animator->SetTrigger(kHit);
                            o.animations->ChangeState(kRun, false);
                        },
                        {true, true}, kRun},
        ChangeStateCase{"ANewStateResetsTheOldTrigger",
                        [](AnimatedObject& o) {
                            o.animations->ChangeState(kRun, false);
                            // "Run" was never consumed here. Without the reset both triggers would
                            // be pending and the animator could still play the old state later.
                            o.animations->ChangeState(kHit, false);
                        },
                        {false, true}, kHit},
        ChangeStateCase{"ClearReturnsTheStateToNone",
                        [](AnimatedObject& o) {
                            o.animations->ChangeState(kRun, false);
                            o.flow->Clear();
                            // After the clear there is no old state, so "Run" is left pending,
                            // unlike in the case before.
                            o.animations->ChangeState(kHit, false);
                        },
                        {true, true}, kHit},
        ChangeStateCase{"NoProviderDoesNothing",
                        [](AnimatedObject& o) {
                            o.animations->SetAnimatorProvider(nullptr);
                            // The state stays at NoState: a change that could not reach an
                            // animator is not remembered, so it does not count as done.
                            o.animations->ChangeState(kRun, false);
                        },
                        {false, false}, WorldObjectAnimationsBase::NoState},
        ChangeStateCase{"AProviderWithoutAnimatorDoesNothing",
                        [](AnimatedObject& o) {
                            o.provider->SetAnimator(nullptr);
                            // Pending() reads through the fixture's own animator pointer, so it
                            // still works after the provider has lost its animator.
                            o.animations->ChangeState(kRun, false);
                        },
                        {false, false}, WorldObjectAnimationsBase::NoState}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldObjectAnimations, TheProviderIsGivenOnlyAsItsOwnType) {
    AnimatedObject object;
    EXPECT_EQ(object.animations->GetAnimatorProvider<AnimatorProvider>(), object.provider);
    // A provider of another type gives null, not a wrongly cast pointer.
    EXPECT_EQ(object.animations->GetAnimatorProvider<OtherProvider>(), nullptr);
}

} // namespace
} // namespace Tarnvale::Testing
