#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

/// Every craft reminder asked for, as (building guid, delay).
class RecordingCraftNotifications : public Services::Notifications::IPushNotificationService {
public:
    std::vector<std::pair<std::string, float>> crafts;
    void Init(Engine::CancellationToken) override {}
    void RegisterUnlockNotification(const Persistence::PersistenceId&, float) override {}
    void RegisterCraftNotification(const Persistence::PersistenceId& craftBuildingId, float delay) override {
        crafts.emplace_back(craftBuildingId.ToString(), delay);
    }
    void RegisterUpgradeNotification(float) override {}
};

/// The buildings' level with craft records: "Saw" (Wood 4 + Stone 6 -> Coins 2, 30 s a unit),
/// "Pump" (nothing -> Stone 1, 60 s a unit); craft reminders recorded in a container of their
/// own over the level's.
class CraftFixture : public BuildingsFixture {
protected:
    CraftFixture();
    ~CraftFixture() override;

    /// A craft building named `name` reading `configId`, with a new id; `gas` adds the gas view.
    CraftBuildingFlow* MakeCraftBuilding(const std::string& name, const std::string& configId, bool gas = false);
    /// Initialises and runs `flow` in the craft container.
    void Run(CraftBuildingFlow& flow);
    /// Clears `flow`, saves and reopens the storages, and runs it again (an app restart).
    void RestartWith(CraftBuildingFlow& flow);

    std::shared_ptr<RecordingCraftNotifications> craftNotifications = std::make_shared<RecordingCraftNotifications>();
    std::unique_ptr<Engine::DiContainer> craftContainer;
    std::vector<CraftBuildingFlow*> flows;
    std::vector<Engine::Task<>> runs;

private:
    void OpenCraftContainer();
};

} // namespace Tarnvale::Gameplay::Buildings::Testing
