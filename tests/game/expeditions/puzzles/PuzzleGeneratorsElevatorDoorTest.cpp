/*
 * Plays a generators and elevator door work inside a real puzzle with live enemy spawners, and
 * checks its stages, the timing of its lifts, its solved state and its refusal of bad parts. The
 * fixture authors the scene in Build, and Start then initialises and runs the registry; saved
 * values and cable angles have to be changed between the two. From there the tests connect cables,
 * step the loop and kill waves, reading the outcome from the work's State, the input block, the
 * recorded camera requests, the material slots and the enemies themselves.
 */
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Cancellation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleGeneratorsElevatorDoorWork.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/game/expeditions/FocusedCameras.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

using Combat::EnemySpawnerFlow;
using Expeditions::Testing::FocusedCameras;
using DoorWork = PuzzleGeneratorsElevatorDoorWork;
using DoorStates = GeneratorsElevatorDoorStates;

// The defaults give a depot the work accepts, so a test names only what it changes. Callers use
// designated initialisers, which must follow the order of these fields.
struct DepotOptions {
    int colourLifetime = 3;
    int finalAlive = 4;
    int points = 4;
    int doorSlots = 3;
    bool everyTarget = true;
};

/// The enemies' arena with a Depot-like puzzle: green 3 cables and blue 2 (broken at yaw 0,
/// connected at 90), a lift, a camera target and a wave of Crawlers (2 alive, `colourLifetime` a
/// life) per colour, the three-slot door, and the final spawner (`finalAlive` alive, 4 a life)
/// with `points` move points.
class GeneratorsDoorTest : public Combat::Testing::EnemiesArena {
protected:
    GeneratorsDoorTest() {
        // The work's camera requests end up in `cameras`, where the tests count them and look at
        // their targets.
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(cameras));
        auto crawlerId = std::make_shared<Combat::CreatureId>();
        crawlerId->SetGuid(Core::Guid::NewGuid());
        crawler = crawlerId;
        // Template for the enemies of all three spawners. Its EnemyWork gets a weapon id and is
        // listed among the authored works, and Hunting and Hidden later look up that work on each
        // spawned enemy.
        Engine::GameObject* enemy = MakeEnemyObject("CrawlerTemplate", templates, crawlerId);
        Engine::GameObject* workObject = enemy->CreateChild("Work");
        auto* enemyWork = workObject->AddComponent<Combat::EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(clawsId);
        enemyWork->SetWeaponId(weaponId);
        enemy->GetComponent<Combat::EnemyFlow>()->AuthoredWorks().push_back(enemyWork);
        creatures->SetBindings({{*crawlerId, enemy}});
        configs->records["Puzzle_Depot"] = nlohmann::json::object();
        // One controller serves both lifts and the door, but the parameter values belong to each
        // Animator: the door can be open while a lift is not. The controller is given no
        // transitions, so a fired "Open" can still be read with GetBool later.
        controller->AddParameter("Open", Engine::AnimatorParameterType::Trigger);
        lit[0] = std::make_shared<Engine::Material>();
        lit[1] = std::make_shared<Engine::Material>();
    }

    // `maxCount` limits the enemies alive at once, `lifetime` the total a spawner may lose. With
    // no delay and 0.1 s between spawns, a wave of four is out in well under a second.
    void SpawnerConfig(const std::string& name, int maxCount, int lifetime) {
        configs->records[name] = {{"Delay", {{"Min", 0}, {"Max", 0}}},
                                  {"Interval", {{"Min", 0.1}, {"Max", 0.1}}},
                                  {"MaxCount", maxCount},
                                  {"MaxInLifetimeCount", lifetime}};
    }
    // Builds a complete spawner under `root`: saved id, config, skin entry for the crawler and one
    // child point at `at`. The id comes from the caller so that SaveDied can address the same
    // saved object.
    EnemySpawnerFlow* MakeSpawner(const std::string& name, const std::string& config, glm::vec3 at,
                                  const std::shared_ptr<World::WorldObjectId>& idValue) {
        Engine::GameObject* object = root->CreateChild(name);
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(idValue);
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId(config);
        auto* flow = object->AddComponent<EnemySpawnerFlow>();
        flow->SetIdProvider(id);
        flow->SetConfigIdProvider(configId);
        auto* skins = object->AddComponent<Combat::EnemySkinIdConfigProvider>();
        skins->Skins().push_back({skinId, crawler, "Crawler"});
        object->AddComponent<Combat::EnemySpawner>()->SetSkinConfigs(skins);
        object->CreateChild("Point")->GetTransform()->SetPosition(at);
        return flow;
    }
    // Each slot starts with the same `base` material, so a slot that was recoloured differs from
    // it by pointer. Three slots give {base, base, base}; slot 0 is the body the tests leave
    // alone, and the tints are looked for from slot 1 on.
    std::vector<Engine::MeshRenderer*> Renderers(Engine::GameObject* parent, const std::string& name, int count, int slots = 2) {
        std::vector<Engine::MeshRenderer*> list;
        for (int i = 0; i < count; ++i) {
            auto* renderer = parent->CreateChild(name + "_" + std::to_string(i))->AddComponent<Engine::MeshRenderer>();
            std::vector<std::shared_ptr<Engine::Material>> materials{base};
            for (int s = 1; s < slots; ++s)
                materials.push_back(base);
            renderer->SetSharedMaterials(materials);
            list.push_back(renderer);
        }
        return list;
    }
    Engine::Animator* MakeAnimator(Engine::GameObject* parent, const std::string& name) {
        auto* animator = parent->CreateChild(name)->AddComponent<Engine::Animator>();
        animator->SetController(std::shared_ptr<const Engine::AnimatorController>(controller));
        return animator;
    }
    Engine::Transform* Target(const std::string& name, glm::vec3 at = {}) {
        auto* transform = root->CreateChild(name)->GetTransform();
        transform->SetPosition(at);
        return transform;
    }

    // Only authors the scene; nothing is initialised until Start. The configs are written first
    // because the spawners refer to them by name.
    void Build(DepotOptions o = DepotOptions()) {
        SpawnerConfig("GreenWave", 2, o.colourLifetime);
        SpawnerConfig("BlueWave", 2, o.colourLifetime);
        SpawnerConfig("FinalWave", o.finalAlive, 4);
        green = MakeSpawner("GreenSpawner", "GreenWave", {-8, 0, 8}, greenId);
        blue = MakeSpawner("BlueSpawner", "BlueWave", {8, 0, 8}, blueId);
        final = MakeSpawner("FinalSpawner", "FinalWave", {0, 0, 14}, finalId);

        Engine::GameObject* puzzleObject = root->CreateChild("Depot");
        auto* puzzleId = puzzleObject->AddComponent<World::WorldObjectIdProvider>();
        puzzleId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* puzzleConfig = puzzleObject->AddComponent<World::ConfigIdProvider>();
        puzzleConfig->SetId("Puzzle_Depot");
        puzzle = puzzleObject->AddComponent<PuzzleFlow>();
        puzzle->SetIdProvider(puzzleId);
        puzzle->SetConfigIdProvider(puzzleConfig);
        work = puzzleObject->CreateChild("Generators")->AddComponent<DoorWork>();

        Engine::GameObject* parts = root->CreateChild("DepotParts");
        DoorWork::Parts p;
        // Builds the parts of one colour. `index` picks its lit material, 0 for green and 1 for
        // blue, which is how the assertions tell the colours apart.
        auto colour = [&](const std::string& name, int cables, int index, EnemySpawnerFlow* spawner) {
            DoorWork::ColourParts c;
            for (auto* renderer : Renderers(parts, name + "Cable", cables)) {
                DoorWork::CableInfo cable;
                cable.CableObject = renderer->GetTransform();
                // The cable hangs at 0 and is connected at 90, so it starts out disconnected.
                cable.StartAngle = 0;
                cable.Angle = 90;
                c.cableInfos.push_back(cable);
            }
            c.material = lit[index];
            c.activateRenderers = Renderers(parts, name + "Lamp", 2);
            c.elevatorAnimator = MakeAnimator(parts, name + "Lift");
            c.camTarget = Target(name + "LiftTarget");
            c.enemySpawner = spawner;
            c.disabledObjects = {parts->CreateChild(name + "Gate")};
            return c;
        };
        p.green = colour("Green", 3, 0, green);
        p.blue = colour("Blue", 2, 1, blue);
        p.disabledMaterial = dim;
        p.doorRenderer = Renderers(parts, "Door", 2, o.doorSlots);
        p.doorAnimator = MakeAnimator(parts, "Door");
        p.camTarget01 = Target("DoorTarget");
        p.camTarget02 = Target("YardTarget");
        p.enemySpawner = final;
        // The posts stand 4 apart on a line: Post_0 at x -6, Post_1 at -2, Post_2 at 2 and Post_3
        // at 6. With fewer posts than live enemies some enemies get none.
        for (int i = 0; i < o.points; ++i)
            p.enemyMovePoints.push_back(Target("Post_" + std::to_string(i), {-6.0f + 4.0f * static_cast<float>(i), 0, 4}));
        p.disabledSceneObjects = {parts->CreateChild("DoorBars")};
        p.popupLabelText = "Connect the cable";
        // One fallback target per stage, named after the stage's number, so FinalEnemies gives
        // "Fallback5". Without `everyTarget` just that one is left out, which the work refuses at
        // initialisation.
        for (auto state : {DoorStates::None, DoorStates::Green, DoorStates::GreenEnemies, DoorStates::Blue, DoorStates::BlueEnemies, DoorStates::FinalEnemies})
            if (o.everyTarget || state != DoorStates::FinalEnemies)
                p.targetViews.push_back({state, Target("Fallback" + std::to_string(static_cast<int>(state)))});
        // This copy points at the same renderers, animators and objects as the work, so changes to
        // them show here too. Its cable entries are separate values, though; connection state has
        // to be read through work->GreenCables() and work->BlueCables().
        authored = p;
        work->SetParts(p);
        puzzle->SetWorks({work});
    }
    /// The level's init and run over the root, then the player.
    void Start(bool run = true) {
        // With `run` false the objects are initialised but not started, so no spawner spawns and
        // the puzzle does not play until a test drives them by hand.
        registry->Init();
        if (run)
            registry->Run();
        MakePlayer({0, 0, -6});
    }
    // Has to come before Start, so that the spawner finds the count in storage when it is
    // initialised.
    void SaveDied(const std::shared_ptr<World::WorldObjectId>& id, int died) {
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *id)
            ->SetValue(died);
    }
    // The default count is larger than any cable list here and so means all cables. Counting
    // starts at the first cable, so a later full call connects the earlier ones a second time,
    // which must do no harm.
    void Connect(std::vector<DoorWork::CableInfo>& cables, size_t count = 100) {
        for (size_t i = 0; i < cables.size() && i < count; ++i)
            work->ConnectCable(cables[i]);
    }
    // Compares pointers, not material contents: `base`, `dim` and the two lit materials are equal
    // in content and differ only as objects.
    static bool Slot(Engine::MeshRenderer* renderer, int slot, const std::shared_ptr<Engine::Material>& material) {
        return renderer->SharedMaterials()[static_cast<size_t>(slot)] == material;
    }
    // An empty list gives false, so a missing set of renderers cannot pass as fully lit.
    static bool AllSlot1(const std::vector<Engine::MeshRenderer*>& renderers, const std::shared_ptr<Engine::Material>& material) {
        for (auto* renderer : renderers)
            if (!Slot(renderer, 1, material))
                return false;
        return !renderers.empty();
    }
    static std::vector<Engine::MeshRenderer*> CableRenderers(const std::vector<DoorWork::CableInfo>& cables) {
        std::vector<Engine::MeshRenderer*> list;
        for (const auto& cable : cables)
            list.push_back(cable.CableRenderer());
        return list;
    }
    /// Every live enemy shown, unpaused and locked on the player.
    static bool Hunting(const EnemySpawnerFlow& spawner) {
        for (auto* object : spawner.Objects()) {
            auto* work = object->Get<Combat::EnemyWork>();
            if (!object->GetGameObject()->ActiveSelf() || !work || work->IsPaused() || !work->IsPlayerTargetLocked())
                return false;
        }
        // A spawner without enemies is neither hunting nor hidden, so neither check can pass
        // before the wave exists.
        return !spawner.Objects().empty();
    }
    // This is not the opposite of Hunting: with one enemy released and another still switched off,
    // both are false.
    static bool Hidden(const EnemySpawnerFlow& spawner) {
        for (auto* object : spawner.Objects()) {
            auto* work = object->Get<Combat::EnemyWork>();
            if (object->GetGameObject()->ActiveSelf() || !work || !work->IsPaused())
                return false;
        }
        return !spawner.Objects().empty();
    }
    /// Kills the wave as it comes until its lifetime is used up and the last is removed.
    bool KillWave(EnemySpawnerFlow& spawner) {
        // The condition also does the killing. On each check it strikes the enemies that still
        // have health, which leaves out dead ones not yet removed. With 2 alive and 3 a life, the
        // first two deaths make room for the third enemy, which is struck on a later check.
        return StepUntil(
            [&] {
                for (auto* object : spawner.Objects())
                    if (auto* health = object->Get<Combat::Health>(); health && health->HealthProp().Value() > 0)
                        health->ApplyDamage(nullptr, 1000);
                return spawner.IsMaxDiedEnemies() && spawner.Objects().empty();
            },
            15.0f);
    }
    // Gives null past the end or for another type of object. Callers that use the result directly
    // must first wait until the wave has the size they need.
    Combat::EnemyFlow* Enemy(EnemySpawnerFlow& spawner, size_t i) const {
        return i < spawner.Objects().size() ? dynamic_cast<Combat::EnemyFlow*>(spawner.Objects()[i]) : nullptr;
    }

    // Member initialisers run before the constructor body, so this object already exists when the
    // body binds it.
    std::shared_ptr<FocusedCameras> cameras = std::make_shared<FocusedCameras>();
    std::shared_ptr<Combat::CreatureId> crawler;
    std::shared_ptr<Engine::AnimatorController> controller = std::make_shared<Engine::AnimatorController>();
    std::shared_ptr<Engine::Material> base = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> dim = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> lit[2];
    std::shared_ptr<World::WorldObjectId> greenId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> blueId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> finalId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    EnemySpawnerFlow* green = nullptr;
    EnemySpawnerFlow* blue = nullptr;
    EnemySpawnerFlow* final = nullptr;
    PuzzleFlow* puzzle = nullptr;
    DoorWork* work = nullptr;
    DoorWork::Parts authored;
};

// Goes through the stages in the less obvious order: Green while both colours lack cables,
// BlueEnemies once blue is connected, back to Green when that wave is dead, then GreenEnemies and
// FinalEnemies.
TEST_F(GeneratorsDoorTest, BlueFirstKeepsTheStageAtGreenThenEachColourReleasesItsWaveAndTheDoorTheFinalOne) {
    Build();
    Start();
    ASSERT_TRUE(StepUntil([&] { return work->State == DoorStates::Green; }, 1.0f)) << "both colours missing cables: Green";
    EXPECT_TRUE(Hidden(*green));
    EXPECT_TRUE(Hidden(*blue));
    EXPECT_FALSE(green->IsPaused()) << "the spawners stay unpaused";
    EXPECT_EQ(work->GetTarget(), work->GreenCables()[0].CableObject);
    // Long enough at 0.1 s per spawn for the second enemy to arrive, which must be hidden just as
    // the first was.
    StepSeconds(0.5f);
    EXPECT_EQ(green->Objects().size(), 2u);
    EXPECT_TRUE(Hidden(*green)) << "an enemy spawned after the first waits hidden too";

    // Blue's first cable: only the connected prefix takes the colour, the stage stays Green.
    Connect(work->BlueCables(), 1);
    loop.Step(1);
    EXPECT_TRUE(Slot(work->BlueCables()[0].CableRenderer(), 1, lit[1]));
    EXPECT_TRUE(Slot(work->BlueCables()[1].CableRenderer(), 1, dim));
    EXPECT_EQ(work->State, DoorStates::Green);
    Connect(work->BlueCables());
    loop.Step(1);
    EXPECT_EQ(work->State, DoorStates::BlueEnemies);
    EXPECT_TRUE(input->IsBlocked());
    ASSERT_EQ(cameras->requests.size(), 1u);
    EXPECT_EQ(cameras->requests[0]->target->GetGameObject()->Name(), "BlueLiftTarget");
    // The lift opens at 0.5 s and releases its wave 2.1 s later, at 2.6 s, so 2.7 s lands just
    // after the release.
    StepSeconds(2.7f);
    EXPECT_TRUE(Hunting(*blue));
    EXPECT_TRUE(Hidden(*green));
    EXPECT_FALSE(input->IsBlocked());
    // While a wave lives the target is an enemy, not the fallback view of the stage.
    EXPECT_EQ(work->GetTarget(), blue->Objects().front()->GetTransform());
    EXPECT_EQ(work->State, DoorStates::BlueEnemies) << "while the blue wave lives";
    ASSERT_TRUE(KillWave(*blue));
    loop.Step(1);
    EXPECT_EQ(work->State, DoorStates::Green) << "the blue wave dead, green cables missing";

    Connect(work->GreenCables());
    loop.Step(1);
    EXPECT_EQ(work->State, DoorStates::GreenEnemies);
    EXPECT_TRUE(AllSlot1(authored.green.activateRenderers, lit[0]));
    EXPECT_TRUE(AllSlot1(authored.blue.activateRenderers, lit[1]));
    EXPECT_TRUE(AllSlot1(CableRenderers(work->GreenCables()), lit[0]));
    StepSeconds(2.7f);
    EXPECT_TRUE(Hunting(*green));
    ASSERT_TRUE(KillWave(*green));
    ASSERT_TRUE(StepUntil([&] { return work->State == DoorStates::FinalEnemies; }, 0.2f));
    EXPECT_EQ(work->GetTarget()->GetGameObject()->Name(), "Fallback5");

    // The door takes both colours and opens, the final wave walks to its points.
    EXPECT_TRUE(input->IsBlocked());
    // Slot 2 is still dim as the final stage begins. Counted from here, both colours are on the
    // door at 0.6 s, it is open at 1.1 s with the bars still standing, and at 3.2 s the bars are
    // off.
    EXPECT_TRUE(Slot(authored.doorRenderer[0], 2, dim));
    StepSeconds(0.6f);
    for (auto* door : authored.doorRenderer) {
        EXPECT_TRUE(Slot(door, 1, lit[0]));
        EXPECT_TRUE(Slot(door, 2, lit[1]));
    }
    StepSeconds(0.5f);
    EXPECT_TRUE(authored.doorAnimator->GetBool("Open"));
    EXPECT_TRUE(authored.disabledSceneObjects[0]->ActiveSelf());
    StepSeconds(2.1f);
    EXPECT_FALSE(authored.disabledSceneObjects[0]->ActiveSelf());
    // The size is tested first because Enemy gives null until the fourth enemy exists. Posts are
    // handed out in spawn order, so once the last enemy has Post_3 the others can be checked.
    ASSERT_TRUE(StepUntil([&] { return final->Objects().size() == 4 && Enemy(*final, 3)->SpawnPoint() != nullptr &&
                                       Enemy(*final, 3)->SpawnPoint()->GetGameObject()->Name() == "Post_3"; },
                          4.0f));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Enemy(*final, i)->SpawnPoint()->GetGameObject()->Name(), "Post_" + std::to_string(i));
    // The input block outlasts the handing out of posts; when it ends, no camera request may be
    // left open.
    ASSERT_TRUE(StepUntil([&] { return !input->IsBlocked(); }, 6.0f));
    EXPECT_EQ(cameras->Open(), 0);
    EXPECT_FALSE(puzzle->IsSolved());
    // Three of the four die: the stage stays until every final enemy is dead.
    for (size_t i = 0; i < 3; ++i)
        Enemy(*final, i)->Get<Combat::Health>()->ApplyDamage(nullptr, 1000);
    // The wave allows four in a lifetime and all four are out, so no replacement comes. Three
    // seconds pass with one survivor, and that one alone must hold the stage.
    StepSeconds(3.0f);
    EXPECT_EQ(work->State, DoorStates::FinalEnemies);
    EXPECT_FALSE(puzzle->IsSolved());
    ASSERT_TRUE(KillWave(*final));
    EXPECT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 0.5f));
    // Solving by play leaves the last stage in State; it does not fall back to None.
    EXPECT_EQ(work->State, DoorStates::FinalEnemies);
}


/// The first time (seconds after the lift's start) each named observation held.
class LiftTimeline {
public:
    // Keeps the earliest time only; a condition that ends and holds again does not move it.
    void Observe(float time, const std::string& name, bool holds) {
        if (holds && !_first.count(name))
            _first[name] = time;
    }
    // NAN for a name that was never seen: no comparison with it holds, so EXPECT_NEAR fails
    // instead of accepting a made-up time.
    float At(const std::string& name) const {
        auto it = _first.find(name);
        return it == _first.end() ? NAN : it->second;
    }

private:
    std::map<std::string, float> _first;
};

TEST_F(GeneratorsDoorTest, TheGreenLiftBlocksFocusesOpensAndReleasesItsWaveOnItsTimeline) {
    Build();
    Start();
    ASSERT_TRUE(StepUntil([&] { return work->State == DoorStates::Green && green->Objects().size() == 2; }, 1.0f));
    Connect(work->GreenCables());
    // Connecting a cable only records it; the work notices on its next frame, so the step below is
    // where the lift starts and the timeline's zero lies.
    EXPECT_FALSE(input->IsBlocked()) << "the next frame starts it";
    loop.Step(1);
    LiftTimeline timeline;
    Engine::Animator* lift = authored.green.elevatorAnimator;
    Engine::GameObject* gate = authored.green.disabledObjects[0];
    // 200 frames at 60 a second are about 3.3 s, enough to reach past the release at 2.6 s.
    for (int frame = 0; frame <= 200; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        timeline.Observe(t, "blocked", input->IsBlocked());
        timeline.Observe(t, "camera", cameras->requests.size() == 1 && cameras->requests[0]->target == authored.green.camTarget);
        timeline.Observe(t, "open", lift->GetBool("Open"));
        timeline.Observe(t, "gate off", !gate->ActiveSelf());
        timeline.Observe(t, "hunting", Hunting(*green));
        timeline.Observe(t, "camera finished", !cameras->requests.empty() && cameras->requests[0]->finished);
        timeline.Observe(t, "free", t > 0 && !input->IsBlocked());
        // Frame 150 is 2.5 s, so this covers the wait before the release; the timeline times the
        // release itself.
        if (frame < 150) {
            EXPECT_TRUE(Hidden(*green) || Hunting(*green)) << "never half out, frame " << frame;
        }
        loop.Step(1);
    }
    // The gate, the wave, the camera and the input all change at 0.5 + 2.1 = 2.6 s. The tolerance
    // of 0.04 s is a little over two frames.
    const std::vector<std::pair<std::string, float>> expected{{"blocked", 0.0f},  {"camera", 0.0f}, {"open", 0.5f},
                                                              {"gate off", 2.6f}, {"hunting", 2.6f}, {"camera finished", 2.6f},
                                                              {"free", 2.6f}};
    for (const auto& [name, at] : expected)
        EXPECT_NEAR(timeline.At(name), at, 0.04f) << name;
    EXPECT_TRUE(Hidden(*blue)) << "blue still waits";
}

TEST_F(GeneratorsDoorTest, ALiftWithoutLiveEnemiesSwitchesItsObjectsOffAtTheOpeningAndReleasesNobody) {
    Build();
    Start(false); // the colour spawners initialised and paused, nothing spawned
    Engine::CancellationTokenSource source;
    Engine::GameObject* gate = authored.green.disabledObjects[0];
    // Calls the lift directly, without a running puzzle. The call runs up to its first wait at
    // once, so the input is already blocked before any frame is stepped; Forget lets the rest go
    // on with the loop.
    work->SpawnElevatorExecute(authored.green.elevatorAnimator, authored.green.camTarget, green, authored.green.disabledObjects,
                               source.Token())
        .Forget();
    EXPECT_TRUE(input->IsBlocked());
    // 0.45 s is just before the opening at 0.5 s and the next step ends just after it, at 0.55 s.
    // The last one ends at 2.65 s, past the 2.6 s at which the lift lets go.
    StepSeconds(0.45f);
    EXPECT_TRUE(gate->ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(authored.green.elevatorAnimator->GetBool("Open"));
    EXPECT_FALSE(gate->ActiveSelf()) << "off before the 2.1 s";
    EXPECT_TRUE(input->IsBlocked());
    StepSeconds(2.1f);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
    EXPECT_TRUE(green->Objects().empty());
}

TEST_F(GeneratorsDoorTest, ALoadResetsTheColourWavesAndAFinalSpawnerAtItsLimitLetsTheReplayPass) {
    Build();
    // The saved counts equal the lifetimes, 3 for each colour and 4 for the final wave, so all
    // three spawners would be used up if nothing reset them.
    SaveDied(greenId, 3);
    SaveDied(blueId, 3);
    SaveDied(finalId, 4);
    Start();
    // Kept as authored: every load lets the colour waves out again.
    ASSERT_TRUE(StepUntil([&] { return green->Objects().size() == 2 && blue->Objects().size() == 2; }, 1.0f));
    EXPECT_EQ(green->DiedCount(), 0);
    Connect(work->GreenCables());
    Connect(work->BlueCables());
    // Covers two lifts even one after the other: 2 x 2.6 s is 5.2 s.
    StepSeconds(6.0f);
    ASSERT_TRUE(KillWave(*blue));
    ASSERT_TRUE(KillWave(*green));
    ASSERT_TRUE(StepUntil([&] { return work->State == DoorStates::FinalEnemies; }, 0.2f));
    // No final enemy can appear, so there is none to wait for and the puzzle must be solved once
    // the door has played.
    EXPECT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 4.0f)) << "the final spawner can spawn no more";
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
}

// No cable is connected by a call here. 450 less a full turn is 90, so the angles have to be
// compared as directions; a plain comparison of numbers would leave the stage at Green.
TEST_F(GeneratorsDoorTest, ACableAuthoredInPlaceCountsConnected) {
    Build();
    for (auto& cable : work->BlueCables())
        cable.StartAngle = 450.0f; // the same direction as 90
    Start();
    EXPECT_TRUE(StepUntil([&] { return work->State == DoorStates::BlueEnemies; }, 1.0f));
}

TEST_F(GeneratorsDoorTest, TheSolvedStateShowsBothColoursOpensTheDoorAndPostsTheFinalWave) {
    // Two live enemies for one post, to see what the second one gets.
    Build(DepotOptions{.finalAlive = 2, .points = 1});
    Tarnvale::Testing::LogCapture logs;
    Start(false);
    // Runs the final spawner alone, so its enemies exist before Result while the puzzle itself
    // does not play. That is also why State is still None at the end.
    registry->RunObject(*final);
    ASSERT_TRUE(StepUntil([&] { return final->Objects().size() == 2; }, 1.0f));
    work->Result();
    // Result has to set both the flag and the turned transform of each cable, as no ConnectCable
    // call went before it.
    for (auto* cables : {&work->GreenCables(), &work->BlueCables()})
        for (const auto& cable : *cables) {
            EXPECT_TRUE(cable.IsConnected);
            EXPECT_NEAR(cable.CableObject->LocalEulerAngles().y, 90.0f, 0.01f);
        }
    EXPECT_TRUE(AllSlot1(CableRenderers(work->GreenCables()), lit[0]));
    EXPECT_TRUE(AllSlot1(CableRenderers(work->BlueCables()), lit[1]));
    EXPECT_TRUE(AllSlot1(authored.green.activateRenderers, lit[0]));
    EXPECT_TRUE(AllSlot1(authored.blue.activateRenderers, lit[1]));
    for (auto* door : authored.doorRenderer) {
        EXPECT_TRUE(Slot(door, 1, lit[0]));
        EXPECT_TRUE(Slot(door, 2, lit[1]));
    }
    EXPECT_TRUE(authored.doorAnimator->GetBool("Open"));
    EXPECT_FALSE(authored.green.elevatorAnimator->GetBool("Open")) << "the lifts are not opened";
    EXPECT_FALSE(authored.disabledSceneObjects[0]->ActiveSelf());
    EXPECT_EQ(Enemy(*final, 0)->SpawnPoint(), authored.enemyMovePoints[0]);
    // The enemy without a post keeps a spawn point of its own, and the shortage is logged as a
    // warning.
    EXPECT_NE(Enemy(*final, 1)->SpawnPoint(), authored.enemyMovePoints[0]) << "past the last point: its own";
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "has 1 posts for 2 live enemies"));
    EXPECT_FALSE(green->IsPaused());
    EXPECT_FALSE(blue->IsPaused());
    EXPECT_EQ(work->State, DoorStates::None);
}

TEST_F(GeneratorsDoorTest, StoppingDuringALiftGivesBackTheInputAndTheCamera) {
    Build();
    Start();
    ASSERT_TRUE(StepUntil([&] { return work->State == DoorStates::Green; }, 1.0f));
    Connect(work->GreenCables());
    // One second lies between the opening at 0.5 s and the release at 2.6 s, so the lift still
    // holds both the input and one camera request when the puzzle is stopped.
    StepSeconds(1.0f);
    ASSERT_TRUE(input->IsBlocked());
    ASSERT_EQ(cameras->Open(), 1);
    puzzle->Stop();
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
}

// One faulty depot. The first three values go into DepotOptions, and `message` is the part of the
// error text that must name the fault.
struct BadDepotCase {
    const char* name;
    int colourLifetime;
    int doorSlots;
    bool everyTarget;
    const char* message;
};

class BadDepotTest : public GeneratorsDoorTest, public ::testing::WithParamInterface<BadDepotCase> {};

TEST_P(BadDepotTest, IsRefusedAtInitialisationNamingTheWorkAndTheLevelStarts) {
    const BadDepotCase& c = GetParam();
    Build(DepotOptions{.colourLifetime = c.colourLifetime, .doorSlots = c.doorSlots, .everyTarget = c.everyTarget});
    // The refusal is logged while the registry initialises, so the capture has to start before
    // Start.
    Tarnvale::Testing::LogCapture logs;
    Start();
    loop.Step(2);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Puzzle work 'Generators'"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.message)) << c.message;
    EXPECT_TRUE(registry->GetObjects<PuzzleFlow>().empty()) << "the level starts without the puzzle";
    // The player was made after the refusal, so finding it shows that the registry goes on working
    // without the puzzle.
    EXPECT_NE(registry->FindFirstOrDefault<Player::PlayerFlow>(), nullptr);
}

// Each row spoils one option and keeps the others at their defaults. A lifetime of 0 counts as no
// limit; a two-slot door has slots 0 and 1 but not the slot 2 that takes blue; and state 5 is
// FinalEnemies, whose target is left out.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, BadDepotTest,
    ::testing::Values(BadDepotCase{"colour_spawner_without_lifetime", 0, 3, true, "_greenEnemySpawner 'GreenSpawner' has no lifetime limit"},
                      BadDepotCase{"two_slot_door", 3, 2, true, "Door_0' has 2 material slots, three are needed"},
                      BadDepotCase{"state_without_target", 3, 3, false, "_targetViews has no target for state 5"}),
    [](const ::testing::TestParamInfo<BadDepotCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
