#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/di/DiContainer.h"
#include "game/core/services/Cipher.h"
#include "game/core/utils/random/SystemRandom.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/expeditions/ExpeditionsFixture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {

/// An expedition level played in the scene "Mines": one entry (kMines) on expedition 0, a registry
/// and a container over the fixture's storages. Content is built under "Content" by name, each
/// object's id derived from its name, so a rebuilt scene (a restart) names the same saved objects.
class ExpeditionWorldFixture : public ExpeditionsFixture {
protected:
    ExpeditionWorldFixture() {
        levels->running = "Mines";
        container.Bind<Persistence::LevelPersistenceService>().FromInstance(level);
        container.Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
        container.Bind<Consumables::ConsumablesData>().FromInstance(catalogue);
        container.Bind<Consumables::ConsumablesService>().FromInstance(consumables);
        container.Bind<ExpeditionsService>().FromMethod([this](Engine::DiContainer&) { return service; });
        configs->records["Spawner"] = nlohmann::json::object();
        configs->records["Rock"] = {{"Health", 100}};
        args = root->AddComponent<World::WorldObjectsArgs>();
        args->SetRoot(root->GetTransform());
        Rebuild();
    }
    ~ExpeditionWorldFixture() override {
        if (world)
            world->Dispose();
    }

    /// The entry's config: one expedition in Mines with these fields added.
    void Configure(nlohmann::json expedition, nlohmann::json entry = nlohmann::json::object()) {
        expedition["SceneName"] = "Mines";
        entry["Expeditions"] = nlohmann::json::array({expedition});
        configs->records["Mines_Entry"] = entry;
    }

    /// A fresh content root and registry (the scene as a new load builds it).
    void Rebuild() {
        if (world)
            world->Dispose();
        if (content) {
            // Gone at the end of the frame; out of the root now, so no search or registry finds its
            // objects (a flow is registered in one registry at a time).
            content->SetActive(false);
            content->SetName("Unloaded");
            content->GetTransform()->SetParent(nullptr);
            Engine::GameObject::Destroy(content);
        }
        content = root->CreateChild("Content");
        world = std::make_shared<World::WorldObjectsService>(args, container);
    }

    /// Enters expedition 0 of the entry (its index saved as an entering run leaves it) and runs
    /// the service's Init, then the registry's.
    void Load(bool initWorld = true) {
        if (!Saved(kMines) || !Saved(kMines)->Has<Persistence::ExpeditionPersistentComponent>())
            SaveIndex(kMines, 0);
        service.reset();
        if (!randomFactory)
            randomFactory = [this] { return std::make_shared<Utils::Random::SystemRandom>(seed); };
        Start({{"Mines", "Mines_Entry", kMines}});
        if (initWorld)
            world->Init();
    }

    static std::shared_ptr<World::WorldObjectId> IdOf(const std::string& name) {
        // A stable GUID per name: the first 12 hex digits of its hash.
        const auto hash = std::hash<std::string>{}(name);
        char text[33];
        std::snprintf(text, sizeof text, "7e570000000000000000%012llx", static_cast<unsigned long long>(hash & 0xffffffffffffULL));
        return World::WorldObjectId::CreateWorldObjectWithGuid(*Core::Guid::TryParse(text));
    }

    template <typename Flow>
    Flow* Make(const std::string& name, Engine::GameObject* parent = nullptr, int order = 1) {
        auto* object = (parent ? parent : content)->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(IdOf(name));
        auto* flow = object->AddComponent<Flow>();
        flow->SetIdProvider(provider);
        flow->SetOrder(order);
        return flow;
    }
    Combat::EnemySpawnerFlow* Enemy(const std::string& name, Engine::GameObject* parent = nullptr) {
        auto* flow = Make<Combat::EnemySpawnerFlow>(name, parent);
        auto* config = flow->GetGameObject()->AddComponent<World::ConfigIdProvider>();
        config->SetId("Spawner");
        flow->SetConfigIdProvider(config);
        return flow;
    }
    Pickup::PickupFlow* PickupOf(const std::string& name, const std::string& consumable) {
        auto* flow = Make<Pickup::PickupFlow>(name);
        auto* config = flow->GetGameObject()->AddComponent<World::ConfigIdProvider>();
        config->SetId("Pickup_" + name);
        configs->records["Pickup_" + name] = {{"Rewards", {{{"Name", consumable}, {"Amount", 1}}}}};
        flow->SetConfigIdProvider(config);
        return flow;
    }
    /// A chest with a view on its own object, as the level templates author it.
    ExpeditionChestFlow* Chest(const std::string& name, Engine::GameObject* parent = nullptr) {
        auto* flow = Make<ExpeditionChestFlow>(name, parent);
        auto* viewObject = flow->GetGameObject()->CreateChild("View");
        auto* view = viewObject->AddComponent<ExpeditionChestView>();
        flow->SetView(view);
        return flow;
    }

    /// Names of the active objects of type T under the content root.
    template <typename T>
    std::set<std::string> ActiveNames() const {
        std::set<std::string> names;
        for (auto* flow : content->GetComponentsInChildren<T>())
            names.insert(flow->GetGameObject()->Name());
        return names;
    }

    std::uint32_t seed = 7;
    Engine::DiContainer container;
    World::WorldObjectsArgs* args = nullptr;
    Engine::GameObject* content = nullptr;
};

} // namespace Tarnvale::Gameplay::Expeditions::Testing
