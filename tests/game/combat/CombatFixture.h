#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/LevelSaves.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/RecordConfigs.h"

namespace Tarnvale::Gameplay::Combat::Testing {

/// Config records held in memory, as the game's config file would give them.
using FakeConfigs = Tarnvale::Testing::RecordConfigs;

/// Every analytics event, with its parameters in the order they were added.
class RecordingAnalytics : public Services::Analytics::IAnalyticsService {
public:
    struct Event {
        std::string key;
        std::vector<std::pair<std::string, Services::Analytics::AnalyticsValue>> parameters;
    };
    std::vector<Event> events;

    void ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage* message) override {
        Event event{key, {}};
        if (message)
            for (const auto& [name, value] : *message)
                event.parameters.emplace_back(name, value);
        events.push_back(std::move(event));
    }
    void SendEventsBuffer() override {}
};

/// A level of world objects built by code over real level and shared storages in a temporary
/// folder, a ledger with Wood, Stone, Metal and Coins (all starting at 0), in-memory configs,
/// recorded analytics and haptics, on a frame loop of its own. The container binds what the
/// combat objects resolve.
class CombatFixture : public ::testing::Test, protected Tarnvale::Testing::LevelSaves {
protected:
    CombatFixture();
    ~CombatFixture() override;

    /// Saves the level storage, waits for the write and reads it anew with fresh services (an
    /// app restart); world objects made before must be initialised again. `whileClosed` runs
    /// between the write and the read (to edit the files).
    void Restart(const std::function<void()>& whileClosed = {});
    /// Overwrites the level storage's file of `type` (inside a Restart).
    void WriteSaveFile(Persistence::PersistenceType type, const std::string& text) const;
    void Give(const std::string& name, int amount);
    int Amount(const std::string& name);

    /// A world object named `name` of flow class `Flow`, with a new id and a config id provider.
    template <typename Flow = World::WorldObjectFlow, typename... Args>
    Flow* MakeFlow(const std::string& name, const std::string& configId, Args&&... args) {
        auto* object = root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        object->AddComponent<World::ConfigIdProvider>()->SetId(configId);
        auto* flow = object->AddComponent<Flow>(std::forward<Args>(args)...);
        flow->SetIdProvider(provider);
        return flow;
    }
    World::ConfigIdProvider* ConfigOf(World::WorldObjectFlow& flow) {
        return flow.GetGameObject()->GetComponent<World::ConfigIdProvider>();
    }

    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* root = scene->CreateGameObject("World");
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Engine::RecordingHaptics> haptics = std::make_shared<Engine::RecordingHaptics>();
    std::shared_ptr<Core::VibrationService> vibration;
    std::unique_ptr<Engine::DiContainer> container;

private:
    void Open();
};

} // namespace Tarnvale::Gameplay::Combat::Testing
