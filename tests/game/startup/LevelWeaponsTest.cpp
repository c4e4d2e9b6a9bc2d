/*
 * Boots the shipped game headless and plays its weapons end to end, from the Axe on trees and
 * rocks to the Vacuum on acid blobs. The tests place the player beside a target and step frames;
 * no attack is ever requested, so the swings come from the weapon carrier itself. Outcomes are
 * read back as health, view states, toasts and the amounts paid into the consumables service.
 * Persistence is checked by ending one harness and booting another over the same data folder, so
 * the first must be gone before the second starts. A parameterised suite then checks four levels
 * for their weapon upgrades, templates and breakables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/IStreamingAssets.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetAcidView.h"
#include "game/expeditions/world/AcidObjectFlow.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/CleanerVisual.h"
#include "game/combat/weapons/VacuumCleanerSuction.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::Health;
using Gameplay::Combat::UpgradeFlow;
using Gameplay::Combat::WeaponAgent;
using Gameplay::Combat::WeaponAttackTarget;
using Gameplay::Player::PlayerFlow;

/// The shipped configs with the tree's reward table paying a consumable no level knows.
inline std::shared_ptr<Engine::IStreamingAssets> UnknownRewardConfigs() {
    return std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
        // The row is added after the shipped ones, so the tree keeps its Wood reward and the test
        // can check that a bad row does not stop a good one.
        configs["Tree"]["Rewards"].push_back({{"Name", "Acorns"}, {"Amount", 5}});
    });
}

/// Every "Weapon" gain of one consumable, in order.
class WeaponGains {
public:
    // The callback captures this, so the object must stay where it was built. Create it after the
    // harness and before the first hit, or early payments are missed.
    WeaponGains(Engine::DiContainer& level, std::string name) : _name(std::move(name)) {
        auto data = level.Resolve<Consumables::ConsumablesData>();
        _subscription = level.Resolve<Consumables::ConsumablesService>()->OnConsumablesChangeAmountAsObservable().Subscribe(
            [this, data](const Consumables::ConsumablesChangeAmount& change) {
                const auto* consumable = data->GetData(change.Id);
                // Checking the source as well as the name keeps gains from pickups, offers or
                // loading out of the list, which then holds one entry per paying hit.
                if (consumable && consumable->Name() == _name && change.Source.Type() == Consumables::TransactionType::Weapon)
                    amounts.push_back(change.Amount);
            });
    }
    // Ends the subscription while the vector still exists, since the callback would otherwise push
    // into a destroyed object.
    ~WeaponGains() { _subscription->Dispose(); }
    std::vector<int> amounts;

private:
    std::string _name;
    Engine::DisposablePtr _subscription;
};

/// The shipped game booted headless into Level_1 with its player spawned, the Axe handed to the
/// player's weapon carrier as its pickup would.
class LevelWeaponsTest : public ::testing::Test {
protected:
    // Takes the harness from the caller so that one test can boot twice over the same folder. Its
    // ASSERTs leave this helper alone, so a failed boot does not stop the test that called it.
    void Boot(StartupHarness& run, std::shared_ptr<Engine::IStreamingAssets> configs = nullptr) {
        run.Start({}, std::move(configs));
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        ASSERT_TRUE(run.RunUntil([&] { return FindPlayer(run) != nullptr; }, 600));
        run.Step(10);
    }
    // Gives null until the level, its world service and the player all exist, which makes it
    // usable as a wait condition.
    static PlayerFlow* FindPlayer(StartupHarness& run) {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }
    // Needs a spawned player, because the result of FindPlayer is dereferenced without a check.
    // Call it after Boot.
    static WeaponAgent* Carrier(StartupHarness& run) {
        WeaponAgent* carrier = nullptr;
        FindPlayer(run)->TryGet(carrier);
        return carrier;
    }
    // Looks under the root named "Level_1" alone, with the name taken as a path below "World". In
    // another level it returns null, which is why the City test has a search of its own.
    static Engine::GameObject* FindWorldObject(StartupHarness& run, const std::string& name) {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == "Level_1")
                    if (Engine::Transform* found = root->GetTransform()->Find("World/" + name))
                        return found->GetGameObject();
        return nullptr;
    }
    static WeaponAttackTarget* Target(StartupHarness& run, const std::string& name) {
        Engine::GameObject* object = FindWorldObject(run, name);
        return object ? object->GetComponent<WeaponAttackTarget>() : nullptr;
    }
    /// Stands the player still `distance` west of `target`, facing it (east).
    static void StandWestOf(StartupHarness& run, WeaponAttackTarget& target, float distance) {
        // West is negative x: a target at x = 5 with a distance of 1.1 puts the player at x = 3.9.
        glm::vec3 at = target.GetTransform()->Position() - glm::vec3(distance, 0, 0);
        // The target's own height is dropped so the player stands at ground level and does not
        // hang in the air beside it.
        at.y = 0;
        // A quarter turn about the y axis takes the z direction to positive x, so the player looks
        // at the target.
        FindPlayer(run)->Motion()->Teleport(at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    }
    /// Hands the Axe over and saves the level, as the weapon pickup does (its flag's save writes
    /// the weapon list too).
    static void GiveAxe(StartupHarness& run) {
        // If the Axe is refused the helper returns here and nothing is saved.
        ASSERT_TRUE(Carrier(run)->TryAddWeapon("Axe"));
        SaveLevel(run);
    }
    static void SaveLevel(StartupHarness& run) {
        auto save = run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>()->SaveAsync();
        ASSERT_TRUE(run.Complete(save));
    }
    // The name must exist in the catalogue, since its data is dereferenced. The lookup's success
    // is ignored and the count starts from 0.
    static int Amount(StartupHarness& run, const char* name) {
        Engine::DiContainer& level = *run.LevelContainer();
        int amount = 0;
        level.Resolve<Consumables::ConsumablesService>()->TryGetAmount(
            *level.Resolve<Consumables::ConsumablesData>()->GetData(name)->Id(), amount);
        return amount;
    }
    /// The texts of the text and damage toasts showing now.
    static std::vector<std::string> ToastTexts(StartupHarness& run) {
        std::vector<std::string> texts;
        std::vector<Gameplay::Toasts::TextToast*> toasts;
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects()) {
                toasts.clear();
                root->GetComponentsInChildren(toasts, false);
                for (auto* toast : toasts)
                    if (toast->Label())
                        texts.push_back(toast->Label()->GetText());
            }
        return texts;
    }
    // Matches any part of a text, so a test can look for one word of a hint without fixing its
    // full wording.
    static bool Shows(const std::vector<std::string>& texts, const std::string& text) {
        for (const auto& shown : texts)
            if (shown.find(text) != std::string::npos)
                return true;
        return false;
    }

    TempDir _data;
};

TEST_F(LevelWeaponsTest, WithTheAxeATreePaysWoodThreeThreeThreeOneAndItsStumpStaysAfterAReload) {
    int woodAfter = 0;
    {
        // This scope ends the first run before the second one opens the same folder.
        StartupHarness run(_data.Path());
        Boot(run);
        WeaponAgent* carrier = Carrier(run);
        ASSERT_NE(carrier, nullptr);
        EXPECT_TRUE(carrier->Weapons().empty()) << "the player starts without a weapon";
        WeaponAttackTarget* tree = Target(run, "Tree_5");
        ASSERT_NE(tree, nullptr);
        StandWestOf(run, *tree, 1.1f);
        // Thirty steps in reach without a weapon prove that standing beside the tree does no
        // damage by itself.
        run.Step(30);
        EXPECT_EQ(carrier->Weapon(), nullptr) << "nothing to swing before the Axe";
        EXPECT_EQ(tree->GetHealth()->HealthProp().Value(), 40.0f);

        WeaponGains wood(*run.LevelContainer(), "Wood");
        const int woodBefore = Amount(run, "Wood");
        GiveAxe(run);
        ASSERT_TRUE(run.RunUntil([&] { return !tree->IsObjectAlive(); }, 900)) << "health " << tree->GetHealth()->HealthProp().Value();
        // The Axe does 10 a hit at its first level, so 40 health goes 30, 20, 10, 0. Four hits pay
        // 3 + 3 + 3 + 1 = 10 Wood, the total checked below.
        EXPECT_EQ(wood.amounts, (std::vector<int>{3, 3, 3, 1}));
        woodAfter = Amount(run, "Wood");
        EXPECT_EQ(woodAfter, woodBefore + 10);
        EXPECT_EQ(tree->View()->CurrentStateIndex(), 0) << "the stump";
        run.Step(30);
        EXPECT_EQ(carrier->Weapon(), nullptr) << "no candidate left in reach: the Axe is put away";
        // The one explicit save was made in GiveAxe, before the tree was felled. The pause and its
        // two steps are the last events before teardown, yet the second boot must find the stump
        // and the Wood.
        run.Application().RaisePause(true);
        run.Step(2);
    }
    StartupHarness again(_data.Path());
    Boot(again);
    WeaponAttackTarget* tree = Target(again, "Tree_5");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetHealth()->HealthProp().Value(), 0.0f);
    EXPECT_EQ(tree->View()->CurrentStateIndex(), 0) << "the stump stays";
    EXPECT_EQ(Amount(again, "Wood"), woodAfter);
    WeaponAgent* carrier = Carrier(again);
    // Exactly one also shows that loading does not add the Axe twice.
    ASSERT_EQ(carrier->Weapons().size(), 1u) << "the Axe is saved with the level";
    WeaponGains wood(*again.LevelContainer(), "Wood");
    StandWestOf(again, *tree, 1.1f);
    again.Step(120);
    EXPECT_TRUE(wood.amounts.empty()) << "a stump pays nothing";
    EXPECT_EQ(carrier->Weapon(), nullptr);
}

TEST_F(LevelWeaponsTest, ARockShowsTheLevelHintAndPaysStoneOnlyOnceTheAxeIsRaisedToLevelTwo) {
    StartupHarness run(_data.Path());
    Boot(run);
    WeaponAgent* carrier = Carrier(run);
    GiveAxe(run);
    WeaponAttackTarget* rock = Target(run, "Rock_3");
    ASSERT_NE(rock, nullptr);
    WeaponGains stone(*run.LevelContainer(), "Stone");
    StandWestOf(run, *rock, 1.4f);

    // Once the hint has been seen the flag stays true, so a toast that fades between two checks
    // cannot undo it.
    bool hinted = false;
    ASSERT_TRUE(run.RunUntil([&] { return hinted = hinted || Shows(ToastTexts(run), "level"); }, 300))
        << "the hint over a rock the Axe at level 1 cannot break";
    // The extra steps give the Axe time for more swings, so the full 60 health below means the
    // rock refuses the damage and was not simply unhit yet.
    run.Step(120);
    EXPECT_EQ(rock->GetHealth()->HealthProp().Value(), 60.0f);
    EXPECT_TRUE(stone.amounts.empty());
    // A rock that is too hard still counts as a candidate in reach, unlike the felled tree, after
    // which the Axe is put away.
    ASSERT_NE(carrier->Weapon(), nullptr) << "the Axe stays out at the rock";

    auto* upgrade = run.LevelContainer()->Resolve<World::WorldObjectsService>()->GetObject<UpgradeFlow>(*carrier->Weapons().front());
    ASSERT_NE(upgrade, nullptr);
    upgrade->Upgrade(false);
    // This level counts from zero: 1 here is what the result screen shows as "Lv 2".
    EXPECT_EQ(carrier->Weapon()->UpgradeLevel().Value(), 1) << "the carried Axe follows its raise";
    // The raise opens its result screen, which holds the player until it is closed.
    auto hud = run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    const auto& result = hud->Presenter(Gameplay::Hud::HudScreenKind::WeaponUpgradeResult);
    ASSERT_TRUE(run.RunUntil([&] { return result && result->IsRunning(); }, 60));
    // The screen has to be closed before the wait below, because the held player would not break
    // the rock while it is open.
    dynamic_cast<Gameplay::Ui::ScreenBase*>(result->Screen())->CloseInteract();
    ASSERT_TRUE(run.RunUntil([&] { return !result->IsRunning(); }, 120));
    ASSERT_TRUE(run.RunUntil([&] { return !rock->IsObjectAlive(); }, 900)) << "health " << rock->GetHealth()->HealthProp().Value();
    // The health goes 60, 44, 28, 12, 0, the last hit taking the 12 that are left. Four hits pay 2
    // Stone each.
    EXPECT_EQ(stone.amounts, (std::vector<int>{2, 2, 2, 2})) << "16 a hit into 60: states 3, 2, 1, 0";
    EXPECT_EQ(rock->View()->CurrentStateIndex(), 0) << "rubble";
}

TEST_F(LevelWeaponsTest, ASavedUnknownWeaponAndATargetPayingAnUnknownConsumableStartTheLevelWithWarnings) {
    {
        StartupHarness run(_data.Path());
        Boot(run);
        PlayerFlow* player = FindPlayer(run);
        auto storage = run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>();
        // Writes the weapon list straight into the player's saved component, without handing
        // anything to the carrier. The unknown name comes first, so loading must get past it to
        // reach the Axe.
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::WeaponsPersistentComponent>(*storage, *player->Id())
            ->Weapons = {"Spear", "Axe"};
        SaveLevel(run);
    }
    // Created before the boot, because both messages are logged while the level loads.
    LogCapture log;
    StartupHarness run(_data.Path());
    Boot(run, UnknownRewardConfigs());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "'Spear'")) << "the unknown saved weapon";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Tree_1' (config 'Tree') rewards 'Acorns'")) << "the unknown reward";
    WeaponAgent* carrier = Carrier(run);
    ASSERT_EQ(carrier->Weapons().size(), 1u) << "the Axe is kept";

    // The level plays on: the tree pays its Wood and nothing of the unknown row.
    WeaponAttackTarget* tree = Target(run, "Tree_5");
    WeaponGains wood(*run.LevelContainer(), "Wood");
    StandWestOf(run, *tree, 1.1f);
    ASSERT_TRUE(run.RunUntil([&] { return !tree->IsObjectAlive(); }, 900));
    EXPECT_EQ(wood.amounts, (std::vector<int>{3, 3, 3, 1}));
}


// The counts are exact and go by name prefix, so a zero states that a level has no such breakable.
// The scene name also becomes the name of the test case.
struct LevelBreakables {
    std::string scene;
    int trees, rocks, crates;
};

/// The City's Vacuum as the player takes it from the plaza: the first suction after the pickup, and
/// every one after it, takes a blob whole in the machine's authored time (and the end effect's
/// tenth of a second), instead of two back-to-back suctions that read as one twice as long.
TEST_F(LevelWeaponsTest, EachCityBlobGoesInOneSuctionOfTheVacuumsAuthoredTime) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    // Boot() is not used here because the player has to be found in the City; the wait for the
    // player therefore comes after this load.
    auto enter = run.Levels().LoadLevelAllAsync("City");
    ASSERT_TRUE(run.Complete(enter));
    enter.GetResult();
    ASSERT_TRUE(run.RunUntil([&] { return FindPlayer(run) != nullptr; }, 600));
    run.Step(20);
    auto find = [&](const std::string& path) -> Engine::Transform* {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == "City")
                    if (Engine::Transform* found = root->GetTransform()->Find(path))
                        return found;
        return nullptr;
    };
    Engine::Transform* pickup = find("World/Pickups/PlazaVacuum");
    ASSERT_NE(pickup, nullptr);
    FindPlayer(run)->Motion()->Teleport(pickup->Position(), glm::quat(1, 0, 0, 0));
    Gameplay::Combat::VacuumCleanerSuction* suction = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            // The player may hold nothing yet, so a null weapon keeps the wait going. The
            // predicate also fills the outer pointer, which the rest of the test works with.
            Gameplay::Combat::WeaponFlow* weapon = Carrier(run)->Weapon();
            suction = weapon ? weapon->GetGameObject()->GetComponentInChildren<Gameplay::Combat::VacuumCleanerSuction>(true)
                             : nullptr;
            return suction != nullptr;
        },
        300))
        << "the pickup hands the Vacuum over";
    const float authored = suction->Visual()->Duration() + 0.1f;
    // Lives outside the loop because the subscription captures it by reference and stamps each
    // suction start with its current value.
    int frame = 0;
    std::vector<int> starts;
    Engine::CompositeDisposable watch;
    watch.Add(suction->OnStartViewAsObservable().Subscribe([&](Engine::Unit) { starts.push_back(frame); }));
    for (const char* blob : {"World/AcidBlobs/AcidBlob_3", "World/AcidBlobs/AcidBlob_2"}) {
        SCOPED_TRACE(blob);
        Engine::Transform* target = find(blob);
        ASSERT_NE(target, nullptr);
        Health* health = target->GetGameObject()->GetComponentInChildren<Health>(true);
        ASSERT_NE(health, nullptr);
        // Here the player stands on the east side and turns the other way, to face west.
        glm::vec3 at = target->Position() + glm::vec3(1.5f, 0, 0);
        at.y = 0;
        FindPlayer(run)->Motion()->Teleport(at, glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
        // Starts seen before this blob, such as those of the previous one, must not count towards
        // its single suction.
        starts.clear();
        // The counter rises after each step. A suction that starts in step 10 and empties the
        // health in step 39 leaves the counter at 40, which makes 30 frames. The bound of 600 ends
        // the loop when the blob is never taken.
        for (frame = 0; frame < 600 && health->HealthProp().Value() > 0; ++frame)
            run.Step();
        ASSERT_EQ(health->HealthProp().Value(), 0) << "the blob was never sucked up";
        ASSERT_EQ(starts.size(), 1u) << "one suction takes the blob";
        // Three frames of tolerance cover the rounding of times to whole steps, far less than a
        // second suction would add.
        EXPECT_NEAR((frame - starts[0]) * StartupHarness::kFrameTime, authored, 3 * StartupHarness::kFrameTime);
    }
    // The callback writes to locals of this test, so it is cut off before they go out of scope.
    watch.Dispose();
}

class EveryLevel : public ::testing::TestWithParam<LevelBreakables> {
protected:
    TempDir _data;
};

TEST_P(EveryLevel, HoldsEveryWeaponsUpgradeAndTemplateAndItsBreakablesWithFiveStatesShownIntact) {
    const auto& c = GetParam();
    StartupHarness run(_data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    // The game starts in Level_1, so that case uses the level already loaded and the others are
    // entered from it.
    if (c.scene != "Level_1") {
        auto enter = run.Levels().LoadLevelAllAsync(c.scene);
        ASSERT_TRUE(run.Complete(enter));
        enter.GetResult();
    }
    ASSERT_EQ(run.SceneName(), c.scene);
    run.Step(5);
    Engine::DiContainer& level = *run.LevelContainer();
    auto world = level.Resolve<World::WorldObjectsService>();
    const auto pooled = level.Resolve<World::GameplayPoolsService>()->Get<Gameplay::Combat::WeaponsPool>().GetKeys();
    for (const auto& weapon : level.Resolve<Gameplay::Combat::WeaponsData>()->GetDataList()) {
        // Upgrades are looked up by weapon id for the whole catalogue, so a weapon added to the
        // data needs an upgrade object and a pooled template in each of these levels.
        EXPECT_NE(world->GetObject<UpgradeFlow>(*weapon.Id()), nullptr) << weapon.Name() << "'s upgrade";
        EXPECT_NE(std::find(pooled.begin(), pooled.end(), *weapon.Id()), pooled.end()) << weapon.Name() << " has a template";
    }
    const auto* gun = level.Resolve<Gameplay::Combat::WeaponsData>()->GetData("Pistol")->TypeId().get();
    int trees = 0, rocks = 0, crates = 0;
    for (auto* flow : world->GetObjects()) {
        WeaponAttackTarget* target = nullptr;
        // The player can be a weapon target as well, but is no breakable, so it is left out along
        // with objects that have no target.
        if (!flow->TryGet(target) || dynamic_cast<PlayerFlow*>(flow))
            continue;
        // Acid blobs are sucked up, not broken: they take only the Suction type.
        if (dynamic_cast<Gameplay::Combat::WeaponAttackTargetAcidView*>(target->View()))
            continue;
        // Acid pools are hazards the player shoots down, not breakables: the Pistol takes them too.
        if (dynamic_cast<Gameplay::Expeditions::AcidObjectFlow*>(flow))
            continue;
        const std::string name = flow->GetGameObject()->Name();
        SCOPED_TRACE(name);
        // rfind with position 0 tests the start of the name: "Tree_5" adds 1, while "OldTree_5"
        // adds 0.
        trees += name.rfind("Tree_", 0) == 0;
        rocks += name.rfind("Rock_", 0) == 0;
        crates += name.rfind("Crate_", 0) == 0;
        ASSERT_NE(target->View(), nullptr);
        // Five states run from index 4, intact, down to 0, broken. A different count would shift
        // the state each hit shows.
        ASSERT_EQ(target->View()->StatesCount(), 5);
        for (auto* state : target->View()->States())
            EXPECT_NE(state, nullptr);
        EXPECT_EQ(target->View()->CurrentStateIndex(), 4) << "intact at a fresh start";
        EXPECT_TRUE(target->AcceptsWeaponType(level.Resolve<Gameplay::Combat::WeaponsData>()->GetData("Axe")->TypeId().get()));
        EXPECT_FALSE(target->AcceptsWeaponType(gun)) << "the pistol is for creatures, the axe for breakables";
        ASSERT_NE(target->Collider(), nullptr) << "reach is measured to its box";
    }
    EXPECT_EQ(trees, c.trees);
    EXPECT_EQ(rocks, c.rocks);
    EXPECT_EQ(crates, c.crates);
}

// The scene names serve as test name suffixes, so a new entry needs a unique name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Values(LevelBreakables{"Level_1", 14, 3, 3}, LevelBreakables{"Level_2", 10, 3, 3},
                                           LevelBreakables{"Mines", 0, 0, 0}, LevelBreakables{"City", 0, 2, 0}),
                         [](const auto& info) { return info.param.scene; });

} // namespace
} // namespace Tarnvale::Testing
