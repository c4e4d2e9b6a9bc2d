/*
 * Checks what happens in the scene when a building unlocks: objects switch between a locked and an
 * unlocked form, the camera is held on a target, and nested world objects enter the level. Each
 * test attaches an action to a building, runs the building, then unlocks it by ForceUnlock or by
 * damage and steps the loop. The recording camera and the logging flow note when they were called,
 * so the tests can compare order and frame counts.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/SceneObjectsUnlockBuildingAction.h"
#include "game/buildings/unlock/UnlockBuildingDie.h"
#include "game/buildings/unlock/WorldObjectsUnlockBuildingAction.h"
#include "game/combat/health/Health.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

using States = UnlockBuildingStates;

/// A camera that focuses at once and remembers the frames of each request's start and finish.
class RecordingCamera : public Interaction::ICameraTargetingService {
public:
    class Handle : public Interaction::ICameraTargetingHandle {
    public:
        explicit Handle(RecordingCamera& camera) : _camera(camera) {}
        // Nothing pushes to this subject, so a caller has to go by the two flags below, which are
        // true from the start.
        Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _subject.AsObservable(); }
        Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _subject.AsObservable(); }
        bool IsProcessingStarted() const override { return true; }
        bool IsFocused() const override { return true; }
        void Finish() override {
            // A negative frame means not finished yet. The first call wins, so a second Finish on
            // the same or another handle does not move the recorded frame.
            if (_camera.finishedAt < 0)
                _camera.finishedAt = _camera.loop->FrameCount();
        }

    private:
        RecordingCamera& _camera;
        Engine::Subject<ICameraTargetingHandle*> _subject;
    };

    // Must be set before the first Enqueue, which reads the frame count through it.
    Engine::PlayerLoop* loop = nullptr;
    Engine::Transform* target = nullptr;
    std::int64_t enqueuedAt = -1;
    std::int64_t finishedAt = -1;

    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(Engine::Transform* transform) override {
        target = transform;
        enqueuedAt = loop->FrameCount();
        return std::make_shared<Handle>(*this);
    }
    // The overrides are dropped and the request is recorded like a plain one.
    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(
        Engine::Transform* transform, std::shared_ptr<const Interaction::CameraTargetingOverrides>) override {
        return Enqueue(transform);
    }
    bool IsRunningTarget(const Engine::Transform* transform) const override { return transform == target; }
    Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken) override { co_return; }
};

/// A world object that writes "init <name>" and "run <name>" to a shared log.
class LoggingFlow : public World::WorldObjectFlow {
public:
    // Must be set before Init, as both hooks write through it without a check.
    std::vector<std::string>* log = nullptr;

protected:
    void OnInit() override { log->push_back("init " + GetGameObject()->Name()); }
    Engine::Task<> OnRunAsync(Engine::CancellationToken) override {
        log->push_back("run " + GetGameObject()->Name());
        co_return;
    }
};

class UnlockActionsTest : public BuildingsFixture {
protected:
    // The camera and the registry are bound here, before a test calls Init with the container. The
    // building reads the empty record "Free", so it has neither a price nor a duration.
    UnlockActionsTest() {
        configs->records["Free"] = nlohmann::json::parse(R"({})");
        configs->records["Log"] = nlohmann::json::parse(R"({"Health": 80})");
        camera->loop = &loop.Loop();
        container->Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(camera));
        registry = std::make_shared<World::WorldObjectsService>(nullptr, *container);
        container->Bind<World::WorldObjectsService>().FromInstance(registry);
        building = MakeBuilding("Plot", "Free");
    }
    // This body runs before the fixture's destructor, so the building is cleared and the registry
    // disposed while the container and the storages are still there.
    ~UnlockActionsTest() override {
        building->Clear();
        registry->Dispose();
    }

    // Gives the building one action with the asked number of objects plus one object shown in the
    // locked form. The objects are kept in sceneObjects for Active to read, and the tests call
    // this before Run.
    SceneObjectsUnlockBuildingAction* SceneAction(int objects, bool viseVersa) {
        auto* action = building->GetGameObject()->CreateChild("Swap")->AddComponent<SceneObjectsUnlockBuildingAction>();
        std::vector<Engine::GameObject*> list;
        for (int i = 0; i < objects; ++i)
            list.push_back(building->GetGameObject()->CreateChild("Object" + std::to_string(i)));
        action->SetSceneObjects(list, viseVersa);
        locked = building->GetGameObject()->CreateChild("Scaffolding");
        action->SetLockedSceneObjects({locked});
        building->SetActions({action});
        sceneObjects = list;
        return action;
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (auto* object : sceneObjects)
            active.push_back(object->ActiveSelf());
        return active;
    }
    // Init comes first because the run works on the initialised object. The task is kept in a
    // member so that it outlives this call.
    void Run() {
        building->Init(*container);
        run = building->RunAsync();
    }

    std::shared_ptr<RecordingCamera> camera = std::make_shared<RecordingCamera>();
    std::shared_ptr<World::WorldObjectsService> registry;
    UnlockBuildingFlow* building = nullptr;
    std::vector<Engine::GameObject*> sceneObjects;
    Engine::GameObject* locked = nullptr;
    Engine::Task<> run;
};

// With three objects the locked form shows numbers 0 and 2 and hides 1, and unlocking turns each
// of them over. The scaffolding is on in the locked form and off afterwards.
TEST_F(UnlockActionsTest, ViseVersaAlternatesTheObjectsForBothForms) {
    SceneAction(3, true);
    Run();
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, true})) << "locked form at level start";
    EXPECT_TRUE(locked->ActiveSelf());

    building->ForceUnlock();
    loop.Step(2);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(locked->ActiveSelf());
}

TEST_F(UnlockActionsTest, AnUnlockedObjectStartsInItsUnlockedForm) {
    SceneAction(2, false);
    Run();
    building->ForceUnlock();
    loop.Step(2);
    building->Clear();
    // The objects are switched off by hand, so finding them on at the end shows that the second
    // start applied the unlocked form, not that they were left over from the first run.
    for (auto* object : sceneObjects)
        object->SetActive(false);
    Restart();
    // Restart made a new container, so the registry and the camera have to be bound to it before
    // the building is initialised again.
    registry = std::make_shared<World::WorldObjectsService>(nullptr, *container);
    container->Bind<World::WorldObjectsService>().FromInstance(registry);
    container->Bind<Interaction::ICameraTargetingService>().FromInstance(
        std::static_pointer_cast<Interaction::ICameraTargetingService>(camera));
    Run();
    EXPECT_EQ(Active(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(locked->ActiveSelf());
}

TEST_F(UnlockActionsTest, TheCameraHoldsTheTargetThroughBothPausesAndTheSwitch) {
    auto* action = SceneAction(1, false);
    auto* target = building->GetGameObject()->CreateChild("Look")->GetTransform();
    action->SetCameraFocusTarget(target);
    action->SetTimes(0.5f, 1.0f);
    Run();
    building->ForceUnlock();
    // No frame has been stepped since ForceUnlock, so the camera request and the input block are
    // both made within that call.
    EXPECT_EQ(camera->target, target);
    EXPECT_EQ(input->held, 1);
    // The limit of 100 frames is 10 s, well over the 25 frames expected, so a camera that is not
    // given back fails the next check and does not hang the test.
    loop.StepUntil([&] { return camera->finishedAt >= 0; }, 100);
    EXPECT_GE(camera->finishedAt - camera->enqueuedAt, 25) << "0.5 + 1 + 1 s of 0.1 s frames";
    loop.Step(1);
    EXPECT_EQ(input->held, 0);
}

TEST_F(UnlockActionsTest, ACancelledUnlockStillGivesTheCameraBack) {
    auto* action = SceneAction(1, false);
    action->SetCameraFocusTarget(building->GetGameObject()->GetTransform());
    action->SetTimes(0.5f, 1.0f);
    Run();
    building->ForceUnlock();
    // Three frames are 0.3 s, which is inside the first pause of 0.5 s, so Clear cancels the
    // sequence while the camera is still held. The assert below confirms that before the cancel.
    loop.Step(3);
    ASSERT_LT(camera->finishedAt, 0);
    building->Clear();
    loop.Step(1);
    EXPECT_GE(camera->finishedAt, 0);
    EXPECT_EQ(input->held, 0);
}

TEST_F(UnlockActionsTest, AnEmptySceneObjectFailsNamingTheEntryAndTheObjectAbove) {
    // The action sits two levels below the building, with an object between them, yet the message
    // must name 'Plot'. SetActions is not called here, and Init is still expected to fail on the
    // entry.
    auto* holder = building->GetGameObject()->CreateChild("Actions");
    auto* action = holder->CreateChild("Swap")->AddComponent<SceneObjectsUnlockBuildingAction>();
    action->SetSceneObjects({building->GetGameObject(), nullptr}, false);
    try {
        building->Init(*container);
        FAIL() << "an empty entry";
    } catch (const Engine::InvalidOperationException& e) {
        const std::string message = e.what();
        // Entries are counted from 0, so the null in second place is number 1.
        EXPECT_NE(message.find("Scene object 1"), std::string::npos) << message;
        EXPECT_NE(message.find("'Plot'"), std::string::npos) << message;
    }
}

TEST_F(UnlockActionsTest, WorldObjectsUnderTheRootAreAddedByOrderThenRun) {
    std::vector<std::string> log;
    auto* root = building->GetGameObject()->CreateChild("Building");
    // The objects are created as 3, 1, 2, so neither creation order nor its reverse would give the
    // expected 1, 2, 3.
    for (int order : {3, 1, 2}) {
        auto* object = root->CreateChild("order" + std::to_string(order));
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<LoggingFlow>();
        flow->SetIdProvider(provider);
        flow->SetOrder(order);
        flow->log = &log;
    }
    auto* action = building->GetGameObject()->AddComponent<WorldObjectsUnlockBuildingAction>();
    action->SetRoot(root->GetTransform());
    building->SetActions({action});
    Run();
    EXPECT_TRUE(log.empty()) << "locked: nothing enters the level";

    building->ForceUnlock();
    // All three are initialised before the first one runs, and all of it happens inside
    // ForceUnlock, as no frame is stepped in between.
    EXPECT_EQ(log, (std::vector<std::string>{"init order1", "init order2", "init order3", "run order1", "run order2",
                                             "run order3"}));
}

struct DieCase {
    std::string name;
    std::string config;
    // Whether the unlock is expected to run the actions as well as change the state.
    bool sequence;
};

class DestructibleLock : public UnlockActionsTest, public ::testing::WithParamInterface<DieCase> {};

TEST_P(DestructibleLock, ZeroHealthUnlocksTheObstacle) {
    configs->records["Timed"] = nlohmann::json::parse(R"({"UnlockDuration": 60, "UnlockPrice": [{"Name": "Wood", "Amount": 1}]})");
    auto* log = MakeBuilding("FallenLog", GetParam().config);
    // The object already carries the provider that MakeBuilding added for its unlock record. This
    // second one points health at "Log", which is why it is handed over explicitly.
    auto* config = log->GetGameObject()->AddComponent<World::ConfigIdProvider>();
    config->SetId("Log");
    auto* health = log->GetGameObject()->AddComponent<Combat::Health>();
    health->SetConfigIdProvider(config);
    log->GetGameObject()->AddComponent<UnlockBuildingDie>();
    auto* action = log->GetGameObject()->CreateChild("Clear")->AddComponent<SceneObjectsUnlockBuildingAction>();
    auto* trunk = log->GetGameObject()->CreateChild("Trunk");
    action->SetLockedSceneObjects({trunk});
    log->SetActions({action});
    log->Init(*container);
    auto running = log->RunAsync();

    // Health is 80: the first hit leaves 30 and the obstacle stays Idle, and the second takes the
    // rest and unlocks it.
    health->ApplyDamage(nullptr, 50);
    EXPECT_EQ(log->GetState(), States::Idle);
    health->ApplyDamage(nullptr, 50);
    EXPECT_EQ(log->GetState(), States::Unlocked);
    loop.Step(2);
    // The trunk belongs to the locked form, so it goes off when the action runs. A free object
    // runs it on Idle to Unlocked, but a timed one does so on Claim to Unlocked, so here its trunk
    // stays on.
    EXPECT_EQ(trunk->ActiveSelf(), !GetParam().sequence);
    // This object is not the one the test class clears, so it is cleared here while the container
    // still exists.
    log->Clear();
}

INSTANTIATE_TEST_SUITE_P(Table, DestructibleLock,
                         ::testing::Values(DieCase{"free", "Free", true}, DieCase{"timed", "Timed", false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
