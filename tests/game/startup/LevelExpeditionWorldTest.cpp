/*
 * Boots the game headless and plays into the expedition worlds of the Mines and the City, checking
 * what a first run switches on, what a chest pays and what a restart keeps. Each test owns a
 * temporary data folder; a MinesRun over it is one app session, and a second one over the same
 * folder acts as the restart. The helpers fetch services from the current level container on each
 * call, so they follow the loaded level. Chest rolls come from a static source that a test sets
 * before an interaction and resets to null afterwards. A session whose saves matter later has to
 * call PutAway before it is destroyed.
 */
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/scene/GameObject.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionChestFlow;
using Gameplay::Expeditions::ExpeditionZoneSelectionFlow;

// Identifies the Mines entry whose record holds the expedition's progress. The parse result is
// dereferenced directly where it is used, so the text has to stay a valid guid.
constexpr const char* kMinesEntryGuid = "da46207de5af43a39140d70b7ca254d3";

/// The shipped game booted headless on a fixed clock over a data folder.
struct MinesRun {
    StartupHarness run;
    // Uses EXPECT because a fatal ASSERT returns from its function and cannot stand in a
    // constructor. A start that fails is therefore recorded, and the test body still runs.
    explicit MinesRun(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
    }
    // The scene name alone is not enough: loading must also be over and the level container
    // present, because the helpers below dereference that container.
    bool RunUntilMines() {
        return run.RunUntil([&] { return run.SceneName() == "Mines" && !run.Levels().IsLoading() && run.LevelContainer(); });
    }
    // The reference belongs to the level loaded at the moment of the call. Fetch it again after a
    // scene change instead of keeping it.
    World::WorldObjectsService& World() { return *run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    ExpeditionZoneSelectionFlow* Zones() { return World().FindRegisteredFirstOrDefault<ExpeditionZoneSelectionFlow>(); }
    /// The chests switched on, by name, with their reward lists.
    std::map<std::string, int> Chests() {
        // The key is the full scene path, so chests with the same name under different parents
        // stay apart. Ordered maps also let two sessions be compared with a plain equality.
        std::map<std::string, int> chests;
        for (auto* chest : World().GetObjects<ExpeditionChestFlow>())
            chests[chest->GetGameObject()->Path()] = chest->ConfigIndexPersistence()->Value();
        return chests;
    }
    /// The zone's survivors that are switched on, by name.
    std::set<std::string> SurvivorsOn() {
        std::set<std::string> on;
        // The content selection lists switched-off survivors too, hence the ActiveSelf filter.
        // CurrentExpedition is dereferenced without a check, so call this only inside an
        // expedition.
        auto* current = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>()->CurrentExpedition();
        for (auto* survivor : current->ContentSelection().Survivors())
            if (survivor->GetGameObject()->ActiveSelf())
                on.insert(survivor->GetGameObject()->Path());
        return on;
    }
    /// Enters expedition 0 of the Mines from the camp.
    bool EnterMines() {
        // LoadExpedition only sets the change going; the frames stepped by RunUntilMines carry it
        // out. False means the Mines did not come up in time.
        auto expeditions = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
        expeditions->LoadExpedition(0, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesEntryGuid),
                                                                                 Persistence::PersistenceType::Expedition));
        return RunUntilMines();
    }
    // Gives null when there is no player or the player has no interaction component, so callers
    // assert on the result before using it.
    Gameplay::Player::PlayerInteraction* Agent() {
        auto* player = World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        return player ? player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>() : nullptr;
    }
    // The amount starts at 0, so a consumable for which TryGetAmount writes nothing counts as none
    // owned. The name must exist in the consumables data, since its id is dereferenced.
    int Amount(const std::string& name) {
        auto* consumables = run.LevelContainer()->Resolve<Consumables::ConsumablesService>().get();
        auto* data = run.LevelContainer()->Resolve<Consumables::ConsumablesData>()->GetData(name);
        int amount = 0;
        consumables->TryGetAmount(*data->Id(), amount);
        return amount;
    }
    /// Steps frames for `seconds` of game time, or until `done`; the time it took.
    template <typename Done>
    float StepSeconds(float seconds, Done&& done) {
        // The condition is tested before each step, so one that already holds returns 0 without a
        // frame. Time is added after the step, so the result can pass the limit by up to one
        // frame.
        float elapsed = 0.0f;
        while (elapsed < seconds && !done()) {
            run.Step();
            elapsed += run.Loop().DeltaTime();
        }
        return elapsed;
    }
    // The condition never holds, so the full time always runs.
    float StepSeconds(float seconds) {
        return StepSeconds(seconds, [] { return false; });
    }
    /// Text toasts showing `text` now.
    size_t TextToasts(const std::string& text) {
        // Searches every loaded scene, not only the level's own, so it does not matter which one
        // hosts the toasts. Compare against a count taken beforehand, as older toasts with the
        // same text may still be showing.
        size_t count = 0;
        for (auto* scene : run.Scenes().LoadedScenes())
            for (auto* object : scene->GetRootGameObjects())
                for (auto* toast : object->GetComponentsInChildren<Gameplay::Toasts::TextToast>())
                    if (toast->Label() && toast->Label()->GetText() == text)
                        ++count;
        return count;
    }
    /// Fly toasts on their way now.
    size_t FlyingIcons() {
        // Icons leave the count as they land, so take the before and after values with no frame
        // stepped in between.
        size_t count = 0;
        for (auto* scene : run.Scenes().LoadedScenes())
            for (auto* object : scene->GetRootGameObjects())
                count += object->GetComponentsInChildren<Gameplay::Toasts::ConsumableFlyToast>().size();
        return count;
    }
    // The pause triggers the saves and the frames after it let them finish. The condition given to
    // RunUntil never holds, which makes it use up its whole limit of 30.
    void PutAway() {
        run.Application().RaisePause(true);
        run.Step(2);
        run.RunUntil([] { return false; }, 30);
    }
};

// Two sessions share one folder. The first records which chests were chosen and opens one of them;
// the second must find the same choice and the same chest still open.
TEST(LevelExpeditionWorld, TheMinesFirstRunShowsTheTunnelsWithTwoChestsOneOpensAndPaysAndARestartKeepsThem) {
    TempDir data;
    std::map<std::string, int> chosen;
    std::string opened;
    {
        // The block ends the first session, so its harness is gone before the second one boots
        // over the same files.
        MinesRun camp(data.Path());
        auto expeditions = camp.run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
        expeditions->LoadExpedition(0, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesEntryGuid),
                                                                                 Persistence::PersistenceType::Expedition));
        ASSERT_TRUE(camp.RunUntilMines());
        auto* zones = camp.Zones();
        ASSERT_NE(zones, nullptr);
        ASSERT_EQ(zones->Zones().size(), 2u);
        EXPECT_TRUE(zones->Zones()[0]->ActiveSelf()) << "Tunnels";
        EXPECT_FALSE(zones->Zones()[1]->ActiveSelf()) << "Cavern";
        chosen = camp.Chests();
        ASSERT_EQ(chosen.size(), 2u);
        std::set<int> lists;
        for (const auto& [path, list] : chosen) {
            EXPECT_NE(path.find("/Tunnels/"), std::string::npos) << path;
            lists.insert(list);
        }
        // Two chests and a set of two values mean that each chest got its own list. Had both drawn
        // list 0, the set would shrink to {0} and fail.
        EXPECT_EQ(lists, (std::set<int>{0, 1}));
        auto* current = camp.run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>()->CurrentExpedition();
        ASSERT_NE(current, nullptr);
        const auto& selection = current->ContentSelection();
        ASSERT_EQ(selection.Survivors().size(), 3u) << "the Tunnels hold three survivors";
        for (auto* survivor : selection.Survivors())
            EXPECT_NE(survivor->GetGameObject()->Path().find("/Tunnels/"), std::string::npos) << survivor->ObjectName();
        // Three survivors belong to the selection, yet only the Foreman's object is on. The loop
        // below reaches the same answer from the world objects instead of the selection.
        EXPECT_EQ(camp.SurvivorsOn(), (std::set<std::string>{"Mines/World/Zones/Tunnels/Survivors/Foreman"}));
        std::set<std::string> running;
        for (auto* survivor : camp.World().GetObjects<Gameplay::Combat::SurvivorFlow>())
            if (survivor->GetGameObject()->Path().find("/Tunnels/") != std::string::npos)
                running.insert(survivor->GetGameObject()->Path());
        EXPECT_EQ(running, camp.SurvivorsOn()) << "only the survivor switched on joins the level's world objects";
        ASSERT_EQ(selection.EnemySpawners().size(), 3u);
        for (auto* spawner : selection.EnemySpawners()) {
            EXPECT_NE(spawner->GetGameObject()->Path().find("/Tunnels/"), std::string::npos) << spawner->ObjectName();
            EXPECT_TRUE(spawner->IsRunning()) << spawner->ObjectName();
        }
        // The target spawners get three frames to place their objects before these are counted.
        camp.run.Step(3);
        ASSERT_EQ(selection.WeaponTargetsSpawners().size(), 2u);
        for (auto* spawner : selection.WeaponTargetsSpawners())
            EXPECT_EQ(spawner->Objects().size(), 1u) << spawner->ObjectName();
        std::set<std::string> finds;
        for (auto* pickup : camp.World().GetObjects<Gameplay::Pickup::PickupFlow>())
            if (pickup->GetGameObject()->Path().find("/Tunnels/") != std::string::npos)
                finds.insert(pickup->ObjectName());
        EXPECT_EQ(finds, (std::set<std::string>{"TunnelsCompass"})) << "the Coins cache is a decoy no quest row names";
        std::set<std::string> doors;
        for (auto* door : camp.World().GetObjects<Gameplay::Expeditions::DoorFlow>()) {
            // The shaft's puzzle gate stands outside the zones.
            if (door->GetGameObject()->Path().find("/Zones/") == std::string::npos)
                continue;
            doors.insert(door->GetGameObject()->Path());
            EXPECT_FALSE(door->IsComplete());
        }
        EXPECT_EQ(doors, (std::set<std::string>{"Mines/World/Zones/Tunnels/Doors/Door_1", "Mines/World/Zones/Tunnels/Doors/Door_2"}));
        // Nothing here fixes which chest receives list 0, so the chest is found by its list index
        // and not by its path.
        ExpeditionChestFlow* metalChest = nullptr;
        for (auto* chest : camp.World().GetObjects<ExpeditionChestFlow>()) {
            EXPECT_TRUE(chest->IsActive());
            EXPECT_TRUE(chest->View()->HasIndicator()) << chest->ObjectName();
            EXPECT_EQ(chest->Rewards().size(), 2u);
            if (chest->ConfigIndexPersistence()->Value() == 0)
                metalChest = chest;
        }
        ASSERT_NE(metalChest, nullptr);
        // Kept as text because the chest pointer does not outlive the first session, while the
        // path still identifies the chest after the restart.
        opened = metalChest->GetGameObject()->Path();

        // The player stands at the chest: a 2 s fill, a 1 s opening, then Metal 12 (its Coins row
        // misses a roll of 99).
        Gameplay::Expeditions::ExpeditionChestInteractable::SetRollSource([] { return 99; });
        auto* player = camp.World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        ASSERT_NE(player, nullptr);
        auto* agent = player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>();
        ASSERT_NE(agent, nullptr);
        auto* interactable = metalChest->GetGameObject()->GetComponent<Gameplay::Expeditions::ExpeditionChestInteractable>();
        ASSERT_NE(interactable, nullptr);
        auto* consumables = camp.run.LevelContainer()->Resolve<Consumables::ConsumablesService>().get();
        auto* metal = camp.run.LevelContainer()->Resolve<Consumables::ConsumablesData>()->GetData("Metal");
        int before = 0;
        consumables->TryGetAmount(*metal->Id(), before);
        Engine::CancellationTokenSource stand;
        // The interaction is started without waiting for it, and the frames run by the next line
        // move it along. The token is never cancelled, which stands for a player who stays put.
        interactable->InteractAsync(*agent, stand.Token()).Forget();
        EXPECT_TRUE(camp.run.RunUntil([&] { return !metalChest->IsActive(); }));
        // Reset only after the chest has gone inactive, so the payout has already used the fixed
        // roll. The source is static and would otherwise carry over into other tests.
        Gameplay::Expeditions::ExpeditionChestInteractable::SetRollSource(nullptr);
        int after = 0;
        consumables->TryGetAmount(*metal->Id(), after);
        EXPECT_EQ(after - before, 12);
        // A payment is booked twice: in the player's own amount and in the expedition's tally of
        // what was collected. Both have to show the same 12 Metal.
        EXPECT_EQ(current->ExpeditionCollectedConsumablesPersistence()->Amount["Metal"], 12);
        // Has to come before the block closes, because the restarted session knows only what was
        // written to the folder.
        camp.PutAway();
    }
    MinesRun restarted(data.Path());
    ASSERT_TRUE(restarted.RunUntilMines());
    // Compares paths and list indices together, so a fresh draw of chests fails, and so does the
    // same pair with its lists swapped.
    EXPECT_EQ(restarted.Chests(), chosen);
    for (auto* chest : restarted.World().GetObjects<ExpeditionChestFlow>()) {
        // The opened chest is still among the world objects, as the map above has both. One
        // comparison serves the two cases: the view and indicator are off for the opened path and
        // on for the other.
        EXPECT_EQ(chest->View()->GetGameObject()->ActiveSelf(), chest->GetGameObject()->Path() != opened) << chest->ObjectName();
        EXPECT_EQ(chest->View()->HasIndicator(), chest->GetGameObject()->Path() != opened) << chest->ObjectName();
    }
    EXPECT_TRUE(restarted.Zones()->Zones()[0]->ActiveSelf());
    EXPECT_EQ(restarted.SurvivorsOn(), (std::set<std::string>{"Mines/World/Zones/Tunnels/Survivors/Foreman"}));
}

// Takes one chest through a broken-off visit and then a full one. After that it calls GiveRewards
// directly on the opened chest to check the payout rules without waiting for another fill.
TEST(LevelExpeditionWorld, AChestFillsOnlyWhileThePlayerStaysOpensASecondLaterGlimmeringCapsItsFlyingIconsAndSaysWhenEmpty) {
    TempDir data;
    MinesRun camp(data.Path());
    ASSERT_TRUE(camp.EnterMines());
    Gameplay::Expeditions::ExpeditionChestInteractable::SetRollSource([] { return 99; });
    // Either of the chosen chests will do, which is why the consumable to compare is read from the
    // chest's own list and not written out here.
    auto chests = camp.World().GetObjects<ExpeditionChestFlow>();
    ASSERT_FALSE(chests.empty());
    auto* chest = chests.front();
    auto* interactable = chest->GetGameObject()->GetComponent<Gameplay::Expeditions::ExpeditionChestInteractable>();
    auto* agent = camp.Agent();
    ASSERT_NE(interactable, nullptr);
    ASSERT_NE(agent, nullptr);
    auto* glimmer = chest->View()->GetGameObject()->GetComponentInChildren<Engine::ParticleSystem>();
    ASSERT_NE(glimmer, nullptr);
    EXPECT_TRUE(glimmer->IsPlaying());
    ASSERT_FALSE(chest->Rewards().empty());
    // The first row of either list always pays.
    const std::string paid = chest->Rewards().front().Name;
    const int before = camp.Amount(paid);

    // Walking off at 1 s of the 2 s fill closes the popup and pays nothing.
    {
        Engine::CancellationTokenSource stand;
        interactable->InteractAsync(*agent, stand.Token()).Forget();
        camp.StepSeconds(1.0f);
        ASSERT_NE(chest->View()->ProgressScreen(), nullptr);
        // Leaving takes both steps: the token ends the running interaction, and ExitInteract tells
        // the chest that this agent has gone.
        stand.Cancel();
        interactable->ExitInteract(*agent);
        // With the first second this makes 4 s, longer than the 3 s a whole visit takes. A fill
        // that went on without the player would have paid by now.
        camp.StepSeconds(3.0f);
        EXPECT_TRUE(chest->IsActive());
        EXPECT_FALSE(interactable->IsCollecting());
        EXPECT_EQ(camp.Amount(paid), before);
    }
    // The next visit fills from empty (2 s), then, without animations, opens 1 s later.
    Engine::CancellationTokenSource stand;
    interactable->InteractAsync(*agent, stand.Token()).Forget();
    // At 2.5 s the 2 s fill is over but the 1 s opening is not. If the second filled on the
    // earlier visit had been kept, the chest would have opened after 2 s and the next check would
    // fail.
    camp.StepSeconds(2.5f);
    EXPECT_TRUE(chest->IsActive()) << "paid before its fill and its second";
    // About 0.5 s of the opening is left at this point. The bound of 0.75 s allows for frame
    // rounding, while the limit of 1.5 s only keeps a chest that never opens from running on.
    const float opened = camp.StepSeconds(1.5f, [&] { return !chest->IsActive(); });
    EXPECT_FALSE(chest->IsActive());
    EXPECT_LE(opened, 0.75f);
    EXPECT_TRUE(glimmer->IsPlaying());
    EXPECT_GT(camp.Amount(paid), before);

    // Every unit is paid; the icons stop at the cap, or at the amount without one.
    struct Row {
        int maxFlyups;
        size_t icons;
    };
    // For 30 Metal, a cap of 10 gives 10 icons, -1 means no cap and gives 30, and 0 gives none
    // although all 30 are still paid. Both counts are read again on each pass because earlier
    // icons may still be flying.
    for (const Row row : {Row{10, 10}, Row{-1, 30}, Row{0, 0}}) {
        const int metal = camp.Amount("Metal");
        const size_t flying = camp.FlyingIcons();
        // The last value of the reward is its chance. With the roll still fixed at 99, -1 pays
        // regardless, while the 50 and 0 used further down both miss.
        interactable->GiveRewards({Consumables::RewardAmountConfig{"Metal", 30, -1}}, row.maxFlyups);
        EXPECT_EQ(camp.Amount("Metal") - metal, 30);
        EXPECT_EQ(camp.FlyingIcons() - flying, row.icons) << "MaxFlyups " << row.maxFlyups;
    }
    // Every row missing its roll pays nothing and says so.
    const int metal = camp.Amount("Metal");
    const size_t empty = camp.TextToasts("Empty");
    const size_t flying = camp.FlyingIcons();
    // Two rows miss but only one toast is expected, so the message belongs to the whole payout and
    // not to each row.
    interactable->GiveRewards({Consumables::RewardAmountConfig{"Metal", 5, 50}, Consumables::RewardAmountConfig{"Stone", 5, 0}}, 10);
    EXPECT_EQ(camp.Amount("Metal"), metal);
    EXPECT_EQ(camp.TextToasts("Empty"), empty + 1);
    EXPECT_EQ(camp.FlyingIcons(), flying);
    Gameplay::Expeditions::ExpeditionChestInteractable::SetRollSource(nullptr);
    camp.PutAway();
}

TEST(LevelExpeditionWorld, TheCitysFirstRunShowsTheStreetsWithThreeSpawnersTwoChestsTwoBreakablesTheCardNotTheDecoyAndThreePlazaChestsThatPayNothing) {
    TempDir data;
    // The boot is not tied to the Mines, so the same struct serves the City. RunUntilMines waits
    // for the Mines scene by name, so the harness's own Complete and EnterExpedition drive this
    // test.
    MinesRun city(data.Path());
    StartupHarness& run = city.run;
    // The City is entered from Level_2, so that level has to finish loading before EnterExpedition
    // is called.
    auto load = run.Levels().LoadLevelAllAsync("Level_2");
    ASSERT_TRUE(run.Complete(load));
    ASSERT_TRUE(run.EnterExpedition(0));
    ASSERT_EQ(run.SceneName(), "City");
    // Resolved only after the City is up, so the container is the City's and not that of the level
    // it was entered from.
    auto& world = *run.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* zones = world.FindRegisteredFirstOrDefault<ExpeditionZoneSelectionFlow>();
    ASSERT_NE(zones, nullptr);
    EXPECT_TRUE(zones->Zones()[0]->ActiveSelf()) << "Streets";
    EXPECT_FALSE(zones->Zones()[1]->ActiveSelf()) << "TownHall";
    auto* current = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>()->CurrentExpedition();
    ASSERT_NE(current, nullptr);
    const auto& selection = current->ContentSelection();
    ASSERT_EQ(selection.EnemySpawners().size(), 3u);
    for (auto* spawner : selection.EnemySpawners()) {
        EXPECT_NE(spawner->GetGameObject()->Path().find("/Streets/"), std::string::npos) << spawner->ObjectName();
        EXPECT_TRUE(spawner->IsRunning()) << spawner->ObjectName();
    }
    run.Step(3);
    ASSERT_EQ(selection.WeaponTargetsSpawners().size(), 2u);
    for (auto* spawner : selection.WeaponTargetsSpawners())
        EXPECT_EQ(spawner->Objects().size(), 1u) << spawner->ObjectName();
    std::vector<ExpeditionChestFlow*> streets;
    std::vector<ExpeditionChestFlow*> plaza;
    // Anything outside the Streets falls into the plaza group. A TownHall chest left on by mistake
    // would land there and break both the count of three and the path check.
    for (auto* chest : world.GetObjects<ExpeditionChestFlow>()) {
        EXPECT_TRUE(chest->View()->HasIndicator()) << chest->ObjectName();
        const std::string path = chest->GetGameObject()->Path();
        (path.find("/Streets/") != std::string::npos ? streets : plaza).push_back(chest);
    }
    ASSERT_EQ(streets.size(), 2u);
    // The selection knows only the two zone chests, although the world holds five that are
    // switched on.
    EXPECT_EQ(selection.Chests().size(), 2u);
    for (auto* chest : streets)
        EXPECT_EQ(chest->Rewards().size(), 2u) << chest->ObjectName();
    // The plaza's chests stand outside the zones: on at every index, handed no reward list.
    ASSERT_EQ(plaza.size(), 3u);
    for (auto* chest : plaza) {
        EXPECT_NE(chest->GetGameObject()->Path().find("City/World/PlazaChests/"), std::string::npos) << chest->ObjectName();
        EXPECT_TRUE(chest->Rewards().empty()) << chest->ObjectName();
        // An index of -1 marks a chest that was given no list, in contrast to the 0 and 1 dealt to
        // zone chests.
        EXPECT_EQ(chest->GetConfigIndex(), -1) << chest->ObjectName();
    }
    // Opening one pays nothing and says so; it counts as opened for the chain.
    auto* interactable = plaza[0]->GetGameObject()->GetComponent<Gameplay::Expeditions::ExpeditionChestInteractable>();
    auto* agent = city.Agent();
    ASSERT_NE(interactable, nullptr);
    ASSERT_NE(agent, nullptr);
    const int wood = city.Amount("Wood");
    const int coins = city.Amount("Coins");
    const size_t empty = city.TextToasts("Empty");
    Engine::CancellationTokenSource stand;
    // No roll is fixed here, since an empty reward list has nothing to roll for. The visit still
    // runs its full course and sets the collected flag.
    interactable->InteractAsync(*agent, stand.Token()).Forget();
    EXPECT_TRUE(run.RunUntil([&] { return !plaza[0]->IsActive(); }));
    EXPECT_TRUE(plaza[0]->CollectedPersistence()->Value());
    EXPECT_EQ(city.TextToasts("Empty"), empty + 1);
    EXPECT_EQ(city.Amount("Wood"), wood);
    EXPECT_EQ(city.Amount("Coins"), coins);
    std::set<std::string> finds;
    for (auto* pickup : world.GetObjects<Gameplay::Pickup::PickupFlow>())
        if (pickup->GetGameObject()->Path().find("/Streets/") != std::string::npos)
            finds.insert(pickup->ObjectName());
    EXPECT_EQ(finds, (std::set<std::string>{"StreetsCard"})) << "the Wood cache is a decoy no quest row names";
    // No later session reads this folder, so nothing below depends on the saves being finished.
    run.Application().RaisePause(true);
    run.Step(2);
}

} // namespace
} // namespace Tarnvale::Testing
