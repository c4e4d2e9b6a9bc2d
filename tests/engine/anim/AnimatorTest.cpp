/*
 * Tests how an Animator plays controllers that are built in code: clip events, transitions,
 * triggers, layers, override clips and exit times. The fixture puts an event log and an animator
 * on one object, and the tests call Update with chosen time steps and then compare the log or the
 * current state. A derived fixture adds a two-state controller whose behaviours write entries and
 * exits to a shared journal. The last test leaves the stepping to AnimatorSystem and a PlayerLoop
 * instead of calling Update itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/async/PlayerLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

/// Records the events it receives as "name@time".
class EventLog : public Component, public IAnimationEventReceiver {
public:
    // Only the function name is stored. Tests tell when an event fired by looking at the log after
    // each update.
    void OnAnimationEvent(const AnimationEvent& event) override { names.push_back(event.functionName); }
    std::vector<std::string> names;
};

// Writes state entries and exits into a vector that belongs to the test. The pointer does not own
// the vector, so the vector must exist whenever a behaviour is called.
class Journal : public StateMachineBehaviour {
public:
    explicit Journal(std::vector<std::string>* out) : _out(out) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { _out->push_back(Name(s) + ".enter"); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { _out->push_back(Name(s) + ".exit"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    int updates = 0;

private:
    // Recovers a readable name by testing the state info against the two states of the trigger
    // fixture; another state would appear as "?".
    static std::string Name(const AnimatorStateInfo& s) { return s.IsName("Idle") ? "Idle" : s.IsName("Hit") ? "Hit" : "?"; }
    std::vector<std::string>* _out;
};

class AnimatorTest : public ::testing::Test {
protected:
    // The member initialisers below run before this body, so the scene already exists when the
    // object is created.
    AnimatorTest() {
        object = scene->CreateGameObject("Creature");
        log = object->AddComponent<EventLog>();
        animator = object->AddComponent<Animator>();
    }

    // The clip is returned as mutable, so tests can add events before handing it to a controller.
    std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
        return std::make_shared<AnimationClip>(name, length, loop);
    }

    // Must be declared before the scene pointer, whose initialiser calls it; members are
    // initialised in declaration order.
    SceneManager scenes;
    Scene* scene = scenes.CreateScene("Test");
    GameObject* object = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

// Each update covers the time after the previous position up to and including the new one, with
// time 0 included on the first update. An event on a boundary therefore fires exactly once.
TEST_F(AnimatorTest, EventsFireAtTheirTimesIncludingTheVeryEndOfAClipOnce) {
    auto clip = Clip("Hide", 1.0f, false);
    clip->AddEvent(0.0f, "Start");
    clip->AddEvent(0.5f, "Middle");
    clip->AddEvent(1.0f, "Animator_Internal_OnHidden");
    auto controller = std::make_shared<AnimatorController>("Popup");
    const int layer = controller->AddLayer("Base Layer");
    controller->AddState(layer, "Hide", clip);
    animator->SetController(controller);

    // No time passes, yet the event at 0 fires because the state has just been entered.
    animator->Update(0.0f);
    EXPECT_EQ(log->names, std::vector<std::string>{"Start"});
    animator->Update(0.4f);
    EXPECT_EQ(log->names.size(), 1u);
    // 0.4 + 0.1 lands on 0.5, and an event exactly at the new position is included.
    animator->Update(0.1f);
    EXPECT_EQ(log->names.back(), "Middle");
    animator->Update(0.5f);
    EXPECT_EQ(log->names.back(), "Animator_Internal_OnHidden");
    // The clip does not loop and is already at its end, so a further second adds nothing and the
    // count stays at three.
    animator->Update(1.0f);
    EXPECT_EQ(log->names.size(), 3u);
}

TEST_F(AnimatorTest, LoopingClipRaisesBothEndsAtTheWrapAndEveryLoop) {
    auto clip = Clip("Walk", 1.0f, true);
    clip->AddEvent(0.0f, "Begin");
    clip->AddEvent(0.25f, "Step");
    clip->AddEvent(1.0f, "End");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(controller->AddLayer("Base Layer"), "Walk", clip);
    animator->SetController(controller);

    // The first update runs from 0 to 0.5, so it raises the event at the start as well as the one
    // at 0.25.
    animator->Update(0.5f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"Begin", "Step"}));
    log->names.clear();
    animator->Update(0.75f); // 0.5 -> 1.25 wraps: End of loop 0, Begin and Step of loop 1
    EXPECT_EQ(log->names, (std::vector<std::string>{"End", "Begin", "Step"}));
    log->names.clear();
    // The step at 1.25 already fired in the previous update and is not repeated. The new events
    // are End at 2, Begin at 2, Step at 2.25, End at 3, Begin at 3 and Step at 3.25.
    animator->Update(2.0f); // 1.25 -> 3.25: two more wraps
    EXPECT_EQ(log->names, (std::vector<std::string>{"End", "Begin", "Step", "End", "Begin", "Step"}));
}

// Builds a looping Idle state and a one-shot Hit state. The trigger leads from Idle to Hit, and
// the end of the Hit clip leads back.
class TriggerTest : public AnimatorTest {
protected:
    TriggerTest() {
        controller = std::make_shared<AnimatorController>();
        controller->AddParameter("Hit", AnimatorParameterType::Trigger);
        controller->AddParameter("Speed", AnimatorParameterType::Float);
        controller->AddParameter("IsShowing", AnimatorParameterType::Bool);
        const int layer = controller->AddLayer("Base Layer");
        idle = controller->AddState(layer, "Idle", Clip("Idle", 1.0f, true));
        hit = controller->AddState(layer, "Hit", Clip("Hit", 0.5f, false));
        controller->AddTransition(layer, idle, hit).When(AnimatorConditionMode::If, "Hit");
        // Exit time is a fraction of the clip, so 1.0 means the end of the half-second Hit clip.
        // No condition is attached, so time alone brings the state back.
        controller->AddTransition(layer, hit, idle).ExitTime(1.0f);
        // The controller takes a factory, not an instance, and each call makes a new Journal. Both
        // states write to one vector, which records the order of calls across them.
        controller->AddBehaviour(layer, idle, [this] { return std::make_unique<Journal>(&journal); });
        controller->AddBehaviour(layer, hit, [this] { return std::make_unique<Journal>(&journal); });
        animator->SetController(controller);
    }
    std::shared_ptr<AnimatorController> controller;
    std::vector<std::string> journal;
    // Indexes returned by AddState, needed to name the ends of a transition.
    int idle = 0;
    int hit = 0;
};

TEST_F(TriggerTest, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
    animator->Update(0.0f);
    animator->SetTrigger("Hit");
    // A pending trigger reads as true through GetBool until a transition uses it up.
    EXPECT_TRUE(animator->GetBool("Hit"));
    animator->Update(0.0f); // evaluates at once
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    EXPECT_FALSE(animator->GetBool("Hit"));
    // 0.6 is past the end of the 0.5 clip, so the exit transition fires.
    animator->Update(0.6f); // exit time: back to idle, the trigger does not fire again
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Update(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The old state exits before the new one enters. A trigger that was not consumed would add a
    // second pair of Hit entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.enter", "Idle.exit", "Hit.enter", "Hit.exit", "Idle.enter"}));
}

TEST_F(TriggerTest, ResetTriggerCancelsAPendingTrigger) {
    animator->Update(0.0f);
    // Set by hash and reset by name: both forms must reach the same parameter for the reset to
    // work.
    animator->SetTrigger(Animator::StringToHash("Hit"));
    animator->ResetTrigger("Hit");
    animator->Update(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(TriggerTest, PlayAndCrossFadeSwitchAtOnceAndUnknownStatesChangeNothing) {
    animator->Update(0.0f);
    animator->CrossFade("Hit", 0.2f);
    // The new state is current straight after CrossFade, without an update in between. IsName
    // accepts the name with its layer in front as well as the bare state name.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Hit"));
    EXPECT_TRUE(animator->IsInTransition(0));
    // 0.25 outlasts the 0.2 blend but is only half of the Hit clip, so the exit transition back to
    // Idle does not fire yet.
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->Play("Nope");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    // The last argument is the starting point as a fraction of the clip, and it can be read back
    // before an update.
    animator->Play("Idle", 0, 0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(TriggerTest, SpeedScalesTimeAndParametersKeepTheirTypes) {
    animator->SetSpeed(2.0f);
    // 0.25 at speed 2 advances the clip by 0.5, which is half of the one-second Idle clip.
    animator->Update(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    animator->SetFloat("Speed", 1.5f);
    animator->SetBool("IsShowing", true);
    animator->SetInteger("Speed", 3); // wrong type: ignored
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("IsShowing"));
    // Reading a parameter that does not exist gives zero and no error.
    EXPECT_EQ(animator->GetInteger("Missing"), 0);
}

// Any-state transitions select Work or Done from wherever the layer is, while the way back to Idle
// belongs to each of those states.
TEST_F(AnimatorTest, IntegerConditionsPickTheMatchingState) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("ProcessState", AnimatorParameterType::Int);
    const int layer = controller->AddLayer("Base Layer");
    const int idle = controller->AddState(layer, "Idle", Clip("Idle", 1.0f, true));
    const int work = controller->AddState(layer, "Work", Clip("Work", 1.0f, true));
    const int done = controller->AddState(layer, "Done", Clip("Done", 1.0f, true));
    controller->AddAnyStateTransition(layer, work).When(AnimatorConditionMode::Equals, "ProcessState", 1);
    controller->AddAnyStateTransition(layer, done).When(AnimatorConditionMode::Equals, "ProcessState", 2);
    controller->AddTransition(layer, work, idle).When(AnimatorConditionMode::Less, "ProcessState", 1);
    controller->AddTransition(layer, done, idle).When(AnimatorConditionMode::Less, "ProcessState", 1);
    animator->SetController(controller);
    // 1 leads from Idle to Work. 2 goes straight from Work to Done, since it is not less than 1
    // and only the any-state condition holds. 0 satisfies the Less condition and returns to Idle.
    const std::pair<int, const char*> steps[] = {{1, "Work"}, {2, "Done"}, {0, "Idle"}};
    for (const auto& [value, expected] : steps) {
        animator->SetInteger("ProcessState", value);
        // No update comes before the loop, so the first pass both enters Idle and leaves it for
        // Work without time passing.
        animator->Update(0.0f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(expected)) << value;
    }
}

TEST_F(AnimatorTest, LayersWithoutWeightRaiseNoEvents) {
    auto baseClip = Clip("Base", 1.0f, true);
    baseClip->AddEvent(0.5f, "BaseEvent");
    auto upperClip = Clip("Upper", 1.0f, true);
    upperClip->AddEvent(0.5f, "UpperEvent");
    auto controller = std::make_shared<AnimatorController>();
    // The weight of 0 given to the first layer is deliberate input: the animator has to report and
    // use 1 for it.
    controller->AddState(controller->AddLayer("Base Layer", 0.0f), "Base", baseClip);
    controller->AddState(controller->AddLayer("Upper", 0.0f), "Upper", upperClip);
    animator->SetController(controller);
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f); // the first layer always counts fully
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);

    // Both clips pass their event at 0.5, but only the first layer has weight, so only its event
    // is raised.
    animator->Update(0.6f);
    EXPECT_EQ(log->names, std::vector<std::string>{"BaseEvent"});
    animator->SetLayerWeight(1, 0.5f);
    animator->SetLayerWeight(0, 0.0f); // ignored
    // The base clip goes from 0.6 to 1.6 and passes its event again at 1.5. The upper layer now
    // has weight and raises its own event once, after that of the base layer.
    animator->Update(1.0f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"BaseEvent", "BaseEvent", "UpperEvent"}));
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, OverrideClipsReplaceTheirEventsAndLength) {
    auto original = Clip("Attack", 1.0f, false);
    original->AddEvent(0.5f, "Original");
    auto replacement = Clip("AttackHeavy", 2.0f, false);
    replacement->AddEvent(1.5f, "Heavy");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(controller->AddLayer("Base Layer"), "Attack", original);
    auto overrides = std::make_shared<AnimatorOverrideController>(controller);
    overrides->Override("Attack", replacement);
    animator->SetController(overrides);

    // At 1.0 the replaced clip would have raised its event at 0.5, while the replacement has
    // nothing due before 1.5. An empty log shows that the old events are gone.
    animator->Update(1.0f);
    EXPECT_TRUE(log->names.empty());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f, 1e-5f);
    animator->Update(1.0f);
    EXPECT_EQ(log->names, std::vector<std::string>{"Heavy"});
    // The clip list shows the replacement in place of the clip it overrides, not both.
    ASSERT_EQ(animator->Clips().size(), 1u);
    EXPECT_EQ(animator->Clips()[0]->Name(), "AttackHeavy");
}

// Swaps clips in the middle of a state and checks that the state, the parameters and the elapsed
// time survive.
TEST_F(AnimatorTest, AClipSwappedWhilePlayingKeepsParametersStatesAndTime) {
    auto idle = Clip("Idle", 1.0f, true);
    auto swipe = Clip("Swipe", 1.0f, true);
    swipe->AddEvent(0.5f, "Swipe");
    auto heavy = Clip("Heavy", 1.0f, true);
    heavy->AddEvent(0.6f, "Heavy");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Hit", AnimatorParameterType::Trigger);
    controller->AddParameter("Full", AnimatorParameterType::Bool);
    const int layer = controller->AddLayer("Base Layer");
    const int idleState = controller->AddState(layer, "Idle", idle);
    const int hitState = controller->AddState(layer, "Hit", swipe);
    controller->AddTransition(layer, idleState, hitState).When(AnimatorConditionMode::If, "Hit");
    animator->SetController(controller);
    animator->SetBool("Full", true);
    animator->SetTrigger("Hit");
    // The zero-length update enters Hit at time 0, so the next one leaves it at exactly 0.2.
    animator->Update(0.0f);
    animator->Update(0.2f);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));

    // Installing an override of the playing controller only changes clips.
    auto overrides = std::make_shared<AnimatorOverrideController>(controller);
    animator->SetController(overrides);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    EXPECT_TRUE(animator->GetBool("Full"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);

    // Overrides are keyed by the name of the original clip: "Swipe" is the clip, while the state
    // that plays it is called "Hit".
    overrides->Override("Swipe", heavy);
    animator->ApplyOverrides();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    // 0.2 to 0.7 passes both the old event at 0.5 and the new one at 0.6, so the log would show it
    // if the old clip were still playing.
    animator->Update(0.5f);
    EXPECT_EQ(log->names, std::vector<std::string>{"Heavy"}) << "the rest of the state plays the new clip";

    // A controller of another base starts afresh.
    animator->SetController(std::make_shared<AnimatorOverrideController>(std::make_shared<AnimatorController>(*controller)));
    EXPECT_FALSE(animator->GetBool("Full"));
}

TEST_F(AnimatorTest, ExitTimeOnALoopingStateFiresOnceInEachLoop) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Go", AnimatorParameterType::Bool);
    const int layer = controller->AddLayer("Base Layer");
    const int a = controller->AddState(layer, "A", Clip("A", 1.0f, true));
    const int b = controller->AddState(layer, "B", Clip("B", 1.0f, true));
    // The condition and the exit point must meet in one update. A crossing made while "Go" is
    // false is not remembered; the next chance is half a clip into the following loop.
    controller->AddTransition(layer, a, b).When(AnimatorConditionMode::If, "Go").ExitTime(0.5f);
    animator->SetController(controller);
    animator->Update(0.6f);
    animator->SetBool("Go", true);
    animator->Update(0.3f); // 0.6 -> 0.9: the exit point passed before the bool was set
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    animator->Update(0.7f); // 0.9 -> 1.6 crosses 1.5
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, TheSystemUpdatesEnabledAnimatorsOnTheFrameLoop) {
    PlayerLoop loop;
    AnimatorSystem system;
    // Made current before the second animator is created, so that this animator can join it.
    AnimatorSystem::SetCurrent(&system);
    system.Attach(loop);
    auto clip = Clip("Spin", 1.0f, true);
    clip->AddEvent(0.5f, "Half");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(controller->AddLayer("Base Layer"), "Spin", clip);
    GameObject* other = scene->CreateGameObject("Other");
    auto* otherLog = other->AddComponent<EventLog>();
    auto* otherAnimator = other->AddComponent<Animator>();
    otherAnimator->SetController(controller);
    // Only the animator created here is counted; the fixture's own was made before this system
    // became current.
    EXPECT_EQ(system.Count(), 1);

    // Six steps reach about 0.6, past the event at 0.5 with room for rounding in the repeated
    // addition.
    for (int i = 0; i < 6; ++i)
        loop.Step(0.1f);
    EXPECT_EQ(otherLog->names, std::vector<std::string>{"Half"});
    other->SetActive(false);
    EXPECT_EQ(system.Count(), 0);
    // A whole second would pass the event again if the inactive object were still being updated.
    for (int i = 0; i < 10; ++i)
        loop.Step(0.1f);
    EXPECT_EQ(otherLog->names.size(), 1u);
    loop.SetTimeScale(0.0f);
    other->SetActive(true);
    // With the time scale at 0, scaled time stands still. Unscaled time still advances by 0.1 a
    // step, so ten steps make one loop and raise the event once more.
    otherAnimator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    for (int i = 0; i < 10; ++i)
        loop.Step(0.1f);
    EXPECT_EQ(otherLog->names.size(), 2u);
    // The system is a local object, while the scene and its animators live until the fixture is
    // destroyed. It is taken off the loop and the static pointer is cleared before it goes out of
    // scope, or that pointer would dangle.
    system.Detach();
    AnimatorSystem::SetCurrent(nullptr);
}

} // namespace
