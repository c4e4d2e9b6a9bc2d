#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionChestFlow;
using Gameplay::Expeditions::ExpeditionZoneSelectionFlow;

constexpr const char* kMinesEntryGuid = "da46207de5af43a39140d70b7ca254d3";

/// The shipped game booted headless on a fixed clock over a data folder.
struct MinesRun {
    StartupHarness run;
    explicit MinesRun(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
    }
    bool RunUntilMines() {
        return run.RunUntil([&] { return run.SceneName() == "Mines" && !run.Levels().IsLoading() && run.LevelContainer(); });
    }
    World::WorldObjectsService& World() { return *run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    ExpeditionZoneSelectionFlow* Zones() { return World().FindRegisteredFirstOrDefault<ExpeditionZoneSelectionFlow>(); }
    /// The chests switched on, by name, with their reward lists.
    std::map<std::string, int> Chests() {
        std::map<std::string, int> chests;
        for (auto* chest : World().GetObjects<ExpeditionChestFlow>())
            chests[chest->GetGameObject()->Path()] = chest->ConfigIndexPersistence()->Value();
        return chests;
    }
    void PutAway() {
        run.Application().RaisePause(true);
        run.Step(2);
        run.RunUntil([] { return false; }, 30);
    }
};

TEST(LevelExpeditionWorld, TheMinesFirstRunShowsTheTunnelsWithTwoChestsOneOpensAndPaysAndARestartKeepsThem) {
    TempDir data;
    std::map<std::string, int> chosen;
    std::string opened;
    {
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
        EXPECT_EQ(lists, (std::set<int>{0, 1}));
        ExpeditionChestFlow* metalChest = nullptr;
        for (auto* chest : camp.World().GetObjects<ExpeditionChestFlow>()) {
            EXPECT_TRUE(chest->IsActive());
            EXPECT_EQ(chest->Rewards().size(), 2u);
            if (chest->ConfigIndexPersistence()->Value() == 0)
                metalChest = chest;
        }
        ASSERT_NE(metalChest, nullptr);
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
        interactable->InteractAsync(*agent, stand.Token()).Forget();
        EXPECT_TRUE(camp.run.RunUntil([&] { return !metalChest->IsActive(); }));
        Gameplay::Expeditions::ExpeditionChestInteractable::SetRollSource(nullptr);
        int after = 0;
        consumables->TryGetAmount(*metal->Id(), after);
        EXPECT_EQ(after - before, 12);
        auto* current = camp.run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>()->CurrentExpedition();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->ExpeditionCollectedConsumablesPersistence()->Amount["Metal"], 12);
        camp.PutAway();
    }
    MinesRun restarted(data.Path());
    ASSERT_TRUE(restarted.RunUntilMines());
    EXPECT_EQ(restarted.Chests(), chosen);
    for (auto* chest : restarted.World().GetObjects<ExpeditionChestFlow>())
        EXPECT_EQ(chest->View()->GetGameObject()->ActiveSelf(), chest->GetGameObject()->Path() != opened) << chest->ObjectName();
    EXPECT_TRUE(restarted.Zones()->Zones()[0]->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Testing
