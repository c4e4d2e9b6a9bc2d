/*
 * Plays a boss fight from spawn to reward and checks the zone that directs it. The fixture builds
 * the zone, its three spawners and the reward pickup; a test adjusts records or saved counts
 * first, then calls Start, which reads them, and BossReady, which waits until the fight is on.
 * Blows to the boss then drive the phases: health below the threshold wakes the minion spawners,
 * death kills the listed minions, and the boss's removal shows the reward under a camera focus.
 * The tests also cover late, missing and returning bosses, a stop in mid-focus and bad thresholds.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/expeditions/world/ExpeditionBossZone.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/game/expeditions/FocusedCameras.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

using Combat::EnemySpawnerFlow;
using Combat::Health;
using Tarnvale::Testing::LogCapture;

/// A boss zone built by code: the boss spawner (a Crawler of health 40, one at a time, one a
/// life, inactive) and two minion spawners (three Crawlers each, inactive) under the zone, the
/// reward pickup outside it; the boss config is the Crawler's record.
class ExpeditionBossZoneTest : public Combat::Testing::EnemiesArena {
protected:
    // The fixed seed makes the random draws the same in each run of a test.
    ExpeditionBossZoneTest() {
        Utils::Random::EngineRandom::SetSeed(152);
        // Bound before the zone exists, so its camera focus lands in `zoneCameras`, whose requests
        // the tests read.
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(zoneCameras));
        auto crawlerId = std::make_shared<Combat::CreatureId>();
        crawlerId->SetGuid(Core::Guid::NewGuid());
        crawler = crawlerId;
        crawlerTemplate = MakeEnemyObject("CrawlerTemplate", templates, crawlerId);
        // The bindings use the creature id as key, so its guid had to be set before this line.
        creatures->SetBindings({{*crawlerId, crawlerTemplate}});
        // One boss at a time and one in a lifetime, against three minions at a time without a
        // lifetime limit, which is what lets a dead minion be replaced.
        SpawnerConfig("BossSpawner", 0, 1, 1);
        SpawnerConfig("MinionSpawner", 0, 3, 0);
        Percent(50);
        configs->records["Reward"] = {{"Rewards", nlohmann::json::array({{{"Name", "Crystals"}, {"Amount", 5}, {"Chance", -1}}})}};

        Engine::GameObject* zoneObject = root->CreateChild("BossZone");
        auto* zoneId = zoneObject->AddComponent<World::WorldObjectIdProvider>();
        zoneId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        zone = zoneObject->AddComponent<ExpeditionsBossZoneFlowMilitary>();
        zone->SetIdProvider(zoneId);
        bossSpawner = MakeSpawner(zoneObject, "Boss", "BossSpawner", {0, 0, 0});
        minions[0] = MakeSpawner(zoneObject, "Minions_1", "MinionSpawner", {6, 0, 0});
        minions[1] = MakeSpawner(zoneObject, "Minions_2", "MinionSpawner", {-6, 0, 0});
        // The boss spawner alone is handed over. The minion spawners are tied to the zone by being
        // children of its object.
        zone->SetSpawner(bossSpawner);

        Engine::GameObject* pickupObject = root->CreateChild("Reward");
        pickupObject->GetTransform()->SetPosition({0, 0, 8});
        auto* pickupId = pickupObject->AddComponent<World::WorldObjectIdProvider>();
        pickupId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* configId = pickupObject->AddComponent<World::ConfigIdProvider>();
        configId->SetId("Reward");
        reward = pickupObject->AddComponent<Pickup::PickupFlow>();
        reward->SetIdProvider(pickupId);
        reward->SetConfigIdProvider(configId);
        // The zone gets the pickup's id and not the pickup itself, and Start puts the reward in
        // the registry ahead of the zone.
        zone->SetPickupableId(pickupId);
    }

    // Min equals Max, so delay and interval are exact and the tests can count on them. A
    // `lifetime` of 0 means no limit.
    void SpawnerConfig(const std::string& name, float delay, int maxCount, int lifetime) {
        configs->records[name] = {{"Delay", {{"Min", delay}, {"Max", delay}}},
                                  {"Interval", {{"Min", 0.1}, {"Max", 0.1}}},
                                  {"MaxCount", maxCount},
                                  {"MaxInLifetimeCount", lifetime}};
    }
    // The share of full health below which the second phase starts: 50 on the Crawler's 40 puts
    // the line at 20. It has to be set before Start.
    void Percent(int percent) { configs->records["Crawler"]["HealthForFirstPhasePercent"] = percent; }

    EnemySpawnerFlow* MakeSpawner(Engine::GameObject* parent, const std::string& name, const std::string& config, glm::vec3 at) {
        Engine::GameObject* object = parent->CreateChild(name);
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId(config);
        auto* flow = object->AddComponent<EnemySpawnerFlow>();
        flow->SetIdProvider(id);
        flow->SetConfigIdProvider(configId);
        auto* skins = object->AddComponent<Combat::EnemySkinIdConfigProvider>();
        skins->Skins().push_back({skinId, crawler, "Crawler"});
        object->AddComponent<Combat::EnemySpawner>()->SetSkinConfigs(skins);
        object->CreateChild("Point")->GetTransform()->SetPosition(at);
        // Switched off once the parts are in place, so that a spawner becoming active is the sign
        // that the zone woke it.
        object->SetActive(false);
        return flow;
    }

    /// The level's run: the reward and the zone added and run, then the player `playerDelay` frames later.
    void Start(int playerDelay = 0) {
        // The order matters to the tests: the reward is known before the zone runs, and the player
        // comes last, so the zone has to cope with a level that has no player yet.
        registry->AddObject(*reward);
        registry->RunObject(*reward);
        registry->AddObject(*zone);
        registry->RunObject(*zone);
        loop.Step(playerDelay);
        MakePlayer({0, 0, 20});
    }
    Health* BossHealth() const {
        // Null until the boss has spawned and again once it has been removed, so a test calls
        // BossReady before it uses the result.
        return bossSpawner->Objects().empty() ? nullptr : bossSpawner->Objects().front()->Get<Health>();
    }
    // Waits for two signs: the boss exists and the pickup is hidden. The second shows that the
    // zone has begun the fight, so a blow struck after this is seen by it.
    bool BossReady() { return StepUntil([&] { return BossHealth() != nullptr && reward->GetGameObject()->ActiveSelf() == false; }, 2); }
    bool MinionsFull() const {
        // Three is the MaxCount of the minion record; both spawners have to hold that many in the
        // same frame.
        return std::all_of(minions.begin(), minions.end(), [](EnemySpawnerFlow* s) { return s->Objects().size() == 3; });
    }
    std::vector<Health*> MinionHealths() const {
        // A copy of the pointers as they are now: minions spawned later are not in it, and those
        // removed later stay in it.
        std::vector<Health*> out;
        for (auto* spawner : minions)
            for (auto* minion : spawner->Objects())
                out.push_back(minion->Get<Health>());
        return out;
    }
    bool AnyMinionAwake() const {
        // Looks at the spawners' own objects, so it turns true when they are woken, before a
        // minion has appeared.
        return std::any_of(minions.begin(), minions.end(), [](EnemySpawnerFlow* s) { return s->GetGameObject()->ActiveSelf(); });
    }

    std::shared_ptr<FocusedCameras> zoneCameras = std::make_shared<FocusedCameras>();
    /// Gives the spawned Crawlers an EnemyWork of the Claws, so they search, follow and can be locked.
    void ArmTheCrawlers() {
        // Adds to the template, so it has to be called before Start for the spawned Crawlers to
        // have the work. The unarmed ones of the other tests have none.
        Engine::GameObject* workObject = crawlerTemplate->CreateChild("Work");
        auto* work = workObject->AddComponent<Combat::EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(clawsId);
        work->SetWeaponId(weaponId);
        crawlerTemplate->GetComponent<Combat::EnemyFlow>()->AuthoredWorks().push_back(work);
    }

    std::shared_ptr<Combat::CreatureId> crawler;
    Engine::GameObject* crawlerTemplate = nullptr;
    ExpeditionsBossZoneFlowMilitary* zone = nullptr;
    EnemySpawnerFlow* bossSpawner = nullptr;
    std::array<EnemySpawnerFlow*, 2> minions{};
    Pickup::PickupFlow* reward = nullptr;
};

struct ThresholdRow {
    const char* name;
    int percent;
    float damage; // from 40
    bool starts;
};
class ExpeditionBossZoneThreshold : public ExpeditionBossZoneTest, public ::testing::WithParamInterface<ThresholdRow> {};

TEST_P(ExpeditionBossZoneThreshold, WakesTheMinionsOnlyBelowIt) {
    const ThresholdRow& row = GetParam();
    Percent(row.percent);
    Start();
    ASSERT_TRUE(BossReady());
    // A row with no damage strikes no blow at all, so it shows that an untouched boss starts
    // nothing, even with the line at full health.
    if (row.damage > 0)
        BossHealth()->ApplyDamage(nullptr, row.damage);
    loop.Step(2);
    EXPECT_EQ(AnyMinionAwake(), row.starts);
}

// The comparison is strict. At 50 percent the line is 20: a blow of 20 leaves 20 and wakes nobody,
// 20.5 leaves 19.5 and does. At 100 percent the line is 40, so 39.5 is below it and the untouched
// 40 is not.
INSTANTIATE_TEST_SUITE_P(Rows, ExpeditionBossZoneThreshold,
                         ::testing::Values(ThresholdRow{"ExactlyHalf", 50, 20, false}, ThresholdRow{"JustBelowHalf", 50, 20.5f, true},
                                           ThresholdRow{"HundredAtFirstDamage", 100, 0.5f, true},
                                           ThresholdRow{"HundredUndamaged", 100, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExpeditionBossZoneTest, OneBlowToZeroStillWakesTheMinionsAndKillsThemOnceBothSpawnersAreFull) {
    Start();
    ASSERT_TRUE(BossReady());
    // Takes the health from 40 to 0 in one step, so the boss is dead before the second phase has
    // begun; the phase must still be played.
    BossHealth()->ApplyDamage(nullptr, 40);
    ASSERT_TRUE(StepUntil([&] { return AnyMinionAwake(); }, 0.2f)) << "the second phase starts";
    ASSERT_TRUE(StepUntil([&] { return MinionsFull(); }, 3));
    // Taken in the frame in which the spawners are full, before the two steps in which the minions
    // die, so the check covers these six even if their spawners let go of them.
    std::vector<Health*> taken = MinionHealths();
    loop.Step(2);
    for (Health* h : taken)
        EXPECT_LE(h->HealthProp().Value(), 0.0f);
}

TEST_F(ExpeditionBossZoneTest, MinionsSpawnedAfterTheListWasTakenAreLeftAlone) {
    Start();
    ASSERT_TRUE(BossReady());
    // Leaves the boss at 10, under the line of 20 but alive, so the second phase runs without the
    // killing at its end.
    BossHealth()->ApplyDamage(nullptr, 30);
    ASSERT_TRUE(StepUntil([&] { return MinionsFull(); }, 3));
    // One step for the zone to take its list of the six minions.
    loop.Step(1);
    // One of the taken dies; its replacement comes after the list was taken.
    World::WorldObjectFlow* first = minions[0]->Objects().front();
    first->Get<Health>()->ApplyDamage(nullptr, 100);
    // The dead minion still counts until it is put away. Without this wait the next one, for
    // three, would be met at once by the old minion.
    ASSERT_TRUE(StepUntil([&] { return minions[0]->Objects().size() == 2; }, 3)) << "put away";
    ASSERT_TRUE(StepUntil([&] { return minions[0]->Objects().size() == 3; }, 3)) << "replaced";
    // The replacement is the newest entry, so it stands at the back of the list.
    Health* late = minions[0]->Objects().back()->Get<Health>();
    // Together with the earlier 30 this is the boss's full 40, so now the listed minions have to
    // die.
    BossHealth()->ApplyDamage(nullptr, 10);
    loop.Step(3);
    EXPECT_GT(late->HealthProp().Value(), 0.0f) << "not in the list";
    // A minion of the other spawner counts as dead in either form: already put away, or still
    // there with no health.
    EXPECT_LE(minions[1]->Objects().empty() ? 0.0f : minions[1]->Objects().front()->Get<Health>()->HealthProp().Value(), 0.0f);
}

TEST_F(ExpeditionBossZoneTest, TheTakenMinionsStayLockedOnThePlayerOutOfTheirSearchAndThroughItsRespawn) {
    // Has to come before Start, or the minions would have no work to lock and the null check below
    // would fail.
    ArmTheCrawlers();
    Start();
    ASSERT_TRUE(BossReady());
    BossHealth()->ApplyDamage(nullptr, 30);
    ASSERT_TRUE(StepUntil([&] { return MinionsFull(); }, 3));
    loop.Step(2);
    std::vector<Combat::EnemyWork*> taken;
    for (auto* spawner : minions)
        for (auto* minion : spawner->Objects())
            taken.push_back(minion->Get<Combat::EnemyWork>());
    ASSERT_EQ(taken.size(), 6u);
    // Checked before the lambda below reads through these pointers.
    ASSERT_TRUE(std::none_of(taken.begin(), taken.end(), [](Combat::EnemyWork* work) { return work == nullptr; }));
    // Reads `player` and the works anew at each call, so the same check serves before and after
    // the respawn.
    auto lockedOnPlayer = [&] {
        return std::all_of(taken.begin(), taken.end(),
                           [&](Combat::EnemyWork* work) { return work->IsPlayerTargetLocked() && work->PlayerTarget() == player; });
    };
    // 20 away from every minion: well past the Crawler's search of 8, so only the lock holds them.
    EXPECT_TRUE(lockedOnPlayer());
    // Two spawners of three minions make six. A lock that counted again in a later frame would
    // show here as a higher number.
    EXPECT_EQ(player->EnemiesCount().Value(), 6) << "each minion counted once, whatever the frames of relocking";

    // The player's respawn takes it out of the registry and brings the same object back.
    registry->RemoveObject(*player);
    // Half a second without a player in the registry, during which the minions have nobody to hold
    // on to.
    StepSeconds(0.5f);
    // Moved while it is out of the registry, about 25 away from the minions, so they cannot find
    // it again by searching.
    MovePlayer({0, 0, -25});
    registry->AddObject(*player);
    player->RunAsync().Forget();
    loop.Step(2);
    EXPECT_TRUE(lockedOnPlayer()) << "relocked on the respawned player";
    EXPECT_EQ(player->EnemiesCount().Value(), 6);

    // 30 and 10 make up the 40 of the boss. The armed, locked minions have to die with it just as
    // the unarmed ones do.
    BossHealth()->ApplyDamage(nullptr, 10);
    loop.Step(2);
    for (Health* h : MinionHealths())
        EXPECT_LE(h->HealthProp().Value(), 0.0f) << "killed with the boss";
}

TEST_F(ExpeditionBossZoneTest, TheRewardWaitsForTheBossesRemovalThenFocusesTheCameraForOneSecondWithTheInputBlocked) {
    Start();
    ASSERT_TRUE(BossReady());
    EXPECT_FALSE(reward->GetGameObject()->ActiveSelf()) << "hidden in the fight";
    BossHealth()->ApplyDamage(nullptr, 40);
    // One step after the death the boss is still with its spawner. The reward hangs on the
    // removal, which the died count reports, and not on the health reaching zero.
    loop.Step(1);
    EXPECT_FALSE(reward->GetGameObject()->ActiveSelf()) << "the dead boss is not removed yet";
    ASSERT_TRUE(StepUntil([&] { return bossSpawner->DiedCount() == 1; }, 5));
    loop.Step(1);
    EXPECT_TRUE(reward->GetGameObject()->ActiveSelf());
    ASSERT_EQ(zoneCameras->requests.size(), 1u);
    EXPECT_EQ(zoneCameras->requests[0]->target, reward->GetTransform());
    EXPECT_TRUE(input->IsBlocked());
    // Brackets the focus: after 0.9 s the input is still blocked and the camera request open,
    // after 1.1 s both have ended.
    StepSeconds(0.9f);
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_FALSE(zoneCameras->requests[0]->finished);
    StepSeconds(0.2f);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(zoneCameras->requests[0]->finished);
}

TEST_F(ExpeditionBossZoneTest, StoppedMidFocusReleasesTheInputAndTheCamera) {
    Start();
    ASSERT_TRUE(BossReady());
    BossHealth()->ApplyDamage(nullptr, 40);
    // Blocked input marks the beginning of the focus, so the stop falls inside its one second.
    ASSERT_TRUE(StepUntil([&] { return input->IsBlocked(); }, 5));
    // The zone is stopped before the focus has run out, so the releases checked below come from
    // the stop and not from the end of the second.
    zone->Stop();
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    ASSERT_EQ(zoneCameras->requests.size(), 1u);
    EXPECT_TRUE(zoneCameras->requests[0]->finished);
}

TEST_F(ExpeditionBossZoneTest, ABossSpawningFramesAfterThePlayerStillGetsItsFight) {
    // A little more than three frames at 60 a second, so rounding cannot bring the spawn forward.
    // It replaces the fixture's record before Start.
    SpawnerConfig("BossSpawner", 3.0f / 60.0f + 0.001f, 1, 1);
    // Opened before Start, so that a warning given while the zone is starting up is caught as
    // well.
    LogCapture log;
    Start();
    loop.Step(1);
    EXPECT_EQ(BossHealth(), nullptr) << "not spawned yet";
    ASSERT_TRUE(BossReady());
    BossHealth()->ApplyDamage(nullptr, 30);
    ASSERT_TRUE(StepUntil([&] { return AnyMinionAwake(); }, 0.2f));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "Boss not found"));
}

TEST_F(ExpeditionBossZoneTest, ABeatenBossesSpawnerEndsTheFightWithTheWarning) {
    // One saved death reaches the lifetime limit of 1, so the spawner brings no boss. It has to be
    // saved before Start for the spawner to begin with it.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *bossSpawner->Id())
        ->SetValue(1);
    LogCapture log;
    Start();
    StepSeconds(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Boss not found"));
    // The fixture leaves the pickup active and the zone hides it when a fight begins; here there
    // was none, so it was not touched.
    EXPECT_TRUE(reward->GetGameObject()->ActiveSelf()) << "the pickup keeps its authored state";
    EXPECT_TRUE(zoneCameras->requests.empty());
}

TEST_F(ExpeditionBossZoneTest, ADiedCountFromAnEarlierVisitDoesNotRevealTheRewardWhileTheBossLives) {
    SpawnerConfig("BossSpawner", 0, 1, 0); // no lifetime limit: the boss comes back
    // The count is 1 before the fight starts, so the zone cannot take a count above zero for the
    // death of this boss.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *bossSpawner->Id())
        ->SetValue(1);
    Start();
    ASSERT_TRUE(BossReady());
    // Leaves 10 health. The boss lives through the following second, which would be enough time
    // for a reward shown by mistake to appear.
    BossHealth()->ApplyDamage(nullptr, 30);
    StepSeconds(1);
    EXPECT_FALSE(reward->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(zoneCameras->requests.empty());
}

class ExpeditionBossZoneBadPercent : public ExpeditionBossZoneTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExpeditionBossZoneBadPercent, IsRefusedNamingTheRecordAndTheFieldAndTheFightIsLeftOut) {
    Percent(GetParam());
    LogCapture log;
    Start();
    StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Config 'Crawler': HealthForFirstPhasePercent"));
    // The boss spawns although the zone's record was refused, so the error stays with the fight
    // and does not stop its spawner.
    ASSERT_NE(BossHealth(), nullptr) << "the level goes on";
    // Leaves 1 of 40, far below the half that wakes the minions in the other tests, so silence
    // here means that no fight is listening.
    BossHealth()->ApplyDamage(nullptr, 39);
    loop.Step(2);
    EXPECT_FALSE(AnyMinionAwake()) << "no fight";
}

// One value at the lower end and one above the upper end. The threshold rows show that 100 itself
// is accepted.
INSTANTIATE_TEST_SUITE_P(Percents, ExpeditionBossZoneBadPercent, ::testing::Values(0, 120));

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
