#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

/// Every upgrade reminder asked for, by its delay.
class RecordingUpgradeReminders : public Services::Notifications::IPushNotificationService {
public:
    std::vector<float> upgrades;
    void Init(Engine::CancellationToken) override {}
    void RegisterUnlockNotification(const Persistence::PersistenceId&, float) override {}
    void RegisterCraftNotification(const Persistence::PersistenceId&, float) override {}
    void RegisterUpgradeNotification(float delay) override { upgrades.push_back(delay); }
};

/// The analytics event keys with their "level" parameter (-1 without one).
class RecordingUpgradeAnalytics : public Services::Analytics::IAnalyticsService {
public:
    std::vector<std::pair<std::string, int>> events;
    void ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage* message) override;
    void SendEventsBuffer() override {}
};

/// A weapon bench for a weapon "Hammer" (levels: start; Wood 20 + Coins 10 for 30 s; Wood 40 +
/// Stone 20 for 90 s, each with offers for Wood, Stone and Coins) whose UpgradeFlow comes first,
/// both in a registry over the buildings fixture's storages, with recorded reminders and
/// analytics.
class UpgradeBuildingFixture : public BuildingsFixture {
protected:
    UpgradeBuildingFixture();
    ~UpgradeBuildingFixture() override;

    /// Adds (and so initialises) the weapon's flow and the bench, then runs the bench.
    void Start();
    /// Clears both, restarts the storages and starts again (an app restart).
    void RestartAll();
    /// The weapon's stored level.
    int StoredLevel() const { return weapon->UpgradeLevelPersistence().Value(); }

    World::WorldObjectsArgs* args = nullptr;
    std::shared_ptr<World::WorldObjectId> weaponId;
    Combat::UpgradeFlow* weapon = nullptr;
    UpgradeBuildingFlow* bench = nullptr;
    std::shared_ptr<Combat::WeaponsData> weapons;
    std::shared_ptr<RecordingUpgradeReminders> reminders = std::make_shared<RecordingUpgradeReminders>();
    std::shared_ptr<RecordingUpgradeAnalytics> analytics = std::make_shared<RecordingUpgradeAnalytics>();
    std::shared_ptr<Engine::RecordingHaptics> haptics = std::make_shared<Engine::RecordingHaptics>();
    std::shared_ptr<Core::VibrationService> vibration;
    std::unique_ptr<Engine::DiContainer> scope;
    std::shared_ptr<World::WorldObjectsService> world;
    std::vector<Engine::Task<>> runs;

private:
    void OpenScope();
    void Stop();
};

} // namespace Tarnvale::Gameplay::Buildings::Testing
