/*
 * Sends a live player into speech gates and checks the whole reaction: input blocked, the walk
 * back to the gate's point, the camera request, the bubble, the camera's release and the focus on
 * a target. The fakes for camera, bubbles and screen focus write into one journal held by
 * GateLevel, so a test compares the order of calls as well as their content. A test makes a gate,
 * sets its ids and speech, adds its flow and then lets the player enter. The waits are simulated
 * seconds chosen to fall between the steps of a run, so changing a speech time or the walking
 * distance shifts them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/interaction/cameras/CameraTargetingOverrides.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/gates/GoBackInteractable.h"
#include "game/player/gates/ISpeechGateScreens.h"
#include "game/player/gates/SecurityFormInteractable.h"
#include "game/world/IUnlockBuilding.h"
#include "tests/game/player/PickupTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

using World::UnlockBuildingStates;

// Gives a null transform a printable name, so a call without a target still shows up in the
// journal.
std::string NameOf(const Engine::Transform* t) { return t ? t->GetGameObject()->Name() : "none"; }

class FakeHandle : public Interaction::ICameraTargetingHandle {
public:
    FakeHandle(Journal& journal, std::string name, bool focused) : _journal(journal), _name(std::move(name)), _focused(focused) {}
    // Both observables share one subject, so for this fake the start of processing and the focus
    // are the same event. A handle created focused emits nothing by itself; its state has to be
    // read from IsFocused.
    Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _focus.AsObservable(); }
    Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _focus.AsObservable(); }
    bool IsProcessingStarted() const override { return _focused; }
    bool IsFocused() const override { return _focused; }
    void Finish() override {
        // Written on the first call only, so finishing a request twice leaves one journal entry.
        if (!_finished)
            _journal.push_back("camera finish " + _name);
        _finished = true;
    }
    void Focus() {
        // Set before the event goes out, so a subscriber that asks IsFocused already gets true.
        _focused = true;
        _focus.OnNext(this);
    }
    bool finished() const { return _finished; }

private:
    Journal& _journal;
    std::string _name;
    bool _focused;
    bool _finished = false;
    Engine::Subject<ICameraTargetingHandle*> _focus;
};

/// Camera requests focus at once unless told otherwise; every call goes into the level's journal.
class FakeCameras : public Interaction::ICameraTargetingService {
public:
    explicit FakeCameras(Journal& journal) : _journal(journal) {}
    // Read when a request is enqueued. Changing it affects later requests, while handles already
    // given out keep their state.
    bool focusAtOnce = true;
    // Keeps the handles alive after the gate lets go of them, so a test can still ask whether one
    // was finished.
    std::vector<std::shared_ptr<FakeHandle>> handles;

    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(Engine::Transform* transform) override {
        return Enqueue(transform, nullptr);
    }
    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(
        Engine::Transform* transform, std::shared_ptr<const Interaction::CameraTargetingOverrides> overrides) override {
        // Stays at -1 when there are no overrides or they carry no distance. The journal shows the
        // whole part: an override of 40 gives "distance 40", none gives "distance -1".
        float distance = -1;
        if (overrides)
            overrides->TryGetCameraDistance(distance);
        _journal.push_back("camera on " + NameOf(transform) + " distance " + std::to_string(int(distance)));
        handles.push_back(std::make_shared<FakeHandle>(_journal, NameOf(transform), focusAtOnce));
        return handles.back();
    }
    bool IsRunningTarget(const Engine::Transform*) const override { return false; }
    // Completes at once, in line with the answer above that no target is running.
    Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken) override { co_return; }

private:
    Journal& _journal;
};

class FakeBubbles : public ISpeechBubbles {
public:
    explicit FakeBubbles(Journal& journal) : _journal(journal) {}
    void ShowSpeech(Engine::Transform& anchor, Localization::DynamicLocalizationBinding&, const std::string& text,
                    float time) override {
        // Keeps the first three characters of the number: 2 becomes "2.000000" and is written as
        // "2.0". This suits times below 10.
        _journal.push_back("bubble over " + NameOf(&anchor) + " \"" + text + "\" " + std::to_string(time).substr(0, 3));
    }

private:
    Journal& _journal;
};

class FakeFocus : public ITutorialScreenFocus {
public:
    explicit FakeFocus(Journal& journal) : _journal(journal) {}
    void FocusTarget(Engine::Transform* target) override { _journal.push_back("focus " + NameOf(target)); }

private:
    Journal& _journal;
};

/// An unlock building whose state the test sets.
class ScriptedBuilding : public World::WorldObjectFlow, public World::IUnlockBuilding {
public:
    explicit ScriptedBuilding(UnlockBuildingStates state) : _state(state) {}
    // The id is asked for through both bases; this answers both with the one the flow got from its
    // provider.
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return WorldObjectFlow::Id(); }
    const Engine::IReadOnlyReactiveProperty<UnlockBuildingStates>& UnlockState() const override { return _state; }

private:
    Engine::ReactiveProperty<UnlockBuildingStates> _state;
};

/// A pickup level with a gate at (0, 0, 10), its point 3 units back at (0, 0, 7), the player
/// entering from the south, and recording camera, bubbles and focus.
struct GateLevel : PickupLevel {
    static constexpr float kGateZ = 10.0f;
    // Declared before the cameras, whose initialiser takes a reference to it.
    Journal journal;
    // Hides the camera provider of the same name in PlayerLevel: in this fixture and its tests the
    // name means the recording fake.
    std::shared_ptr<FakeCameras> cameras = std::make_shared<FakeCameras>(journal);
    PlayerFlow* player = nullptr;
    Engine::Transform* point = nullptr;

    GateLevel() {
        // The base constructor has already initialised the container, so these bindings are added
        // late, but still before a test makes its first gate.
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(cameras));
        container.Bind<ISpeechBubbles>().FromInstance(std::static_pointer_cast<ISpeechBubbles>(std::make_shared<FakeBubbles>(journal)));
        container.Bind<ITutorialScreenFocus>().FromInstance(
            std::static_pointer_cast<ITutorialScreenFocus>(std::make_shared<FakeFocus>(journal)));
        player = AddRunningPlayer({0, 0, 0});
    }

    // Builds the gate's object with an id, a flow, a trigger and the point, but does not register
    // it: the test has to call Set on the gate first and then Add its flow. Each call also
    // redirects `point` to the newest gate's point.
    template <typename Gate>
    Gate* MakeGate(const std::string& name) {
        Engine::GameObject* object = root->CreateChild(name);
        object->GetTransform()->SetPosition({0, 0, kGateZ});
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        // Centred on the gate, so it covers z from 9.5 to 10.5. A player sent back to z = 7 is
        // clear of it, and the next teleport counts as a new entry.
        box->SetSize({4, 2, 1});
        box->SetCenter({0, 1, 0});
        Engine::GameObject* pointObject = object->CreateChild("Point");
        // A world position, although the object is a child of the gate: it ends up at z = 7, not
        // at 17.
        pointObject->GetTransform()->SetPosition({0, 0, kGateZ - 3});
        point = pointObject->GetTransform();
        return object->AddComponent<Gate>();
    }
    void Add(World::WorldObjectFlow& flow) {
        registry->AddObject(flow);
        flow.RunAsync().Forget();
    }
    ScriptedBuilding* MakeBuilding(const std::string& name, UnlockBuildingStates state) {
        Engine::GameObject* object = root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<ScriptedBuilding>(state);
        flow->SetIdProvider(provider);
        // Registered at once, unlike a gate, so that its id can be found when the gate looks it
        // up.
        Add(*flow);
        return flow;
    }
    /// The player walks into the gate (teleported just inside it).
    void Enter() { player->Motion()->Teleport({0, 0, kGateZ}, glm::quat(1, 0, 0, 0)); }
    glm::vec3 PlayerAt() const { return player->GetTransform()->Position(); }
    /// Seconds of frames.
    void Run(double seconds) { loop.Step(int(seconds * 60.0 + 0.5)); }
};

GoBackInteractable::SpeechUnlockingInfo Info(std::vector<std::shared_ptr<World::WorldObjectId>> ids) {
    GoBackInteractable::SpeechUnlockingInfo info;
    info.UnlockIds = std::move(ids);
    // The text and the time return word for word in the expected journals, the time as "2.0";
    // change them together.
    info.Text = "Build the outpost first.";
    info.Time = 2.0f;
    return info;
}

struct GoBackCase {
    const char* name;
    // The position in the list also names the building: index 0 is "A", index 1 is "B".
    std::vector<UnlockBuildingStates> states; // one building each
    bool runs;
    // Name of the building the run must end on; left empty for the cases without a run, where it
    // is not compared.
    const char* focus;
};

class GoBackGateTest : public ::testing::TestWithParam<GoBackCase> {};

TEST_P(GoBackGateTest, WalksBackSpeaksAndFocusesTheFirstLockedBuilding) {
    const GoBackCase& p = GetParam();
    GateLevel level;
    std::vector<std::shared_ptr<World::WorldObjectId>> ids;
    for (size_t i = 0; i < p.states.size(); ++i)
        ids.push_back(level.MakeBuilding(std::string(1, char('A' + i)), p.states[i])->Id());
    auto* gate = level.MakeGate<GoBackInteractable>("Gate");
    // Done before the flow is added, since the add initialises the gate with what it holds at that
    // moment.
    gate->Set(level.point, Info(ids));
    level.Add(*gate->GetGameObject()->GetComponent<World::WorldObjectFlow>());
    level.loop.Step(2);

    level.Enter();
    // Run rounds to whole frames: 0.2 s are 12 frames, enough for the trigger to be noticed and
    // the block to be taken.
    level.Run(0.2);
    EXPECT_EQ(level.input->IsBlocked(), p.runs);
    level.Run(1.5);
    if (!p.runs) {
        // With nothing locked, 1.7 s after the entry there must be no trace of a run: no block, no
        // camera, no bubble.
        EXPECT_TRUE(level.journal.empty());
        EXPECT_FALSE(gate->IsRunning());
        return;
    }
    // The walk: 3 units at half speed (2.5 per second) after 1.5 s of waits.
    level.Run(2.0);
    // 3.7 s have passed. Waits and walk take about 1.5 + 3 / 2.5 = 2.7 s, so the player has
    // arrived and the 2 s bubble is still up: the journal must not yet hold the camera's release.
    EXPECT_NEAR(level.PlayerAt().z, GateLevel::kGateZ - 3, 0.1f);
    EXPECT_NEAR(level.PlayerAt().x, 0.0f, 0.1f);
    EXPECT_EQ(level.journal, (Journal{"camera on Player distance 40", "bubble over Player \"Build the outpost first.\" 2.0"}));
    // 6.3 s in total, past the bubble's end at about 4.7 s. The camera has to be released before
    // the focus moves to the building.
    level.Run(2.6);
    EXPECT_EQ(level.journal, (Journal{"camera on Player distance 40", "bubble over Player \"Build the outpost first.\" 2.0",
                                      "camera finish Player", std::string("focus ") + p.focus}));
    EXPECT_FALSE(level.input->IsBlocked());
    EXPECT_FALSE(gate->IsRunning());
}

// States other than Unlocked count as locked, shown here with Claim, Progress and Idle, and an
// empty list counts as all unlocked. The order of the list decides the target: with both buildings
// locked it is "A", and "B" is chosen when "A" is unlocked.
INSTANTIATE_TEST_SUITE_P(
    Buildings, GoBackGateTest,
    ::testing::Values(GoBackCase{"AllUnlocked", {UnlockBuildingStates::Unlocked, UnlockBuildingStates::Unlocked}, false, ""},
                      GoBackCase{"EmptyList", {}, false, ""},
                      GoBackCase{"FirstUnlockedSecondLocked", {UnlockBuildingStates::Unlocked, UnlockBuildingStates::Claim}, true, "B"},
                      GoBackCase{"FirstLocked", {UnlockBuildingStates::Progress, UnlockBuildingStates::Idle}, true, "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoBackGate, AnUnknownIdFailsTheRunByItsGuidAndNothingMoves) {
    GateLevel level;
    Tarnvale::Testing::LogCapture log;
    // A fresh id that no object in the level carries, so the lookup must fail.
    auto unknown = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    auto* gate = level.MakeGate<GoBackInteractable>("Gate");
    gate->Set(level.point, Info({unknown}));
    level.Add(*gate->GetGameObject()->GetComponent<World::WorldObjectFlow>());
    level.Enter();
    level.Run(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "buildingFlow is not found : " + unknown->StringValue()));
    EXPECT_TRUE(level.journal.empty());
    EXPECT_FALSE(level.input->IsBlocked());
    // The player stays where the teleport put it, so the run failed before the walk began.
    EXPECT_NEAR(level.PlayerAt().z, GateLevel::kGateZ, 0.05f);
}

SecurityFormInteractable::SpeechInfo FormSpeech() {
    SecurityFormInteractable::SpeechInfo info;
    info.Text = "Bring the security form from the sawmill yard first.";
    // Longer than the other gate's 2 s, and found again as "3.0" in the expected journal.
    info.Time = 3.0f;
    return info;
}

// The complete journal of one undisturbed run. It repeats the text and time of FormSpeech, and
// "Form" is the name the tests give the pickup's object.
const Journal kFormRun{"camera on Player distance 40", "bubble over Player \"Bring the security form from the sawmill yard first.\" 3.0",
                       "camera finish Player", "focus Form"};

TEST(SecurityFormGate, WaitsForAFormRegisteredLaterThenRunsAndPointsAtIt) {
    GateLevel level;
    auto formId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    auto* gate = level.MakeGate<SecurityFormInteractable>("Gate");
    gate->Set(formId, level.point, FormSpeech());
    level.Add(*gate->GetGameObject()->GetComponent<World::WorldObjectFlow>());
    // The gate starts its run although no object with the form's id exists yet. It has to stay
    // running without holding the player.
    level.Enter();
    level.Run(2);
    EXPECT_FALSE(level.input->IsBlocked()) << "waiting for the form takes no block";
    EXPECT_TRUE(gate->IsRunning());

    // Registered under the id the gate is waiting for, and 20 units to the side, so the player
    // does not collect it by accident.
    level.AddRunningPickup("Form", {-20, 0, 0}, R"([{"Name": "Form", "Amount": 1}])", formId);
    level.Run(0.2);
    EXPECT_TRUE(level.input->IsBlocked());
    // Enough for a whole run: about 2.7 s of waits and walk plus the 3 s bubble, 5.7 s together.
    level.Run(8);
    EXPECT_EQ(level.journal, kFormRun);
    EXPECT_NEAR(level.PlayerAt().z, GateLevel::kGateZ - 3, 0.1f);
    EXPECT_FALSE(level.input->IsBlocked());
}

TEST(SecurityFormGate, ACollectedFormLetsThePlayerThrough) {
    GateLevel level;
    auto formId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    Pickup::PickupFlow* form = level.AddRunningPickup("Form", {-20, 0, 0}, R"([{"Name": "Form", "Amount": 1}])", formId);
    // Marks the form as collected while its flow stays registered. The gate therefore finds it at
    // once and has to decide by this flag.
    form->IsDeactivatePersistence()->SetValue(true);
    auto* gate = level.MakeGate<SecurityFormInteractable>("Gate");
    gate->Set(formId, level.point, FormSpeech());
    level.Add(*gate->GetGameObject()->GetComponent<World::WorldObjectFlow>());
    level.Enter();
    level.Run(0.1);
    EXPECT_FALSE(level.input->IsBlocked());
    level.Run(8);
    // Eight seconds would have covered a complete run, so the empty journal shows that none took
    // place.
    EXPECT_TRUE(level.journal.empty());
    EXPECT_NEAR(level.PlayerAt().z, GateLevel::kGateZ, 0.05f);
}

TEST(SecurityFormGate, EnteringAgainStopsTheFirstRunReleasesItsBlockAndFinishesItsCameraRequest) {
    GateLevel level;
    // Withholding the focus halts the first run at a known step: the camera is requested, the
    // bubble not yet shown.
    level.cameras->focusAtOnce = false;
    auto formId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    level.AddRunningPickup("Form", {-20, 0, 0}, R"([{"Name": "Form", "Amount": 1}])", formId);
    auto* gate = level.MakeGate<SecurityFormInteractable>("Gate");
    gate->Set(formId, level.point, FormSpeech());
    level.Add(*gate->GetGameObject()->GetComponent<World::WorldObjectFlow>());
    level.Enter();
    level.Run(4); // walked back; the speech waits for a camera that never focuses
    ASSERT_EQ(level.journal, (Journal{"camera on Player distance 40"}));
    EXPECT_TRUE(level.input->IsBlocked());

    // The player stands at z = 7, outside the trigger, so this is a second entry while the first
    // run is still waiting.
    level.Enter();
    level.Run(0.1);
    // The stopped run adds its camera's release and nothing else: no bubble and no focus. The new
    // run is still in its opening waits and has not asked for a camera.
    EXPECT_EQ(level.journal, (Journal{"camera on Player distance 40", "camera finish Player"}));
    EXPECT_TRUE(level.cameras->handles[0]->finished());
    EXPECT_TRUE(level.input->IsBlocked()) << "the new run's walk holds its own block";

    // Switched on about 2.6 s before the new run asks for its camera, so the second handle is
    // focused from the start and the run can finish.
    level.cameras->focusAtOnce = true;
    level.Run(8);
    // Two entries left by the stopped run and the four of a complete one, six in all. The size is
    // asserted first because the next line skips two entries.
    ASSERT_EQ(level.journal.size(), 2u + kFormRun.size());
    EXPECT_EQ(Journal(level.journal.begin() + 2, level.journal.end()), kFormRun) << "the new run from its first step";
    EXPECT_FALSE(level.input->IsBlocked());
    EXPECT_FALSE(gate->IsRunning());
}

TEST(SpeechGate, DistanceIsStraightInThreeDimensions) {
    // The square root of 9 + 16 is 5; the second check covers two equal points, which must give
    // exactly no distance.
    EXPECT_FLOAT_EQ(SpeechGateBase::CalcDistance({0, 0, 0}, {3, 4, 0}), 5.0f);
    EXPECT_FLOAT_EQ(SpeechGateBase::CalcDistance({1, 2, 3}, {1, 2, 3}), 0.0f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing
