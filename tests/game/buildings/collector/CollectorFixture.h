#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/collector/CollectorBuildingInteractable.h"
#include "game/core/ids/Guid.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

/// The player's side of a work tick.
class CollectorTestAgent : public Engine::Component,
                           public Interaction::IInteractAgent,
                           public Interaction::IPlayerInteractAgent {
public:
    bool IsMoving() const override { return false; }
    Engine::Transform* ConsumablesOutAnchor() const override { return nullptr; }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

/// The Quarry's numbers (20 s of work in 4 stages of Stone 2, a 120 s reload) on a collector
/// built by code, without its view; the loop steps 0.1 s, so each tick works 0.1 s.
class CollectorFixture : public BuildingsFixture {
protected:
    CollectorFixture() {
        configs->records["Quarry"] = nlohmann::json::parse(
            R"({"Label": "Quarry", "WorkDuration": 20, "Stages": 4, "Reward": [{"Name": "Stone", "Amount": 2}],
                "ReloadDuration": 120})");
        agent = root->CreateChild("Player")->AddComponent<CollectorTestAgent>();
        flow = MakeFlowObject<CollectorBuildingFlow>("Quarry", "Quarry");
        object = flow->GetGameObject();
        zone = object->CreateChild("Zone")->AddComponent<CollectorBuildingInteractable>();
    }
    ~CollectorFixture() override { flow->Clear(); }

    void Start() {
        flow->Init(*container);
        run = flow->RunAsync();
        loop.Step(1);
    }
    /// The building as the next level start sees it.
    void RestartLevel() {
        flow->Clear();
        Restart();
        Start();
    }
    /// One frame, then one work tick.
    void Tick() {
        loop.Step(1);
        zone->InteractAsync(*agent, {}).Forget();
    }
    /// Ticks until a stage pays (at most `limit`); the work time at that tick.
    float TickUntilPaid(int limit = 400) {
        const int before = Amount("Stone");
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (Amount("Stone") != before)
                return flow->CurrentWorkTime();
        }
        return 1e9f;
    }
    Persistence::CollectorBuildingPersistentComponent& Saved() { return *flow->CollectorPersistent(); }
    nlohmann::json SavedInFile() {
        Settle();
        const auto file = nlohmann::json::parse(WorldObjectFile(), nullptr, false);
        nlohmann::json found;
        auto walk = [&](auto&& self, const nlohmann::json& j) -> void {
            if (j.is_object()) {
                if (j.contains("CurrentWorkTime") && j.contains("StartTime"))
                    found = j;
                for (const auto& [key, value] : j.items())
                    self(self, value);
            } else if (j.is_array()) {
                for (const auto& value : j)
                    self(self, value);
            }
        };
        walk(walk, file);
        return found;
    }

    CollectorTestAgent* agent = nullptr;
    Engine::GameObject* object = nullptr;
    CollectorBuildingFlow* flow = nullptr;
    CollectorBuildingInteractable* zone = nullptr;
    Engine::Task<> run;
};

} // namespace Tarnvale::Gameplay::Buildings::Testing
