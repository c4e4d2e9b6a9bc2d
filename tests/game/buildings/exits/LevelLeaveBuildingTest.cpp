/*
 * Checks how a level-leave building validates its config at Init and in which order it leaves the
 * level. Three recording fakes for levels, expeditions and cutscenes share one log, so a single
 * comparison shows the order of calls across all of them. The world registry starts without a
 * player, which holds the leave sequence at its wait; a test then either cancels the token or
 * registers a player to let it go on. The loop has to be stepped for the sequence to pass its
 * waits.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/render/VirtualCamera.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/buildings/exits/LevelLeaveBuilding.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/player/PlayerFlow.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

/// Every call of the exits' neighbours, in order, in one log.
struct ExitCalls {
    std::vector<std::string> log;
};

class RecordingExitLevels : public IBuildingLevels {
public:
    explicit RecordingExitLevels(std::shared_ptr<ExitCalls> calls) : _calls(std::move(calls)) {}
    /// While set, the save does not end.
    bool holdSave = false;
    // With two base levels the valid NextLevel values are 0 and 1, which the range test relies on.
    int BaseLevelsCount() const override { return 2; }
    // Logs the start and the end of the save separately. Without the second entry a test could not
    // tell a load that waited for the save from one that only came after its start.
    Engine::Task<> LeaveLevelAsync() override {
        _calls->log.push_back("save");
        // The predicate reads holdSave anew on each check, so a test releases the save by clearing
        // the flag and stepping the loop.
        auto released = [this] { return !holdSave; };
        co_await Engine::WaitUntil(released);
        _calls->log.push_back("saved");
    }
    Engine::Task<> LoadLevelInOrderAsync(int index) override {
        _calls->log.push_back("load " + std::to_string(index));
        co_return;
    }

private:
    std::shared_ptr<ExitCalls> _calls;
};

class RecordingExitExpeditions : public IBuildingExpeditions {
public:
    explicit RecordingExitExpeditions(std::shared_ptr<ExitCalls> calls) : _calls(std::move(calls)) {}
    bool expedition = false;
    std::string GroupNameOfBuilding(const World::WorldObjectId&) const override { return {}; }
    std::vector<std::shared_ptr<World::WorldObjectId>> RequirementIdsOfBuilding(const World::WorldObjectId&) const override {
        return {};
    }
    bool IsExpedition() const override { return expedition; }
    void ClearAllExpeditions() override { _calls->log.push_back("clear expeditions"); }

private:
    std::shared_ptr<ExitCalls> _calls;
};

class RecordingExitCutscenes : public IBuildingCutscenes {
public:
    explicit RecordingExitCutscenes(std::shared_ptr<ExitCalls> calls) : _calls(std::move(calls)) {}
    /// Whether a player is seen during the cutscene; unset: not asked.
    std::function<bool()> playerShown;
    // Flags are added to the entry only when they are set. A plain "cutscene" in an expected log
    // therefore also states that dontSave and inPause were false and that no player was shown.
    Engine::Task<> PlayCutsceneAsync(const Persistence::PersistenceId&, Engine::CancellationToken, bool dontSave,
                                     bool inPause) override {
        _calls->log.push_back(std::string("cutscene") + (dontSave ? " dontSave" : "") + (inPause ? " inPause" : "") +
                              (playerShown && playerShown() ? " player shown" : ""));
        co_return;
    }

private:
    std::shared_ptr<ExitCalls> _calls;
};

/// A level-leave building in a level whose world objects hold no player.
class LevelLeaveBuildingTest : public BuildingsFixture {
protected:
    // Everything the building needs apart from a player is bound here, but Init is left to the
    // tests, so they can change or erase the config record first.
    LevelLeaveBuildingTest() {
        configs->records["RoadOut"] = nlohmann::json::parse(R"({"NextLevel": 1})");
        container->Bind<IBuildingLevels>().FromInstance(std::static_pointer_cast<IBuildingLevels>(levels));
        container->Bind<IBuildingExpeditions>().FromInstance(std::static_pointer_cast<IBuildingExpeditions>(expeditions));
        container->Bind<IBuildingCutscenes>().FromInstance(std::static_pointer_cast<IBuildingCutscenes>(cutscenes));
        args = root->AddComponent<World::WorldObjectsArgs>();
        args->SetRoot(root->GetTransform());
        world = std::make_shared<World::WorldObjectsService>(args, *container);
        container->Bind<World::WorldObjectsService>().FromInstance(world);

        flow = MakeFlowObject<LevelLeaveBuildingFlow>("RoadOut", "RoadOut");
        Engine::GameObject* object = flow->GetGameObject();
        view = object->AddComponent<LevelLeaveBuildingView>();
        auto cutscene = std::make_shared<Persistence::PersistenceIdAsset>();
        cutscene->SetGuid("5d7a2c94e1b64f38a0c9e2b7d4f16a51");
        view->SetCutsceneId(cutscene);
    }
    // The flow is cleared while the world service it was initialised with still works; the service
    // is disposed after it.
    ~LevelLeaveBuildingTest() override {
        flow->Clear();
        world->Dispose();
    }

    std::shared_ptr<ExitCalls> calls = std::make_shared<ExitCalls>();
    std::shared_ptr<RecordingExitLevels> levels = std::make_shared<RecordingExitLevels>(calls);
    std::shared_ptr<RecordingExitExpeditions> expeditions = std::make_shared<RecordingExitExpeditions>(calls);
    std::shared_ptr<RecordingExitCutscenes> cutscenes = std::make_shared<RecordingExitCutscenes>(calls);
    World::WorldObjectsArgs* args = nullptr;
    std::shared_ptr<World::WorldObjectsService> world;
    LevelLeaveBuildingFlow* flow = nullptr;
    LevelLeaveBuildingView* view = nullptr;
};

// The values lie below the range, just past its end and far past it. The record is changed before
// each Init, and the Clear after a refused Init lets the same flow be initialised again. The last
// Init, with 0, shows that the lower bound itself is accepted.
TEST_F(LevelLeaveBuildingTest, ANextLevelOutsideTheBaseLevelsFailsTheInitWithTheObjectAndTheIndex) {
    for (int next : {-1, 2, 7}) {
        SCOPED_TRACE(next);
        configs->records["RoadOut"]["NextLevel"] = next;
        try {
            flow->Init(*container);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::ArgumentOutOfRangeException& e) {
            // The message has to name both the object and the bad index, so that a wrong record
            // can be found from the error alone.
            EXPECT_NE(std::string(e.what()).find("'RoadOut'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("NextLevel " + std::to_string(next)), std::string::npos) << e.what();
        }
        flow->Clear();
    }
    configs->records["RoadOut"]["NextLevel"] = 0;
    EXPECT_NO_THROW(flow->Init(*container));
}

TEST_F(LevelLeaveBuildingTest, AMissingRecordFailsTheInitWithItsId) {
    // The record goes before Init, because that is where the id is resolved.
    configs->records.erase("RoadOut");
    try {
        flow->Init(*container);
        ADD_FAILURE() << "accepted";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("Can not resolve ID = RoadOut"), std::string::npos) << e.what();
    }
}

// One Init serves both passes, so a cancelled sequence must leave the view ready for another
// leave. In the first pass nothing is logged; in the second the expeditions are cleared before the
// wait for the player begins.
TEST_F(LevelLeaveBuildingTest, AnExpeditionIsClearedFirstThenTheSequenceWaitsForThePlayerUntilTheClearCancelsIt) {
    flow->Init(*container);
    EXPECT_EQ(view->Indicator(), nullptr) << "no indicator kind";
    for (bool expedition : {false, true}) {
        SCOPED_TRACE(expedition);
        calls->log.clear();
        expeditions->expedition = expedition;
        Engine::CancellationTokenSource source;
        auto sequence = view->LeaveLevelAsync(source.Token());
        // Checked before any step: the view counts as leaving from the call itself, not from the
        // first frame after it.
        EXPECT_TRUE(view->IsLeaving());
        loop.Step(5);
        EXPECT_EQ(calls->log, expedition ? std::vector<std::string>{"clear expeditions"} : std::vector<std::string>{})
            << "nothing is played, saved or loaded without a player";
        source.Cancel();
        loop.Step(2);
        EXPECT_TRUE(sequence.IsCompleted());
        EXPECT_FALSE(view->IsLeaving());
        // The count is the same as before the cancel, so cancelling does not let the sequence fall
        // through to the cutscene, the save or the load.
        EXPECT_EQ(calls->log.size(), expedition ? 1u : 0u);
    }
}

/// A bare player in the level's registry: its flow alone, with the player camera it places.
Player::PlayerFlow* AddFakePlayer(Engine::GameObject& root, Engine::DiContainer& container, World::WorldObjectsService& world) {
    auto cameras = std::make_shared<Interaction::CameraProvider>();
    auto* camera = root.CreateChild("PlayerCamera")->AddComponent<Engine::VirtualCamera>();
    camera->SetFollow(root.CreateChild("PlayerCameraAnchor")->GetTransform());
    // Only the player camera is given; the other three slots stay null, and the leave sequence
    // gets through without them.
    cameras->Set(nullptr, camera, nullptr, nullptr);
    // Bound after the building's Init but before the player is registered, so the provider is
    // already there when the waiting sequence first finds the player.
    container.Bind<Interaction::CameraProvider>().FromInstance(cameras);
    auto* object = root.CreateChild("Player");
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* player = object->AddComponent<Player::PlayerFlow>();
    player->SetIdProvider(id);
    // Registering comes last: by then the player has its id and its camera, and this call is what
    // ends the sequence's wait.
    world.AddObject(*player);
    return player;
}

// The sequence is stopped at two gates, the missing player and the held save, and the log is
// compared at each. An entry that came too early would show up at the gate before it.
TEST_F(LevelLeaveBuildingTest, TheWholeLeaveRunsInItsOrderOnceThePlayerIsThere) {
    flow->Init(*container);
    expeditions->expedition = true;
    levels->holdSave = true;
    Player::PlayerFlow* player = nullptr;
    // Captures player by reference, since it is still null here and is assigned only after the
    // first gate. The cutscene fake calls this when it starts, so it records whether the player
    // was active at that moment.
    cutscenes->playerShown = [&] { return player && player->GetGameObject()->ActiveSelf(); };
    Engine::CancellationTokenSource source;
    auto sequence = view->LeaveLevelAsync(source.Token());
    loop.Step(3);
    EXPECT_EQ(calls->log, std::vector<std::string>{"clear expeditions"}) << "it waits for the player";

    // The player is hidden before the cutscene, which saves and runs in game time; the load waits
    // for the save.
    player = AddFakePlayer(*root, *container, *world);
    loop.Step(3);
    EXPECT_FALSE(player->GetGameObject()->ActiveSelf());
    // The save has begun but not ended, so there is neither "saved" nor a load, and the view is
    // still leaving.
    EXPECT_EQ(calls->log, (std::vector<std::string>{"clear expeditions", "cutscene", "save"}));
    EXPECT_TRUE(view->IsLeaving());
    levels->holdSave = false;
    loop.Step(3);
    // The index in "load 1" is the NextLevel of the fixture's record.
    EXPECT_EQ(calls->log, (std::vector<std::string>{"clear expeditions", "cutscene", "save", "saved", "load 1"}));
    ASSERT_TRUE(sequence.IsCompleted());
    // A cancelled sequence counts as completed too, as the test above shows, so completion alone
    // would not prove that the leave succeeded.
    sequence.GetResult();
    EXPECT_FALSE(view->IsLeaving());
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
