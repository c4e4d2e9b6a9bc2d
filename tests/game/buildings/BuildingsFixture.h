#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/world/ConfigIdProvider.h"
#include "game/services/notifications/IPushNotificationService.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/LevelSaves.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/RecordConfigs.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

/// Config records held in memory, as the game's config file would give them.
using FakeConfigs = Tarnvale::Testing::RecordConfigs;

/// Counts the blocks held; each handle releases once.
class CountingInputBlocker : public Ui::IPlayerInputBlocker {
public:
    int held = 0;
    int taken = 0;
    std::shared_ptr<Engine::IDisposable> BlockInput() override {
        ++held;
        ++taken;
        return Engine::Disposable::Create([this] { --held; });
    }
};

/// Every reminder asked for, as "unlock <guid> <delay>".
class RecordingNotifications : public Services::Notifications::IPushNotificationService {
public:
    std::vector<std::pair<std::string, float>> unlocks;
    void Init(Engine::CancellationToken) override {}
    void RegisterUnlockNotification(const Persistence::PersistenceId& unlockId, float delay) override {
        unlocks.emplace_back(unlockId.ToString(), delay);
    }
    void RegisterCraftNotification(const Persistence::PersistenceId&, float) override {}
    void RegisterUpgradeNotification(float) override {}
};

/// A level of unlockable objects built by code over real level and shared storages in a temporary
/// folder, a ledger with Wood, Stone (regular), Coins (soft) and Crystals (hard), all at 0, a
/// stopped UTC clock, in-memory configs, a counting input blocker and recorded reminders, on a
/// frame loop of its own stepping 0.1 s.
class BuildingsFixture : public ::testing::Test, protected Tarnvale::Testing::LevelSaves {
protected:
    BuildingsFixture();
    ~BuildingsFixture() override;

    /// Saves the level storage, waits for the write and reads it anew with fresh services (an app
    /// restart); objects made before must be cleared first and initialised again.
    void Restart();
    /// The level storage's world-object file as written now, or "<missing>".
    std::string WorldObjectFile() const;
    /// Lets pending writes finish.
    void Settle();
    void Give(const std::string& name, int amount);
    int Amount(const std::string& name);

    /// An unlockable object named `name` reading config `configId`, with a new id.
    UnlockBuildingFlow* MakeBuilding(const std::string& name, const std::string& configId);
    /// An object named `name` with a new id and config `configId`, carrying a flow of type Flow.
    template <typename Flow>
    Flow* MakeFlowObject(const std::string& name, const std::string& configId) {
        auto* object = root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId(configId);
        auto* flow = object->AddComponent<Flow>();
        flow->SetIdProvider(provider);
        flow->SetConfigIdProvider(config);
        return flow;
    }

    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* root = scene->CreateGameObject("World");
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<Core::TimeService> time;
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<CountingInputBlocker> input = std::make_shared<CountingInputBlocker>();
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::unique_ptr<Engine::DiContainer> container;

private:
    void Open();
};

} // namespace Tarnvale::Gameplay::Buildings::Testing
