/*
 * Tests how a CutsceneService plays cutscenes and puts the level back afterwards. RunAsync plays
 * the start list in order and then starts the zone roofs without waiting for them,
 * PlayCutsceneAsync plays one listed cutscene by its id, and RunGoingExpeditionsCutscene also asks
 * for a camera move. The level's saved records decide whether a start cutscene is played or
 * skipped, and the tests read the same records to see what was written. Time moves only when a
 * test steps the loop, in frames of 0.1 s, so the frame counts place each check before or after a
 * cutscene's end.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/progression/cutscenes/CutsceneService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/ProgressionFixture.h"
#include "tests/support/FakeCameras.h"

namespace Tarnvale::Cutscene {
namespace {

using Persistence::CutscenePersistentComponent;
namespace Ext = Persistence::PersistenceServiceExtension;

/// A level with a game camera and its brain, an Axe world object, zone roofs kept out of the
/// registry, a carried interaction object and the cutscenes the rows ask for, each a 1 s director
/// (ten 0.1 s frames).
class CutsceneServiceTest : public Gameplay::Tutorial::Testing::ProgressionFixture {
protected:
    CutsceneServiceTest() {
        auto* cameraObject = scene->CreateGameObject("GameCamera");
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        brain = cameraObject->AddComponent<Engine::CameraBrain>();
        cameras->Set(camera, nullptr, nullptr, nullptr);

        auto* axeObject = root->CreateChild("Axe");
        auto* axeId = axeObject->AddComponent<World::WorldObjectIdProvider>();
        // The same id goes into the start cutscene's arguments, which is how the service finds the
        // axe to hide.
        weaponId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        axeId->SetId(weaponId);
        axe = axeObject->AddComponent<World::WorldObjectFlow>();
        axe->SetIdProvider(axeId);

        // Made outside `root` and switched off, so that a test can tell when the service turns the
        // roofs on and runs them.
        auto* roofsObject = scene->CreateGameObject("Roofs");
        roofsObject->SetActive(false);
        auto* roofsId = roofsObject->AddComponent<World::WorldObjectIdProvider>();
        roofsId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        roofs = roofsObject->AddComponent<World::WorldObjectFlow>();
        roofs->SetIdProvider(roofsId);

        // A parent of its own lets a test tell an interaction that was put back from one left
        // under the double.
        interactionParent = scene->CreateGameObject("Interactions")->GetTransform();
        auto* interactionObject = interactionParent->GetGameObject()->CreateChild("Carried");
        interaction = interactionObject->AddComponent<World::WorldObjectFlow>();
        interactionObject->GetTransform()->SetPosition(glm::vec3(3.0f, 0.0f, 3.0f));

        hidden = scene->CreateGameObject("GarageCar");
        // The sky expected back after a cutscene. It is a global setting, so the destructor clears
        // it for the next test.
        Engine::RenderSettings::SetSkybox(valley);
    }
    ~CutsceneServiceTest() override {
        // The roofs' run goes on unawaited after RunAsync: end it before the service goes.
        source.Cancel();
        loop.Step(2);
        // The finished task goes before the service whose method it ran, and the source goes last
        // because that run was given its token.
        running.reset();
        service.reset();
        source.Dispose();
        Engine::RenderSettings::SetSkybox(nullptr);
    }

    /// A cutscene of `seconds` with a new id; `withDouble` puts a player double under its director.
    CutsceneInfo Info(const std::string& name, bool withDouble = false, double seconds = 1.0) {
        CutsceneInfo info;
        info.Id = std::make_shared<Persistence::PersistenceIdAsset>();
        info.Id->SetGuid(Core::Guid::NewGuid().ToString());
        auto* object = scene->CreateGameObject(name);
        object->SetActive(false);
        info.Cutscene = object->AddComponent<Engine::PlayableDirector>();
        info.Cutscene->SetDuration(seconds);
        // Without a double, `doubleProvider` keeps its earlier value, so a test that makes several
        // cutscenes clears it itself.
        if (withDouble)
            doubleProvider = object->CreateChild("Double")->AddComponent<Gameplay::Player::PlayerAnimatorProvider>();
        info.ObjectsDeactivate = {hidden};
        return info;
    }
    // Fill `args` before calling this, since the service is built from it here; a test that
    // changes `args` later builds a new service.
    void Make() {
        Init();
        service = std::make_shared<CutsceneService>(level, world, cameras, targeting, args);
    }
    void Run() {
        running.emplace(service->RunAsync(source.Token()));
    }
    // Needs a record with the component and the value true. A skipped cutscene can have a
    // component that holds false, and so counts as recorded but not as played.
    bool Played(const CutsceneInfo& info) const {
        std::shared_ptr<CutscenePersistentComponent> record;
        return Ext::TryGetComponent(*level, info.Id->Id(), record) && record->Value();
    }
    bool Recorded(const CutsceneInfo& info) const { return Ext::Has(*level, info.Id->Id()); }

    std::shared_ptr<Gameplay::Interaction::CameraProvider> cameras = std::make_shared<Gameplay::Interaction::CameraProvider>();
    std::shared_ptr<Testing::FakeCameras> targeting = std::make_shared<Testing::FakeCameras>();
    std::shared_ptr<Engine::Material> valley = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> dusk = std::make_shared<Engine::Material>();
    Engine::CameraBrain* brain = nullptr;
    std::shared_ptr<World::WorldObjectId> weaponId;
    World::WorldObjectFlow* axe = nullptr;
    World::WorldObjectFlow* roofs = nullptr;
    World::WorldObjectFlow* interaction = nullptr;
    Engine::Transform* interactionParent = nullptr;
    Gameplay::Player::PlayerAnimatorProvider* doubleProvider = nullptr;
    Engine::GameObject* hidden = nullptr;
    CutsceneArgs args;
    std::shared_ptr<CutsceneService> service;
    Engine::CancellationTokenSource source;
    std::optional<Engine::Task<>> running;
};

CutsceneInfo StartOf(CutsceneInfo info, std::shared_ptr<Engine::Material> sky, bool brain) {
    // `info` is taken by value, so the caller's own copy stays as it was. `brain` set to true
    // means that the game camera's brain is switched off during the cutscene.
    info.SkyBox = std::move(sky);
    info.DisableGameCameraBrain = brain;
    return info;
}

TEST_F(CutsceneServiceTest, AStartCutscenePlaysOnceWithItsSkyBrainAndHiddenWeaponThenTheRoofs) {
    args._startCutsceneInfos = {StartOf(Info("Arrival"), dusk, true)};
    args._startCutsceneWeaponCollectId = weaponId;
    args.ZoneRoofs = roofs;
    Make();
    EXPECT_TRUE(service->HasCutScene());
    Run();
    const CutsceneInfo& arrival = service->Args().StartCutsceneInfos()[0];
    loop.Step(3);
    EXPECT_TRUE(arrival.Cutscene->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(arrival.Cutscene->IsActive());
    EXPECT_EQ(Engine::RenderSettings::Skybox(), dusk);
    EXPECT_FALSE(brain->Enabled());
    EXPECT_FALSE(axe->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(service->IsCutSceneFinished());

    // Ten more frames make thirteen, enough to pass the 1 s end and let the clean-up run.
    loop.Step(10);
    EXPECT_TRUE(running->IsCompleted());
    EXPECT_TRUE(Played(arrival)) << "recorded as played, true";
    EXPECT_FALSE(arrival.Cutscene->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Engine::RenderSettings::Skybox(), valley);
    EXPECT_TRUE(brain->Enabled());
    EXPECT_TRUE(axe->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_TRUE(service->IsCutSceneFinished());
    // The roofs are started without being awaited, so they may need a few frames after `running`
    // has completed.
    loop.Step(3);
    EXPECT_TRUE(roofs->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(roofs->IsRunning()) << "added to the registry and run";
}

TEST_F(CutsceneServiceTest, AStartCutsceneAlreadyPlayedIsSkippedWithEverythingUndoneInTheSameFrame) {
    args._startCutsceneInfos = {StartOf(Info("Arrival"), dusk, true)};
    args._startCutsceneWeaponCollectId = weaponId;
    Make();
    const CutsceneInfo& arrival = service->Args().StartCutsceneInfos()[0];
    // Saves an object for the id without a cutscene component; its presence alone is enough for
    // the service to skip the cutscene.
    Ext::GetOrCreate(*level, arrival.Id->Id());
    // No loop step follows, so the skip and its clean-up must be over when RunAsync returns.
    Run();
    EXPECT_TRUE(running->IsCompleted()) << "nothing to wait for";
    EXPECT_FALSE(arrival.Cutscene->IsActive());
    EXPECT_EQ(Engine::RenderSettings::Skybox(), valley);
    EXPECT_TRUE(brain->Enabled());
    EXPECT_TRUE(axe->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Ext::HasComponent<CutscenePersistentComponent>(*level, arrival.Id->Id()))
        << "the saved object gains its component";
    EXPECT_FALSE(Played(arrival)) << "a component added on a skip starts false";
}

TEST_F(CutsceneServiceTest, ADontSaveCutscenePlaysOnEveryLoad) {
    CutsceneInfo info = Info("Intro");
    info.DontSave = true;
    args._startCutsceneInfos = {info};
    Make();
    // Both loads share one level, so a record written by the first would make the second skip the
    // cutscene and fail the IsActive check.
    for (int load = 0; load < 2; ++load) {
        Run();
        loop.Step(2);
        EXPECT_TRUE(info.Cutscene->IsActive()) << "load " << load;
        loop.Step(11);
        EXPECT_TRUE(running->IsCompleted());
        EXPECT_FALSE(Recorded(info));
        loop.Step(2); // the roofs' run (none here) ends before the next load's service
        service = std::make_shared<CutsceneService>(level, world, cameras, targeting, args);
    }
}

TEST_F(CutsceneServiceTest, CheatCancelCountsTheRunningAndTheRemainingStartCutscenesAsPlayedAndLeavesTheRoofsOff) {
    args._startCutsceneInfos = {Info("First"), Info("Second")};
    args.ZoneRoofs = roofs;
    Make();
    service->CheatCancel(); // before RunAsync: nothing to end
    Run();
    loop.Step(3);
    const auto& infos = service->Args().StartCutsceneInfos();
    ASSERT_TRUE(infos[0].Cutscene->IsActive());
    // Unlike cancelling the token, this ends the run normally: GetResult does not throw, and
    // Second is recorded as played after only two more frames, too few for it to have run to its
    // end.
    service->CheatCancel();
    loop.Step(2);
    EXPECT_TRUE(running->IsCompleted());
    EXPECT_NO_THROW(running->GetResult());
    EXPECT_TRUE(Played(infos[0]));
    EXPECT_TRUE(Played(infos[1]));
    EXPECT_FALSE(infos[0].Cutscene->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(infos[1].Cutscene->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    // Five frames are more than the three that the roofs get in the normal start test, so a late
    // start would show.
    loop.Step(5);
    EXPECT_FALSE(roofs->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(roofs->IsRunning());
}

TEST_F(CutsceneServiceTest, ALevelEndedMidStartCutsceneCountsItPlayedStartsNothingMoreAndTouchesNoFreedObject) {
    args._startCutsceneInfos = {StartOf(Info("First"), dusk, true), Info("Second")};
    args._startCutsceneWeaponCollectId = weaponId;
    Make();
    Run();
    loop.Step(3);
    const auto& infos = service->Args().StartCutsceneInfos();
    ASSERT_TRUE(infos[0].Cutscene->IsActive());
    // The level's scene goes first, then its cancelled waits unwind.
    Engine::GameObject::Destroy(infos[0].Cutscene->GetGameObject());
    // These are what the clean-up would turn back on; with them gone, it has to notice that
    // instead of using a dead pointer.
    Engine::GameObject::Destroy(hidden);
    Engine::GameObject::Destroy(axe->GetGameObject());
    Engine::GameObject::Destroy(brain->GetGameObject());
    loop.Step(1);
    source.Cancel();
    loop.Step(2);
    ASSERT_TRUE(running->IsCompleted());
    EXPECT_THROW(running->GetResult(), Engine::OperationCanceledException) << "the level's start goes no further";
    EXPECT_TRUE(Played(infos[0]));
    EXPECT_FALSE(Recorded(infos[1])) << "the next one never began";
    EXPECT_FALSE(infos[1].Cutscene->GetGameObject()->ActiveSelf());
    // The skybox is not a scene object, so it can still be put back after the objects are gone.
    EXPECT_EQ(Engine::RenderSettings::Skybox(), valley);
}

TEST_F(CutsceneServiceTest, FailedPlaysReachTheCallerWithTheFlagTheObjectsAndTheDirectorRestored) {
    args._cutsceneInfos = {Info("DriveOut")};
    Make();
    const CutsceneInfo& listed = service->Args().CutsceneInfos()[0];

    // An id in neither list.
    auto unlisted = service->PlayCutsceneAsync(Persistence::PersistenceId::CreateWithGuid(
                                                   Core::Guid::NewGuid(), Persistence::PersistenceType::Default),
                                               {}, false, false);
    // The failure is kept in the task: the call itself returns, and the exception comes out of
    // GetResult.
    ASSERT_TRUE(unlisted.IsCompleted());
    EXPECT_THROW(unlisted.GetResult(), Engine::ArgumentException);

    // The caller's own cancellation mid-play.
    Engine::CancellationTokenSource caller;
    auto cancelled = service->PlayCutsceneAsync(listed.Id->Id(), caller.Token(), false, false);
    loop.Step(2);
    EXPECT_FALSE(hidden->ActiveSelf());
    caller.Cancel();
    loop.Step(1);
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_THROW(cancelled.GetResult(), Engine::OperationCanceledException);
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_FALSE(listed.Cutscene->IsActive());
    EXPECT_FALSE(listed.Cutscene->GetGameObject()->ActiveSelf());
    // A play that its caller cancels leaves no record, while a start cutscene cut off by the
    // level's end counts as played.
    EXPECT_FALSE(Recorded(listed));
    // IsCutSceneFinished is false for a service without start cutscenes, so one is listed here to
    // give the check below a meaning. Arrival is never run, so true says that no cutscene is in
    // progress and not that one was played.
    args._startCutsceneInfos = {Info("Arrival")};
    service = std::make_shared<CutsceneService>(level, world, cameras, targeting, args);
    auto again = service->PlayCutsceneAsync(Persistence::PersistenceId::CreateWithGuid(
                                                Core::Guid::NewGuid(), Persistence::PersistenceType::Default),
                                            {}, false, false);
    EXPECT_THROW(again.GetResult(), Engine::ArgumentException);
    EXPECT_TRUE(service->IsCutSceneFinished()) << "the in-progress flag is clear again";
    caller.Dispose();
}

TEST_F(CutsceneServiceTest, WithoutStartCutscenesTheRunnerWaitsForNoneAndOnlyTheRoofsStart) {
    args.ZoneRoofs = roofs;
    Make();
    Run();
    // With no start cutscene the run is over at the call, before any frame, even though the roofs
    // are still to start.
    EXPECT_TRUE(running->IsCompleted());
    EXPECT_FALSE(service->HasCutScene());
    // False here does not mean that something is playing: with no start cutscenes it stays false,
    // so read it together with HasCutScene.
    EXPECT_FALSE(service->IsCutSceneFinished());
    loop.Step(1);
    EXPECT_TRUE(roofs->GetGameObject()->ActiveSelf());
    loop.Step(1);
    EXPECT_TRUE(roofs->IsRunning());
}

TEST_F(CutsceneServiceTest, TheWayToTheExpeditionsQueuesTheCameraOnlyForAnUnplayedCutscene) {
    auto* car = scene->CreateGameObject("Car")->GetTransform();
    const CutsceneInfo toTheMines = Info("ToTheMines");
    args._cutsceneInfos = {toTheMines};
    Make();
    auto none = service->RunGoingExpeditionsCutscene({});
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_TRUE(targeting->requests.empty()) << "no id: nothing queued";

    args.CutsceneGoingExpeditions = {toTheMines.Id, car};
    service = std::make_shared<CutsceneService>(level, world, cameras, targeting, args);
    auto going = service->RunGoingExpeditionsCutscene({});
    // The request is made during the call itself, before any frame is stepped.
    ASSERT_EQ(targeting->requests.size(), 1u);
    EXPECT_EQ(targeting->requests[0]->target, car);
    loop.Step(12);
    ASSERT_TRUE(going.IsCompleted());
    EXPECT_NO_THROW(going.GetResult());
    EXPECT_TRUE(Played(toTheMines));

    auto again = service->RunGoingExpeditionsCutscene({});
    EXPECT_TRUE(again.IsCompleted());
    // The count includes the first request, so one still means that the second call added none.
    EXPECT_EQ(targeting->requests.size(), 1u) << "already played: nothing queued";
}

TEST_F(CutsceneServiceTest, TheCarriedInteractionRidesADoubleAndIsParkedAfterwardsUnderItsOldParent) {
    struct Row {
        const char* name;
        bool withDouble;
    };
    for (const Row& row : {Row{"with a double", true}, Row{"without one", false}}) {
        SCOPED_TRACE(row.name);
        // The first row leaves the interaction parked at 1000 on each axis and `doubleProvider`
        // set, so both are put back before the next row.
        interaction->GetTransform()->SetPosition(glm::vec3(3.0f, 0.0f, 3.0f));
        doubleProvider = nullptr;
        args._cutsceneInfos = {Info(row.name, row.withDouble)};
        args.CutSceneInteraction = interaction;
        service = std::make_shared<CutsceneService>(level, world, cameras, targeting, args);
        auto play = service->PlayCutsceneAsync(args._cutsceneInfos[0].Id->Id(), {}, true, false);
        loop.Step(2);
        if (row.withDouble) {
            // With a double the interaction becomes its child, so it moves along with it, and it
            // is run during the cutscene.
            EXPECT_EQ(interaction->GetTransform()->Parent(), doubleProvider->GetTransform());
            EXPECT_TRUE(interaction->IsRunning());
        } else {
            EXPECT_EQ(interaction->GetTransform()->Parent(), interactionParent);
        }
        loop.Step(10);
        ASSERT_TRUE(play.IsCompleted());
        EXPECT_EQ(interaction->GetTransform()->Parent(), interactionParent);
        // Only an interaction that rode a double is moved away; without one it stays at (3, 0, 3)
        // under its own parent.
        EXPECT_EQ(interaction->GetTransform()->Position(),
                  row.withDouble ? glm::vec3(1000.0f) : glm::vec3(3.0f, 0.0f, 3.0f));
        EXPECT_FALSE(interaction->IsRunning());
    }
}

} // namespace
} // namespace Tarnvale::Cutscene
