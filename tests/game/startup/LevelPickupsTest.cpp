/*
 * Plays pickups, gates and camera focus in the booted levels by placing the player, holding a key
 * and stepping frames, then reads the outcome from services and scene objects. Level1 wraps the
 * harness with lookups that search the current level's root object. A temporary folder holds each
 * game's data, and starting another Level1 over the same folder is how a later session is tested.
 * Waits for a camera to return go through BlendCameras, which has to be called repeatedly until
 * the controls are free.
 */
#include <gtest/gtest.h>

#include "engine/render/CameraBrain.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "game/presentation/info/FindsScreen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/interaction/interactables/ZoneEnterTrigger.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/pickups/PickupView.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/gates/SecurityFormInteractable.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/progression/screen/TutorialView.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Pickup::PickupFlow;
using Gameplay::Player::PlayerFlow;

/// The shipped game booted headless into Level_1 on a fixed clock, with its player spawned.
struct Level1 {
    StartupHarness run;
    explicit Level1(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
        // Guidance could otherwise move the camera and hold the controls by itself, which the
        // tests would mistake for the gate's doing.
        EXPECT_TRUE(run.StopGuidance());
        // The player can appear later than the started level, and the other helpers use Player()
        // without a null check, so construction waits for it.
        EXPECT_TRUE(run.RunUntil([&] { return Player() != nullptr; }, 600));
        run.Step(10);
    }
    /// Drives out to Level_2 as the road out does; Find then looks there.
    bool GoToLevel2() {
        auto load = run.Levels().LoadLevelInOrderAsync(1);
        if (!run.Complete(load))
            return false;
        // Changed only after the load has completed. On a failed load Find keeps looking under the
        // old root.
        rootName = "Level_2";
        const bool spawned = run.RunUntil([&] { return Player() != nullptr; }, 600);
        run.Step(10);
        return spawned;
    }
    World::WorldObjectsService& World() { return *run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    // Null while there is no level container, no world service in it or no player yet, so it can
    // be polled during a load. The result belongs to the current level and should be asked for
    // again after a level change.
    PlayerFlow* Player() {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }
    // The path is relative to the root object named rootName, so "World/Garage/Roof" leaves out
    // "Level_1". The first root with that name decides: if the path is not under it, no other root
    // is tried. Null when no loaded scene has such a root.
    Engine::Transform* Find(const std::string& path) {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == rootName)
                    return root->GetTransform()->Find(path);
        return nullptr;
    }
    PickupFlow* Pickup(const std::string& name) {
        Engine::Transform* t = Find("World/Pickups/" + name);
        return t ? t->GetGameObject()->GetComponent<PickupFlow>() : nullptr;
    }
    int Amount(const std::string& name) {
        auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
        // Stays 0 if TryGetAmount leaves it unwritten, since the call's result is not looked at.
        // The name itself must exist in the data, because its entry is dereferenced.
        int amount = 0;
        ledger->TryGetAmount(*ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }
    bool Blocked() { return run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>()->IsBlocked(); }
    bool CameraOn(Engine::Transform* t) {
        return run.LevelContainer()->Resolve<Gameplay::Interaction::ICameraTargetingService>()->IsRunningTarget(t);
    }
    bool BubbleShown() {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* screen : root->GetComponentsInChildren<Gameplay::Ui::SpeechScreen>(false))
                    if (screen->GetGameObject()->ActiveInHierarchy())
                        return true;
        return false;
    }
    void Teleport(glm::vec3 at) {
        // The quaternion takes w first, so this is the identity rotation. The frames after it let
        // triggers and motion take in the new place.
        Player()->Motion()->Teleport(at, glm::quat(1, 0, 0, 0));
        run.Step(3);
    }
    /// Holds W (away from the camera, +z) for `frames` frames.
    void WalkNorth(int frames) {
        run.Keyboard().SetKey("W", true);
        run.Step(frames);
        // The key stays down until it is released, so without this the player would keep walking
        // through every later step.
        run.Keyboard().SetKey("W", false);
        run.Step(2);
    }
    float Z() { return Player()->GetTransform()->Position().z; }
    /// The shown finds screen (picture or video), or null.
    Gameplay::Info::FindsScreenBase* ShownFinds() {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* screen : root->GetComponentsInChildren<Gameplay::Info::FindsScreenBase>(false))
                    if (screen->GetGameObject()->ActiveInHierarchy())
                        return screen;
        return nullptr;
    }
    void PutAway() {
        // Signals the application's pause, as when a player switches away from the game. The
        // reload test does this before it reads the save files.
        run.Application().RaisePause(true);
        run.Step(2);
    }
    // Name of the root object that Find searches. GoToLevel2 changes it.
    std::string rootName = "Level_1";
};

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are on disk, which the byte comparison of two saves
    // relies on. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The harness draws no frames, so the camera's blend to a focus target is moved on by hand.
bool BlendCameras(Level1& level) {
    for (Engine::Scene* scene : level.run.Scenes().LoadedScenes())
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            for (auto* brain : root->GetComponentsInChildren<Engine::CameraBrain>(false))
                brain->UpdateBrain(0.1f);
    // Reports whether the controls are free, not whether a blend has ended, so it serves directly
    // as a RunUntil condition.
    return !level.Blocked();
}

/// The walk of the first session: up the road (walked back by the gate, which speaks and shows
/// the form), the wood pile and the form, then through the gate.
void PlayTheRoadOut(Level1& level) {
    level.Teleport({0, 0, 8});
    level.WalkNorth(40);
    ASSERT_TRUE(level.Blocked()) << "the gate took the controls";
    ASSERT_TRUE(level.run.RunUntil([&] { return level.BubbleShown(); }, 600)) << "the bubble over the player";
    // The player started at 8 and walked north, so ending between 8.35 and 8.65 shows that the
    // gate turned them back instead of just stopping them.
    EXPECT_NEAR(level.Z(), 8.5f, 0.15f) << "walked back to the gate's point";
    EXPECT_TRUE(level.CameraOn(level.Player()->GetTransform())) << "the camera on the player while it speaks";
    PickupFlow* form = level.Pickup("SecurityForm");
    // The order matters: the camera has to reach the form before the blends are moved on, or the
    // next wait could end before this focus was seen.
    ASSERT_TRUE(level.run.RunUntil([&] { return level.CameraOn(form->GetTransform()); }, 600)) << "then on the form";
    EXPECT_TRUE(level.Blocked()) << "the task screen's focus holds the controls while the camera is away";
    ASSERT_TRUE(level.run.RunUntil([&] { return BlendCameras(level); }, 600)) << "and gives them back";
    level.run.Step(90);

    PickupFlow* wood = level.Pickup("WoodPile");
    level.Teleport(wood->GetTransform()->Position());
    level.run.Step(30);
    EXPECT_EQ(level.Amount("Wood"), 10);
    level.Teleport(form->GetTransform()->Position());
    level.run.Step(30);
    EXPECT_EQ(level.Amount("SecurityForm"), 1);
    // The find's screen holds the controls until it is closed.
    Gameplay::Info::FindsScreenBase* finds = level.ShownFinds();
    ASSERT_NE(finds, nullptr) << "the form's picture";
    EXPECT_TRUE(level.Blocked());
    finds->CloseButton()->InvokeClick();
    level.run.Step(5);
    EXPECT_EQ(level.ShownFinds(), nullptr);
    // Away and back: paid once.
    level.Teleport({0, 0, 0});
    level.Teleport(wood->GetTransform()->Position());
    level.run.Step(30);
    EXPECT_EQ(level.Amount("Wood"), 10);

    level.Teleport({0, 0, 8});
    // The same start as the first approach, now carrying the form. Free controls and a position
    // beyond 12.5 show that the gate no longer turns the player back.
    level.WalkNorth(60);
    EXPECT_FALSE(level.Blocked());
    EXPECT_GT(level.Z(), 12.5f) << "through the gate";
}

// Two games play the same walk in separate folders to compare their saves, then a third starts
// from the first folder to check what was kept.
TEST(LevelPickups, TheRoadOutAsksForTheFormAndTheTakenPickupsStayTakenAfterAReload) {
    TempDir first;
    TempDir second;
    // The id is read from the shipped asset, so the expected save text follows the content if the
    // id changes.
    const std::string woodGuid = nlohmann::json::parse(
        ReadFile(SourceDir() / "content" / "data" / "pickups" / "Pickup_Level_1_WoodPile.asset.json"))["guid"];
    for (const TempDir* data : {&first, &second}) {
        // Lives for one pass of the loop, so each game is shut down before the files are read and
        // before the first folder is opened again.
        Level1 level(data->Path());
        PlayTheRoadOut(level);
        level.PutAway();
    }
    const std::string saved = ReadFile(first.Path() / "save_levels_1_WorldObject.json");
    // The asset's id has 32 digits without dashes and the save uses groups of 8-4-4-4-12. For
    // example, 0123456789abcdef0123456789abcdef becomes 01234567-89ab-cdef-0123-456789abcdef.
    const std::string dashed = woodGuid.substr(0, 8) + "-" + woodGuid.substr(8, 4) + "-" + woodGuid.substr(12, 4) + "-" +
                               woodGuid.substr(16, 4) + "-" + woodGuid.substr(20);
    // Matched as exact text, so field order and the lack of spaces count. The closing brackets
    // also require Pickup to be the only component stored for this object.
    EXPECT_NE(saved.find("{\"I\":\"" + dashed + "\",\"P\":1,\"C\":[{\"N\":\"Pickup\",\"C\":{\"V\":true}}]}"), std::string::npos)
        << "the wood pile's flag under its own id: " << saved;
    EXPECT_EQ(saved, ReadFile(second.Path() / "save_levels_1_WorldObject.json")) << "the same walk saves the same bytes";

    Level1 again(first.Path());
    PickupFlow* wood = again.Pickup("WoodPile");
    ASSERT_NE(wood, nullptr);
    EXPECT_FALSE(wood->IsInited()) << "a taken pickup clears itself as it runs";
    EXPECT_EQ(wood->GetGameObject()->GetComponent<Gameplay::Pickup::PickupView>()->Skin(), nullptr);
    EXPECT_EQ(again.Find("World/Pickups/WoodPile/Skin")->ChildCount(), 0) << "its skin went back to the pool";
    // The walk never took the stone heap, so it must still be live. This shows that only the taken
    // pickup was cleared.
    EXPECT_TRUE(again.Pickup("StoneHeap")->IsInited());
    // Still the 10 from the earlier session: loading neither lost the wood nor paid for the pile
    // again.
    EXPECT_EQ(again.Amount("Wood"), 10);
    again.Teleport({0, 0, 8});
    // Nothing is picked up in this session, so passing the gate depends on what was saved.
    again.WalkNorth(60);
    EXPECT_FALSE(again.Blocked());
    EXPECT_GT(again.Z(), 12.5f) << "the gate lets the player pass";
}

TEST(LevelPickups, TheGarageRoofHidesWhileThePlayerIsInside) {
    TempDir data;
    Level1 level(data.Path());
    Engine::Transform* roof = level.Find("World/Garage/Roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_TRUE(roof->GetGameObject()->ActiveSelf());
    // This spot is under the roof and within reach of the tape, so one move tests both the roof
    // and the pickup.
    level.Teleport({-9, 0, -3.5});
    level.run.Step(5);
    EXPECT_FALSE(roof->GetGameObject()->ActiveSelf());
    EXPECT_EQ(level.Amount("Tape"), 1) << "the tape on the garage floor";
    // The cast separates the video screen from a picture screen, and is null as well when no finds
    // screen is shown.
    auto* video = dynamic_cast<Gameplay::Info::FindsScreenVideo*>(level.ShownFinds());
    ASSERT_NE(video, nullptr) << "the tape plays its recording";
    ASSERT_NE(video->GetVideoPlayer()->Clip(), nullptr);
    EXPECT_EQ(video->GetVideoPlayer()->Clip()->Frames().size(), 6u);
    EXPECT_TRUE(video->GetVideoPlayer()->IsPlaying());
    level.run.Step(20);
    EXPECT_GE(video->GetVideoPlayer()->FrameIndex(), 1) << "the frames move on with the frame loop";
    video->CloseButton()->InvokeClick();
    level.run.Step(5);
    level.Teleport({-9, 0, -10});
    level.run.Step(5);
    // The roof comes back once the player is outside: x is unchanged and z went from -3.5 to -10.
    EXPECT_TRUE(roof->GetGameObject()->ActiveSelf());
}

TEST(LevelPickups, TheDepotGateFocusesTheOutpostPlotWithTwoFlashesThenATrailRunsToIt) {
    TempDir data;
    Level1 level(data.Path());
    ASSERT_TRUE(level.GoToLevel2());
    // The gate's focus is the one under test: the chain's own start focus would hold the camera.
    ASSERT_TRUE(level.run.StopGuidance());
    Engine::Transform* plot = level.Find("World/OutpostPlot");
    ASSERT_NE(plot, nullptr);
    auto* scaffolding = plot->Find("Scaffolding")->GetGameObject()->GetComponent<Engine::MeshRenderer>();
    auto* view = level.Find("World/Tutorial")->GetGameObject()->GetComponent<Gameplay::Tutorial::TutorialView>();
    ASSERT_NE(view, nullptr);

    level.Teleport({0, 0, 14});
    level.WalkNorth(40);
    ASSERT_TRUE(level.Blocked()) << "the gate took the controls";
    // Waits for the focus to arrive before any blending, so the flash count below starts with the
    // camera's target already on the plot.
    ASSERT_TRUE(level.run.RunUntil([&] { return level.CameraOn(plot); }, 600)) << "the camera goes to the plot";
    int flashes = 0;
    bool lit = false;
    ASSERT_TRUE(level.run.RunUntil(
        [&] {
            // A flash is counted when the glow rises above 0.8, and the next can count only after
            // it has fallen to 0.3 or lower. Readings of 0.9, 0.5, 0.85, 0.2, 0.9 give two
            // flashes: the dip to 0.5 keeps lit true, the 0.2 clears it.
            const float glow = scaffolding->Emission().r;
            if (!lit && glow > 0.8f)
                ++flashes;
            lit = glow > 0.3f && (lit || glow > 0.8f);
            // The blend is moved on in the same condition that samples the glow, so flashes are
            // counted right up to the moment the controls return.
            return BlendCameras(level);
        },
        600))
        << "and gives the controls back";
    EXPECT_EQ(flashes, 2) << "the scaffolding flashes twice";
    EXPECT_LT(scaffolding->Emission().r, 0.05f) << "and ends unlit";

    ASSERT_EQ(view->Items().size(), 1u) << "a trail starts once the camera is back";
    // Kept as a pointer because the list empties later, while the pooled object itself is still
    // checked at the end.
    Engine::TrailRenderer* trail = view->Items()[0];
    const glm::vec3 from = level.Player()->GetTransform()->Position();
    ASSERT_TRUE(level.run.RunUntil([&] { return trail->GetGameObject()->ActiveInHierarchy(); }, 60))
        << "drawn after its delay";
    level.run.Step(30);
    // Distance on the ground only. Height is dropped, so a trail drawn above the floor is not
    // counted as farther away.
    const auto flat = [](glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); };
    // The head must be over 3 units nearer to the plot than the player was. With the player 10
    // away, it has to be less than 7 away.
    EXPECT_LT(flat(trail->GetTransform()->Position(), plot->Position()), flat(from, plot->Position()) - 3.0f)
        << "its head runs toward the plot";
    ASSERT_TRUE(level.run.RunUntil([&] { return view->Items().empty(); }, 600)) << "and goes back to its pool";
    // A trail given back to the pool is switched off, not destroyed, which is why it can still be
    // asked here.
    EXPECT_FALSE(trail->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Testing
