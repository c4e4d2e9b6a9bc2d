/*
 * Checks that animator controllers and spline components written as JSON load into the right
 * runtime objects. Each test writes its files through the fixture, loads them by GUID or template
 * name, and then inspects the result or steps an animator by hand. The fixture registers the types
 * first, because the JSON refers to components by their registered names. The failure tests load
 * broken files and compare the exception text with the expected file name, JSON path and reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/SplineAnimate.h"
#include "engine/anim/SplineContainer.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "tests/support/ContentFolder.h"

using namespace Engine;

namespace {

// Sits beside the Animator on the same object and collects the clip events sent to it. It has to
// be registered as a component type so that a template can name it.
class ClipEventLog : public Component, public IAnimationEventReceiver {
public:
    // Only the function name is kept, so the string and int parameters of an event have to be
    // checked on the loaded clip instead.
    void OnAnimationEvent(const AnimationEvent& event) override { events.push_back(event.functionName); }
    std::vector<std::string> events;
};

// The same GUID is spelled out inside the controller JSON below. Both must stay equal, since the
// tests look the asset up and build the template reference with this constant.
constexpr const char* PopupGuid = "0123456789abcdef0123456789abcdef";

// The popup protocol: "IsShowing" on shows it; off plays the hide clip, whose end event tells the
// screen it may close, and the state machine rests in Hidden.
constexpr const char* PopupController = R"({"type": "AnimatorController", "guid": "0123456789abcdef0123456789abcdef",
    "_parameters": [{"name": "IsShowing", "type": "Bool"}, {"name": "Pulse", "type": "Trigger"}],
    "_layers": [{"name": "Base", "defaultState": "Hidden", "states": [
        {"name": "Shown", "clip": {"name": "popup_show", "length": 0.25, "events": [{"time": 0.25, "functionName": "OnShown"}]},
         "transitions": [{"to": "Hiding", "conditions": [{"mode": "IfNot", "parameter": "IsShowing"}]}]},
        {"name": "Hidden", "transitions": [{"to": "Shown", "conditions": [{"mode": "If", "parameter": "IsShowing"}]}]},
        {"name": "Hiding", "speed": 2, "clip": {"name": "popup_hide", "length": 0.5,
            "events": [{"time": 0.5, "functionName": "OnHideEnd", "stringParameter": "done", "intParameter": 3}]},
         "transitions": [{"to": "Hidden", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}],
        "anyStateTransitions": [{"to": "Shown", "conditions": [{"mode": "If", "parameter": "Pulse"}]}]}]})";

// Adds the animation types and the event log to the registries of the content folder. This happens
// in the constructor, before a test body can load anything that names them.
struct AnimContentFixture : ::testing::Test, Tarnvale::Testing::ContentFolder {

    AnimContentFixture() {
        RegisterAnimTypes(components, assets);
        components.Register<ClipEventLog>("ClipEventLog");
    }
};

// Follows authored names into their loaded form: state names become indexes into the layer's state
// list, and parameter names become hashes.
TEST_F(AnimContentFixture, AnAuthoredControllerCarriesStatesClipsAndTransitions) {
    Write("data/ui/PopupAnimator.asset.json", PopupController);
    auto asset = content.FindAsset<AnimatorControllerAsset>(PopupGuid);
    // An ASSERT is needed here because the next line dereferences the asset; an EXPECT would carry
    // on into a null pointer.
    ASSERT_NE(asset, nullptr);
    const AnimatorController& controller = *asset->Controller();
    ASSERT_EQ(controller.Parameters().size(), 2u);
    EXPECT_EQ(controller.Parameters()[1].type, AnimatorParameterType::Trigger);
    ASSERT_EQ(controller.Layers().size(), 1u);
    const AnimatorLayer& layer = controller.Layers()[0];
    // States are numbered in authored order: Shown is 0, Hidden is 1 and Hiding is 2. The default
    // "Hidden" therefore becomes 1, although the JSON names it before the states are listed.
    EXPECT_EQ(layer.defaultState, 1);
    ASSERT_EQ(layer.states.size(), 3u);
    const AnimatorState& hiding = layer.states[2];
    EXPECT_EQ(hiding.speed, 2.0f);
    EXPECT_EQ(hiding.clip->Name(), "popup_hide");
    EXPECT_EQ(hiding.clip->Length(), 0.5f);
    ASSERT_EQ(hiding.clip->Events().size(), 1u);
    EXPECT_EQ(hiding.clip->Events()[0].stringParameter, "done");
    EXPECT_EQ(hiding.clip->Events()[0].intParameter, 3);
    ASSERT_EQ(hiding.transitions.size(), 1u);
    // The destination "Hidden" resolves to the same index as the default state.
    EXPECT_EQ(hiding.transitions[0].destination, 1);
    EXPECT_TRUE(hiding.transitions[0].hasExitTime);
    EXPECT_EQ(hiding.transitions[0].duration, 0.1f);
    // A state without an authored clip still gets one of its own name.
    EXPECT_EQ(layer.states[1].clip->Name(), "Hidden");
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    // Conditions refer to their parameter by hash, so the expected value is computed with the
    // function callers use for hashed access.
    EXPECT_EQ(layer.anyStateTransitions[0].conditions[0].parameterHash, Animator::StringToHash("Pulse"));
}

// Drives the popup through Hidden, Shown, Hiding and back to Hidden, mostly with zero-length
// updates, which evaluate transitions without moving clip time.
TEST_F(AnimContentFixture, ATemplateAnimatorPlaysTheShowingProtocol) {
    Write("data/ui/PopupAnimator.asset.json", PopupController);
    // The GUID is spliced between two raw string pieces, so the template refers to the controller
    // file by GUID and not by path.
    Write("templates/Popup.template.json", std::string(R"({"components": [
        {"type": "Animator", "_controller": ")") + PopupGuid + R"(", "_speed": 1, "_updateMode": "UnscaledTime"},
        {"type": "ClipEventLog"}]})");
    scenes.CreateScene("Screens");
    GameObject* popup = GameObject::Instantiate(*content.LoadTemplate("Popup"));
    auto* animator = popup->GetComponent<Animator>();
    auto* log = popup->GetComponent<ClipEventLog>();
    EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
    ASSERT_NE(animator->Controller(), nullptr);

    // The first update enters the default state. With IsShowing still false, the transition to
    // Shown does not apply.
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    animator->SetBool("IsShowing", true);
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    animator->SetBool("IsShowing", false);
    // Shown is left at time 0, so its OnShown event at 0.25 is never reached. That is why the log
    // later holds a single entry.
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hiding"));
    animator->Update(0.25f); // at speed 2, the whole half-second clip
    EXPECT_EQ(log->events, (std::vector<std::string>{"OnHideEnd"}));
    // The same update that raises the end event also meets exit time 1. Hidden is already reported
    // as current, even though the transition has a duration of 0.1.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
}

/// Counts the state's entries and updates, per animator.
class CountingBehaviour : public StateMachineBehaviour {
public:
    // The counters are static because the registry creates the behaviour and the test holds no
    // pointer to it. All instances share them.
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++enters; }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    static inline int enters = 0;
    static inline int updates = 0;
};

// A state lists behaviours by registered name. The registration has to come before the controller
// is loaded, or the name cannot be resolved.
TEST_F(AnimContentFixture, AStateRunsTheBehavioursItNames) {
    StateMachineBehaviourRegistry::Register<CountingBehaviour>("Counting");
    // Static counters outlive a test, so they are cleared in case the test runs more than once in
    // one process.
    CountingBehaviour::enters = CountingBehaviour::updates = 0;
    // Neither a layer name nor a default state is given; the only state is the one that plays.
    Write("data/Bob.asset.json", R"({"type": "AnimatorController", "guid": "aaaabbbbccccddddaaaabbbbccccdddd",
        "_layers": [{"states": [{"name": "Shown", "clip": {"length": 1, "loop": true}, "behaviours": ["Counting"]}]}]})");
    GameObject* arrow = scenes.CreateScene("Level")->CreateGameObject("Arrow");
    auto* animator = arrow->AddComponent<Animator>();
    animator->SetController(content.FindAsset<AnimatorControllerAsset>("aaaabbbbccccddddaaaabbbbccccdddd")->Controller());
    animator->Update(0);
    animator->Update(0.1f);
    EXPECT_EQ(CountingBehaviour::enters, 1);
    // The update that enters the state also counts as a state update, so two calls give one entry
    // and two updates.
    EXPECT_EQ(CountingBehaviour::updates, 2);
}

TEST_F(AnimContentFixture, SplinesAreAuthoredWithTheirAnimator) {
    Write("templates/Cart.template.json", R"({"components": [
        {"type": "SplineContainer", "_spline": {"closed": true, "knots": [{"position": {"x": 0, "y": 0, "z": 0}},
            {"position": {"x": 10, "y": 0, "z": 0}, "tangentIn": {"x": -1}, "tangentOut": {"x": 1}}]}},
        {"type": "SplineAnimate", "_container": "Cart", "_duration": 0, "_loopMode": "PingPong", "_alignToTangent": true,
         "_playing": true}]})");
    // This is the loaded template itself, not a copy in a scene, so its fields can be checked as
    // they were authored.
    GameObject* cart = content.LoadTemplate("Cart");
    const Spline& spline = cart->GetComponent<SplineContainer>()->GetSpline();
    ASSERT_EQ(spline.Count(), 2);
    EXPECT_TRUE(spline.Closed());
    EXPECT_EQ(spline.Knots()[1].position, glm::vec3(10, 0, 0));
    // Only x is authored for the tangent; the components left out read as zero.
    EXPECT_EQ(spline.Knots()[1].tangentIn, glm::vec3(-1, 0, 0));
    auto* animate = cart->GetComponent<SplineAnimate>();
    // "Cart" names the template's own root object, and the reference resolves to the
    // SplineContainer on it.
    EXPECT_EQ(animate->Container(), cart->GetComponent<SplineContainer>());
    EXPECT_EQ(animate->LoopMode(), SplineLoopMode::PingPong);
    EXPECT_TRUE(animate->AlignToTangent());
    EXPECT_TRUE(animate->IsPlaying());
    // A live copy applies the setter's floor to the authored zero duration.
    scenes.CreateScene("Level");
    GameObject* copy = GameObject::Instantiate(*cart);
    EXPECT_EQ(copy->GetComponent<SplineAnimate>()->Duration(), 0.001f);
    // The copy must point at its own container. A reference still aimed at the template would make
    // the copy follow the wrong spline.
    EXPECT_EQ(copy->GetComponent<SplineAnimate>()->Container(), copy->GetComponent<SplineContainer>());
}

TEST_F(AnimContentFixture, AWrongControllerFailsWithTheFileAndPath) {
    // One broken controller: a label for the trace, the JSON members that follow the common
    // header, the path expected in the message, and a fragment of the reason.
    struct Row {
        const char* name;
        const char* body;
        const char* path;
        const char* what;
    };
    // Array positions in the paths count from zero. In the any-state row the transition to "A" is
    // valid, so the error must name entry 1, not entry 0.
    const Row rows[] = {
        {"unknown destination", R"("_layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "B"}]}]}])",
         "/_layers/0/states/0/transitions/0/to", "no state 'B' in layer 'Base'"},
        {"unknown any-state destination", R"("_layers": [{"name": "L", "states": [{"name": "A"}], "anyStateTransitions": [{"to": "A"}, {"to": "Z"}]}])",
         "/_layers/0/anyStateTransitions/1/to", "no state 'Z' in layer 'L'"},
        {"missing destination", R"("_layers": [{"states": [{"name": "A", "transitions": [{"duration": 1}]}]}])",
         "/_layers/0/states/0/transitions/0/to", "expected the name of the destination state"},
        {"unknown parameter", R"("_layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Open"}]}]}]}])",
         "/_layers/0/states/0/transitions/0/conditions/0/parameter", "no parameter 'Open'"},
        {"mode against type", R"("_parameters": [{"name": "Speed", "type": "Float"}],
            "_layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"mode": "Equals", "parameter": "Speed"}]}]}]}])",
         "/_layers/0/states/0/transitions/0/conditions/0/parameter", "does not suit the type of parameter 'Speed'"},
        {"unknown default state", R"("_layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "A"}]}])",
         "/_layers/0/defaultState", "no state 'Idle' in layer 'Base'"},
        {"parameter twice", R"("_parameters": [{"name": "X"}, {"name": "X", "type": "Int"}])", "/_parameters/1/name",
         "already exists"},
        {"unknown parameter type", R"("_parameters": [{"name": "X", "type": "Boolean"}])", "/_parameters/0/type",
         "expected one of Float, Int, Bool, Trigger"},
        {"event time as text", R"("_layers": [{"states": [{"name": "A", "clip": {"events": [{"time": "end"}]}}]}])",
         "/_layers/0/states/0/clip/events/0/time", "expected a number"},
        {"unknown state key", R"("_layers": [{"states": [{"name": "A", "loop": true}]}])", "/_layers/0/states/0/loop",
         "AnimatorState has no field 'loop'"},
        {"unknown behaviour", R"("_layers": [{"states": [{"name": "A"}, {"name": "B", "behaviours": ["Nowhere"]}]}])",
         "/_layers/0/states/1/behaviours/0", "no state behaviour registered as 'Nowhere'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row overwrites the same file under the same GUID, so the lookup has to read the new
        // text and not repeat an earlier result.
        Write("data/Bad.asset.json", std::string(R"({"type": "AnimatorController", "guid": "fedcba9876543210fedcba9876543210", )") +
                                         row.body + "}");
        try {
            content.FindAsset("fedcba9876543210fedcba9876543210");
            // ADD_FAILURE records the problem and lets the loop go on to the remaining rows; FAIL
            // would return from the test.
            ADD_FAILURE() << "expected a format error";
        } catch (const FormatException& e) {
            const std::string message = e.what();
            // The colon and space after the path make the match exact at its end, so an error
            // reported deeper in the document does not pass.
            EXPECT_NE(message.find("Bad.asset.json: " + std::string(row.path) + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(row.what), std::string::npos) << message;
        }
    }
}

TEST_F(AnimContentFixture, AWrongSplineFailsWithThePath) {
    // An unknown key is an error even when its value is an empty list.
    Write("templates/Bad.template.json", R"({"components": [{"type": "SplineContainer", "_spline": {"points": []}}]})");
    try {
        content.LoadTemplate("Bad");
        FAIL() << "expected a format error";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("Bad.template.json: /components/0/_spline/points: Spline has no field 'points'"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
