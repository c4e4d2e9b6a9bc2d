// The weapon screens' question to the level: which kinds of attack target a weapon level breaks.
// A level of N breakable objects (inactive, so the registry lists them without initialising them),
// spread over 40 kinds that need weapon levels 0 to 4, all in the world-object catalogue; each
// measured call asks for the kinds up to level 3, as the weapon info panel does.
// Counters: objects (N), items (the kinds listed), allocs_per_call (operator new calls per call:
// the kinds' config records are read on every call) and us_per_call.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsData.h"
#include "game/world/WorldObjectsService.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/game/RecordConfigs.h"

using namespace Tarnvale;

namespace {

constexpr int kKinds = 40;

using BenchConfigs = Tarnvale::Testing::RecordConfigs;

struct InventoryLevel {
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* root = scene->CreateGameObject("World");
    Engine::DiContainer container;
    std::shared_ptr<BenchConfigs> configs = std::make_shared<BenchConfigs>();
    std::shared_ptr<World::WorldObjectsData> data = std::make_shared<World::WorldObjectsData>();
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<Gameplay::Combat::PlayerInventoryService> service;

    explicit InventoryLevel(int objects) {
        std::vector<std::shared_ptr<World::WorldObjectId>> kinds;
        std::vector<World::WorldObjectData> entries;
        for (int k = 0; k < kKinds; ++k) {
            const std::string name = "Kind_" + std::to_string(k);
            kinds.push_back(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            entries.emplace_back(name, kinds.back(), "Icon_" + name);
            configs->records[name] = {{"WeaponLevel", k % 5}, {"Rewards", nlohmann::json::array()}};
        }
        data->SetData(entries);
        for (int i = 0; i < objects; ++i) {
            const int kind = i % kKinds;
            Engine::GameObject* object = root->CreateChild("Breakable_" + std::to_string(i));
            object->SetActive(false);
            auto* id = object->AddComponent<World::WorldObjectIdProvider>();
            id->SetId(kinds[static_cast<size_t>(kind)]);
            auto* config = object->AddComponent<World::ConfigIdProvider>();
            config->SetId("Kind_" + std::to_string(kind));
            object->AddComponent<World::WorldObjectFlow>()->SetIdProvider(id);
            object->CreateChild("Target")->AddComponent<Gameplay::Combat::WeaponAttackTarget>()->SetConfigIdProvider(config);
        }
        auto* args = root->AddComponent<World::WorldObjectsArgs>();
        args->SetRoot(root->GetTransform());
        world = std::make_shared<World::WorldObjectsService>(args, container);
        world->Init();
        service = std::make_shared<Gameplay::Combat::PlayerInventoryService>(world, configs, data);
        service->Init();
    }
    ~InventoryLevel() { world->Dispose(); }
};

void BM_InventoryItemsByWeaponLevel(benchmark::State& state) {
    InventoryLevel level(static_cast<int>(state.range(0)));
    size_t items = 0;
    long calls = 0;
    Testing::AllocationCounter counter;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        items = level.service->GetItemsByWeaponLevel(3, true).size();
        ++calls;
    }
    const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["items"] = static_cast<double>(items);
    state.counters["allocs_per_call"] = static_cast<double>(counter.Count()) / static_cast<double>(calls);
    state.counters["us_per_call"] = elapsed / static_cast<double>(calls);
}
BENCHMARK(BM_InventoryItemsByWeaponLevel)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
