/*
 * Plays a boss arena puzzle in a stepped loop, from the entry zone to the opened doors. The
 * constructor prepares the spawner and its enemy template, Build assembles the arena parts and
 * hands them to the work, and Start registers and runs spawner and puzzle. Enter then sets off the
 * lift scene, and ToTheFight carries a test on to a boss holding its weapon. What a test wants in
 * place beforehand, such as a saved kill, goes between Build and Start.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/traps/TrapObjectFlow.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/expeditions/puzzles/PuzzleBossArenaWork.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerInteraction.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/game/expeditions/FocusedCameras.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

using Combat::EnemySpawnerFlow;
using Expeditions::Testing::FocusedCameras;
using ArenaWork = PuzzleBossArenaWork;

/// The enemies' arena with Depot's arena: a Crawler boss (health 40, one a life) whose spawner
/// stands at (0, 0, 12) and spawns at (0, 0, 10), the entry zone, two doors, the boss's lift,
/// four traps (never run: only their switch is looked at) and two trap circles.
class BossArenaTest : public Combat::Testing::EnemiesArena {
protected:
    BossArenaTest() {
        // The current tween manager is shared static state, so the old one is kept for the
        // destructor to put back. Attached to the loop, the tweens advance with the test's own
        // steps.
        previousTweens = Engine::TweenManager::SetCurrent(&tweens);
        tweens.Attach(loop.Loop());
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(cameras));
        auto crawlerId = std::make_shared<Combat::CreatureId>();
        crawlerId->SetGuid(Core::Guid::NewGuid());
        Engine::GameObject* enemy = MakeEnemyObject("BossTemplate", templates, crawlerId);
        // The template carries an EnemyWork with a weapon id because the cut-in test reaches the
        // attack through it.
        Engine::GameObject* workObject = enemy->CreateChild("Work");
        auto* enemyWork = workObject->AddComponent<Combat::EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(clawsId);
        enemyWork->SetWeaponId(weaponId);
        enemy->GetComponent<Combat::EnemyFlow>()->AuthoredWorks().push_back(enemyWork);
        creatures->SetBindings({{*crawlerId, enemy}});
        configs->records["Puzzle_Depot"] = nlohmann::json::object();
        // With no delay and a 0.1 s interval an unpaused spawner delivers its boss almost at once,
        // so an empty arena shows the pause at work. MaxInLifetimeCount 1 means that one death
        // exhausts the spawner, which the puzzle takes as the boss's defeat.
        configs->records["BossSpawner"] = {{"Delay", {{"Min", 0}, {"Max", 0}}},
                                           {"Interval", {{"Min", 0.1}, {"Max", 0.1}}},
                                           {"MaxCount", 1},
                                           {"MaxInLifetimeCount", 1}};
        controller->AddParameter("Open", Engine::AnimatorParameterType::Trigger);
        controller->AddParameter("Close", Engine::AnimatorParameterType::Trigger);

        Engine::GameObject* spawnerObject = root->CreateChild("BossSpawner");
        spawnerObject->GetTransform()->SetPosition({0, 0, 12});
        auto* id = spawnerObject->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(bossId);
        auto* configId = spawnerObject->AddComponent<World::ConfigIdProvider>();
        configId->SetId("BossSpawner");
        boss = spawnerObject->AddComponent<EnemySpawnerFlow>();
        boss->SetIdProvider(id);
        boss->SetConfigIdProvider(configId);
        auto* skins = spawnerObject->AddComponent<Combat::EnemySkinIdConfigProvider>();
        skins->Skins().push_back({skinId, crawlerId, "Crawler"});
        spawnerObject->AddComponent<Combat::EnemySpawner>()->SetSkinConfigs(skins);
        // The point is a child, so its offset adds to the spawner's place: 12 - 2 puts the boss at
        // z 10, 2 units from the spot it walks home to in the cut-in.
        spawnerObject->CreateChild("Point")->GetTransform()->SetLocalPosition({0, 0, -2});
    }

    ~BossArenaTest() override {
        // tweens is a member and is destroyed before the base fixture's loop, so it has to leave
        // the loop here, and the previous manager has to be current again before this one goes.
        tweens.Detach();
        Engine::TweenManager::SetCurrent(previousTweens);
    }

    // step is the health percentage below which the cut-in starts, delay the seconds from one
    // circle turn to the next. With the boss's 40 health, 50 puts the threshold at 20. Nothing is
    // registered yet, so a test can still change saved state or traps.
    void Build(float step = 50, float delay = 2) {
        Engine::GameObject* puzzleObject = root->CreateChild("Depot");
        auto* puzzleId = puzzleObject->AddComponent<World::WorldObjectIdProvider>();
        puzzleId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* puzzleConfig = puzzleObject->AddComponent<World::ConfigIdProvider>();
        puzzleConfig->SetId("Puzzle_Depot");
        puzzle = puzzleObject->AddComponent<PuzzleFlow>();
        puzzle->SetIdProvider(puzzleId);
        puzzle->SetConfigIdProvider(puzzleConfig);
        work = puzzleObject->CreateChild("Arena")->AddComponent<ArenaWork>();

        Engine::GameObject* parts = root->CreateChild("ArenaParts");
        auto animator = [&](const std::string& name) {
            auto* a = parts->CreateChild(name)->AddComponent<Engine::Animator>();
            a->SetController(std::shared_ptr<const Engine::AnimatorController>(controller));
            return a;
        };
        p.arenaInteractable = parts->CreateChild("Entry")->AddComponent<Interaction::SimpleInteractable>();
        p.elevatorAnimator = animator("BossLift");
        p.elevatorBossAnimator = animator("BossLiftLamp");
        p.bossSpawner = boss;
        p.camTarget = parts->CreateChild("ArenaTarget")->GetTransform();
        p.disabledObjects = {parts->CreateChild("Cage")};
        p.door01Animator = animator("DoorWest");
        p.door02Animator = animator("DoorEast");
        p.stepBossHealth = step;
        for (int i = 0; i < 4; ++i)
            p.traps.push_back(parts->CreateChild("Trap_" + std::to_string(i))->AddComponent<Combat::TrapObjectFlow>());
        p.trapCirle01 = parts->CreateChild("CircleNorth")->GetTransform();
        p.trapCirle02 = parts->CreateChild("CircleSouth")->GetTransform();
        p.trapCirlesDelay = delay;
        work->SetParts(p);
        puzzle->SetWorks({work});
    }
    void Start() {
        MakePlayer({0, 0, -6});
        // Every object initialised before any runs, as a level starts.
        registry->AddObject(*boss);
        registry->AddObject(*puzzle);
        registry->RunObject(*boss);
        registry->RunObject(*puzzle);
    }
    // Hands the player's interaction agent to the entry zone directly, so the player need not walk
    // there. ASSERT requires a function that returns void.
    void Enter() {
        auto* agent = player->GetGameObject()->GetComponentInChildren<Player::PlayerInteraction>();
        ASSERT_NE(agent, nullptr);
        p.arenaInteractable->EnterInteract(*agent);
    }
    // Null while no boss stands in the arena, before the spawn and after the death, so tests wait
    // for non-null as the sign of the spawn.
    Combat::Health* BossHealth() const { return boss->Objects().empty() ? nullptr : boss->Objects().front()->Get<Combat::Health>(); }
    Combat::EnemyWork* BossWork() const { return boss->Objects().empty() ? nullptr : boss->Objects().front()->Get<Combat::EnemyWork>(); }
    int TrapsOn() const {
        int on = 0;
        for (auto* trap : p.traps)
            on += trap->IsActive() ? 1 : 0;
        return on;
    }
    bool Open(Engine::Animator* a) const { return a->GetBool("Open"); }
    /// Both circles' yaws, as quarter turns from the start (north +, south -).
    bool CirclesAt(float north, float south) const {
        // SameAngle ignores whole turns, so the south circle's second quarter, -180, can be given
        // as 180 and its third, -270, as 90.
        return PuzzleElevatorGeneratorsWork::SameAngle(p.trapCirle01->EulerAngles().y, north) &&
               PuzzleElevatorGeneratorsWork::SameAngle(p.trapCirle02->EulerAngles().y, south);
    }
    /// Through the lift scene to the boss standing in the arena.
    void ToTheFight() {
        // Needs Build first. The waits follow the scene: the boss's spawn, the input's release,
        // then the pause before the fight.
        Start();
        loop.Step(2);
        Enter();
        ASSERT_TRUE(StepUntil([&] { return BossHealth() != nullptr; }, 7.0f));
        ASSERT_TRUE(StepUntil([&] { return !input->IsBlocked(); }, 1.0f));
        StepSeconds(3.1f); // the fight starts 3 s after the release
        // Near enough to be noticed: a target brings the boss's weapon.
        MovePlayer({0, 0, 5});
        ASSERT_TRUE(StepUntil([&] { return BossWork()->Weapon() != nullptr; }, 1.0f));
    }

    Engine::TweenManager tweens;
    Engine::TweenManager* previousTweens = nullptr;
    std::shared_ptr<FocusedCameras> cameras = std::make_shared<FocusedCameras>();
    std::shared_ptr<Engine::AnimatorController> controller = std::make_shared<Engine::AnimatorController>();
    std::shared_ptr<World::WorldObjectId> bossId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    EnemySpawnerFlow* boss = nullptr;
    PuzzleFlow* puzzle = nullptr;
    ArenaWork* work = nullptr;
    ArenaWork::Parts p;
};

TEST_F(BossArenaTest, TheBossWaitsForThePlayerThenTheLiftSceneLetsItOut) {
    Build();
    Start();
    EXPECT_TRUE(boss->IsPaused());
    EXPECT_EQ(TrapsOn(), 0);
    loop.Step(2);
    EXPECT_TRUE(p.disabledObjects[0]->ActiveSelf()) << "shown while it waits";
    EXPECT_FALSE(p.elevatorBossAnimator->Enabled());
    // Two seconds cover twenty spawn intervals, so the empty arena cannot be a matter of waiting
    // too briefly.
    StepSeconds(2.0f);
    EXPECT_TRUE(boss->Objects().empty());
    EXPECT_FALSE(input->IsBlocked());
    Enter();
    loop.Step(1);
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_TRUE(p.door01Animator->GetBool("Close"));
    EXPECT_TRUE(p.door02Animator->GetBool("Close"));
    EXPECT_TRUE(cameras->requests.empty()) << "the camera after 0.5 s";
    // Each step of the scene is checked before and after it is due: at about 0.55 s the camera has
    // been asked for while the lift is still shut, and at about 1.05 s the lift opens.
    StepSeconds(0.55f);
    ASSERT_EQ(cameras->requests.size(), 1u);
    EXPECT_EQ(cameras->requests[0]->target, p.camTarget);
    EXPECT_FALSE(Open(p.elevatorAnimator));
    StepSeconds(0.5f);
    EXPECT_TRUE(Open(p.elevatorAnimator));
    EXPECT_TRUE(p.disabledObjects[0]->ActiveSelf());
    StepSeconds(2.1f);
    EXPECT_FALSE(p.disabledObjects[0]->ActiveSelf());
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
    EXPECT_FALSE(boss->IsPaused());
    ASSERT_TRUE(StepUntil([&] { return BossHealth() != nullptr; }, 1.0f));
}

TEST_F(BossArenaTest, BelowTheThresholdTheBossWalksHomeInACutInAndTheCirclesTurnUntilItIsGone) {
    Build();
    ToTheFight();
    // 40 - 20 leaves 20, which is 50 percent. The comparison is strict, so nothing may happen yet.
    BossHealth()->ApplyDamage(nullptr, 20.0f); // exactly half
    StepSeconds(0.2f);
    EXPECT_FALSE(input->IsBlocked()) << "at the threshold: no cut-in";
    EXPECT_FALSE(BossWork()->IsPaused());
    // 19.5 of 40 is 48.75 percent, just under the threshold, and one frame is enough for the work
    // to react.
    BossHealth()->ApplyDamage(nullptr, 0.5f);
    loop.Step(1);
    EXPECT_TRUE(input->IsBlocked()) << "the first frame below";
    EXPECT_TRUE(BossWork()->IsPaused());
    auto* attack = BossWork()->Weapon() ? BossWork()->Weapon()->Get<Combat::WeaponAttackBase>() : nullptr;
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->IsAttackPaused());
    // The first request came from the lift scene, so the cut-in's is the second.
    ASSERT_EQ(cameras->requests.size(), 2u);
    EXPECT_EQ(cameras->requests[1]->target, p.camTarget);
    EXPECT_EQ(TrapsOn(), 0) << "the traps after the walk home";
    // StepUntil stops on the frame the traps switch on, and the times below count from there.
    ASSERT_TRUE(StepUntil([&] { return TrapsOn() == 4; }, 3.0f));
    // The limit is less than the 2 units between spawner and spawn point, so a boss that only went
    // back to where it appeared would fail.
    EXPECT_LT(glm::distance(boss->Objects().front()->GetTransform()->Position(), boss->GetTransform()->Position()), 1.0f)
        << "at the spawner";
    EXPECT_TRUE(input->IsBlocked());
    StepSeconds(0.6f);
    EXPECT_TRUE(CirclesAt(90, -90)) << "a quarter turn each way in 0.5 s";
    // 0.6 + 1.45 is 2.05 s after the traps, past the release of input and camera but before the
    // boss is let go at 2.5 s.
    StepSeconds(1.45f);
    EXPECT_FALSE(input->IsBlocked()) << "2 s after the traps";
    EXPECT_EQ(cameras->Open(), 0);
    EXPECT_TRUE(BossWork()->IsPaused()) << "0.5 s more";
    // Now 2.6 s in. Turns start every 2 s and take 0.5 s, so the second, from 2.0 to 2.5, is
    // complete as well.
    StepSeconds(0.55f);
    EXPECT_FALSE(BossWork()->IsPaused());
    EXPECT_TRUE(BossWork()->IsPlayerTargetLocked());
    EXPECT_FALSE(attack->IsAttackPaused());
    EXPECT_TRUE(CirclesAt(180, 180)) << "the second turn";
    // At 4.6 s the third turn, from 4.0 to 4.5, is over: 270 for the north circle and -270, the
    // same as 90, for the south.
    StepSeconds(2.0f);
    EXPECT_TRUE(CirclesAt(270, 90));

    BossHealth()->ApplyDamage(nullptr, 100.0f);
    ASSERT_TRUE(StepUntil([&] { return boss->Objects().empty(); }, 5.0f));
    // The limit leaves room for one whole 2 s wait between turns before the traps go off.
    ASSERT_TRUE(StepUntil([&] { return TrapsOn() == 0; }, 2.1f));
    EXPECT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 0.5f));
    EXPECT_TRUE(Open(p.door01Animator));
    EXPECT_TRUE(Open(p.door02Animator));
}

TEST_F(BossArenaTest, OneBlowThroughTheThresholdToZeroHasNoCutInAndNoTraps) {
    Build();
    ToTheFight();
    // One hit of 100 takes 40 straight to 0, so the boss is never alive below 50 percent.
    BossHealth()->ApplyDamage(nullptr, 100.0f);
    // Both flags gather over the frames until the puzzle is solved; a check at the end alone would
    // miss a cut-in that came and went.
    bool blocked = false;
    bool traps = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            blocked = blocked || input->IsBlocked();
            traps = traps || TrapsOn() > 0;
            return puzzle->IsSolved();
        },
        5.0f));
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(traps);
    EXPECT_EQ(cameras->requests.size(), 1u);
    EXPECT_TRUE(Open(p.door01Animator));
}

TEST_F(BossArenaTest, ABossKilledBeforeTheFightStartsStillOpensTheDoors) {
    Build();
    Start();
    loop.Step(2);
    Enter();
    // ToTheFight is not used here, since it waits out the 3 s before the fight. This boss has to
    // die as soon as it appears.
    ASSERT_TRUE(StepUntil([&] { return BossHealth() != nullptr; }, 7.0f));
    BossHealth()->ApplyDamage(nullptr, 100.0f);
    EXPECT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 8.0f)) << "its spawner can spawn no more";
    EXPECT_TRUE(Open(p.door01Animator));
    EXPECT_EQ(TrapsOn(), 0);
}

TEST_F(BossArenaTest, AVisitAfterTheBosssDefeatSkipsTheFight) {
    Build();
    // A saved count of 1 equals MaxInLifetimeCount, so the spawner starts out exhausted. It has to
    // be written before Start, when the objects are initialised.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *bossId)->SetValue(1);
    Start();
    ASSERT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 0.2f));
    EXPECT_FALSE(p.disabledObjects[0]->ActiveSelf());
    EXPECT_FALSE(Open(p.elevatorAnimator));
    EXPECT_FALSE(Open(p.door01Animator));
    EXPECT_FALSE(p.door01Animator->GetBool("Close"));
    EXPECT_TRUE(cameras->requests.empty());
}

TEST_F(BossArenaTest, TheSolvedStateSwitchesTheTrapsOffAndOpensTheLift) {
    Build();
    // Switched on by hand, so that the zero below shows a switch-off and not an untouched default.
    for (auto* trap : p.traps)
        trap->SetActive(true);
    Start();
    work->Result();
    EXPECT_EQ(TrapsOn(), 0);
    EXPECT_TRUE(Open(p.elevatorAnimator));
    EXPECT_FALSE(Open(p.door01Animator));
}

TEST_F(BossArenaTest, StoppingDuringTheBossCutInGivesBackTheInputAndTheCamera) {
    Build();
    ToTheFight();
    // 15 of 40 left is 37.5 percent, so the cut-in begins. The two ASSERTs make sure that the stop
    // falls inside it.
    BossHealth()->ApplyDamage(nullptr, 25.0f);
    loop.Step(2);
    ASSERT_TRUE(input->IsBlocked());
    ASSERT_EQ(cameras->Open(), 1);
    puzzle->Stop();
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
}

struct BadArenaCase {
    const char* name;
    float step;
    float delay;
    const char* message;
};

class BadArenaTest : public BossArenaTest, public ::testing::WithParamInterface<BadArenaCase> {};

TEST_P(BadArenaTest, IsRefusedAtInitialisationNamingTheWork) {
    const BadArenaCase& c = GetParam();
    Build(c.step, c.delay);
    // The spawner is valid and goes in outside the try, so an exception from it fails the test and
    // is not mistaken for the puzzle's refusal.
    registry->AddObject(*boss);
    // EXPECT_THROW could not look at the message, hence the explicit catch.
    try {
        registry->AddObject(*puzzle);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Puzzle work 'Arena'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    EXPECT_TRUE(registry->GetObjects<PuzzleFlow>().empty());
}

// The threshold range leaves out 0 and includes 100. The messages are fragments of the error text,
// and the case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Puzzles, BadArenaTest,
                         ::testing::Values(BadArenaCase{"threshold_zero", 0, 2, "_stepBossHealth 0.000000 is outside (0, 100]"},
                                           BadArenaCase{"threshold_above_hundred", 150, 2, "_stepBossHealth 150"},
                                           BadArenaCase{"no_circle_delay", 50, 0, "_trapCirlesDelay needs to be above 0"}),
                         [](const ::testing::TestParamInfo<BadArenaCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
