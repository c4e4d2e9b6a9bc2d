#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowsService.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

using namespace Tarnvale;
using namespace Tarnvale::Gameplay;

namespace {

constexpr int kIndicators = 200;
constexpr int kCycles = 1000;

class BenchPlayer final : public Hud::IHudPlayer {
public:
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override { return _died.AsObservable(); }
    Engine::Task<> RespawnPlayerAsync() override { co_return; }
    Engine::Transform* PlayerTransform() const override { return transform; }
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override { return _enemies; }
    Engine::Transform* transform = nullptr;

private:
    Engine::Subject<Engine::Unit> _died;
    Engine::ReactiveProperty<int> _enemies{0};
};

class BenchWorld final : public Hud::IHudWorld {
public:
    bool AnyCraftBuildingWorkingOrDone() const override { return false; }
    std::vector<Hud::IHudTradeBuilding*> TradeBuildings() const override { return {}; }
    Engine::Observable<Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override { return _added.AsObservable(); }
    Hud::IHudPlayer* FindPlayer() const override { return player; }
    Hud::IHudPlayer* player = nullptr;

private:
    Engine::Subject<Hud::IHudTradeBuilding*> _added;
};

/// An expedition with a radius of 25: enemy indicators measure their distance every frame.
class BenchExpeditions final : public Hud::IHudExpeditions {
public:
    bool IsExpedition() const override { return true; }
    bool ShouldShowRevive() const override { return false; }
    float ExpeditionEnemyIndicatorLimit() const override { return 25.0f; }
    Engine::Task<> LeaveExpeditionAsync(bool) override { co_return; }
};

struct BenchScene {
    Testing::LoopStepper loop;
    Engine::SceneManager scenes;
    Engine::SceneLoopSystem sceneLoop{loop.Loop(), scenes};
    Engine::Scene* scene = scenes.CreateScene("Level");
    Engine::DiContainer container;

    BenchScene() {
        Engine::GameObject* cameraObject = scene->CreateGameObject("GameCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Engine::Camera>();
    }
};

// The indicator service's per-frame update of kIndicators indicators around the player, half of
// them expedition enemies, spread on a ring so some are on screen and most are off it.
void BM_OffscreenIndicatorsUpdate(benchmark::State& state) {
    BenchScene level;
    Core::ScriptableId id;
    id.SetGuid(Core::Guid::NewGuid());
    Engine::GameObject* indicatorTemplate = level.scene->CreateGameObject("Indicator");
    Engine::GameObject* rotation = indicatorTemplate->CreateChild("Rotation");
    indicatorTemplate->AddComponent<Indicators::OffscreenIndicator>()->SetParts(nullptr, rotation->GetTransform(), 0.8f);
    indicatorTemplate->SetActive(false);
    Engine::GameObject* poolObject = level.scene->CreateGameObject("Indicators");
    auto* pool = poolObject->AddComponent<Indicators::OffscreenIndicatorsPool>();
    pool->SetBindings({{id, indicatorTemplate}});
    pool->Construct(level.container);
    Engine::Transform* canvas = level.scene->CreateGameObject("Canvas")->GetTransform();
    BenchPlayer player;
    player.transform = level.scene->CreateGameObject("Player")->GetTransform();
    BenchWorld world;
    world.player = &player;
    BenchExpeditions expeditions;
    Indicators::OffscreenIndicatorsService service({canvas, pool}, world, expeditions);
    for (int i = 0; i < kIndicators; ++i) {
        Engine::Transform* target = level.scene->CreateGameObject("Target" + std::to_string(i))->GetTransform();
        const float angle = 6.2831853f * static_cast<float>(i) / kIndicators;
        target->SetPosition({std::cos(angle) * 30.0f, 0.0f, std::sin(angle) * 30.0f});
        if (i % 2 == 0)
            service.AddEnemy(id, target);
        else
            service.Add(id, target);
    }
    service.Run();
    level.loop.Step(3);
    Testing::AllocationCounter counter;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.loop.Step(1);
        spent += std::chrono::steady_clock::now() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["indicators"] = kIndicators;
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / frames;
    state.counters["ns_per_indicator"] = static_cast<double>(spent.count()) / frames / kIndicators;
    service.Dispose();
}
BENCHMARK(BM_OffscreenIndicatorsUpdate)->Unit(benchmark::kMicrosecond);

// Showing a UI arrow at a point and hiding it at once, kCycles times per iteration, after a
// warm-up that fills the pool, the presentation table and the handle stack.
void BM_UiArrowShowHideCycles(benchmark::State& state) {
    BenchScene level;
    Engine::GameObject* arrowTemplate = level.scene->CreateGameObject("UiArrow");
    Engine::GameObject* show = arrowTemplate->CreateChild("Show");
    arrowTemplate->AddComponent<Indicators::UiArrowView>()->SetParts(nullptr, show);
    arrowTemplate->SetActive(false);
    Engine::GameObject* poolObject = level.scene->CreateGameObject("UiArrows");
    poolObject->SetActive(false);
    auto* scenePool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
    scenePool->SetTemplate(arrowTemplate);
    poolObject->SetActive(true);
    Engine::Transform* root = level.scene->CreateGameObject("UiArrowsRoot")->GetTransform();
    Indicators::ArrowsService arrows;
    Indicators::UiArrowsPool pool(*scenePool, root, arrows);
    for (int i = 0; i < 10; ++i)
        pool.HideImmediately(pool.PopAndShowArrow(glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
    const int handlesBefore = Indicators::ArrowHandle::CreatedCount();
    Testing::AllocationCounter counter;
    for (auto _ : state)
        for (int i = 0; i < kCycles; ++i)
            pool.HideImmediately(pool.PopAndShowArrow(glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
    const double cycles = static_cast<double>(state.iterations()) * kCycles;
    state.counters["allocs_per_cycle"] = static_cast<double>(counter.Count()) / cycles;
    state.counters["new_handles"] = Indicators::ArrowHandle::CreatedCount() - handlesBefore;
    pool.Dispose();
}
BENCHMARK(BM_UiArrowShowHideCycles)->Unit(benchmark::kMicrosecond);

constexpr int kEquipments = 6;
constexpr int kPriceRows = 3;

/// kEquipments owned equipments of three levels, each price kPriceRows rows checked by name
/// against a stock that affords none of them: the loop reads every row every frame.
class BenchEquipments final : public Inventory::IInventoryEquipments {
public:
    BenchEquipments() {
        for (int i = 0; i < kEquipments; ++i) {
            Inventory::InventoryEquipmentEntry entry;
            entry.Id = "Equipment" + std::to_string(i);
            entry.ConfigId = entry.Id + "Config";
            _entries.push_back(entry);
            _levels.push_back(std::make_unique<Engine::ReactiveProperty<int>>(0));
            auto config = std::make_shared<Inventory::InventoryEquipmentConfig>();
            config->ConfigId = entry.ConfigId;
            for (int level = 0; level < 3; ++level) {
                Inventory::InventoryUpgradeLevel upgrade;
                for (int row = 0; row < kPriceRows; ++row)
                    upgrade.Price.push_back({_names[static_cast<std::size_t>(row)], 10 + level});
                config->Levels.push_back(upgrade);
            }
            _configs.push_back(config);
        }
    }
    const std::vector<Inventory::InventoryEquipmentEntry>& Equipments() const override { return _entries; }
    std::optional<std::string> InventoryEquipmentId() const override { return _entries.front().Id; }
    const Inventory::InventoryStatSprites& StatSprites() const override { return _sprites; }
    bool HasEquipment(const std::string&) const override { return true; }
    const Engine::IReadOnlyReactiveProperty<int>& GetEquipmentLevel(const std::string& id) const override {
        return *_levels[Index(id)];
    }
    std::shared_ptr<const Inventory::InventoryEquipmentConfig> GetConfig(const std::string& configId) const override {
        for (const auto& config : _configs)
            if (config->ConfigId == configId)
                return config;
        return nullptr;
    }
    bool HasEnoughConsumables(const Inventory::InventoryEquipmentConfig& config, int level) const override {
        const Inventory::InventoryUpgradeLevel* upgrade = GetUpgradeLevelConfig(config, level);
        if (upgrade == nullptr)
            return false;
        bool enough = true;
        for (const Consumables::RewardAmountConfig& row : upgrade->Price)
            for (std::size_t i = 0; i < _names.size(); ++i)
                if (row.Name == _names[i])
                    enough = enough && _stock[i] >= row.Amount;
        return enough;
    }
    bool TryEquipmentLevelUp(const std::string&) override { return false; }
    const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const override { return _combatPower; }
    int AttackPower() const override { return 0; }
    int HealthPower() const override { return 0; }

private:
    std::size_t Index(const std::string& id) const {
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].Id == id)
                return i;
        return 0;
    }
    std::vector<std::string> _names{"Wood", "Stone", "Metal"};
    std::vector<int> _stock{50, 50, 5};
    std::vector<Inventory::InventoryEquipmentEntry> _entries;
    std::vector<std::unique_ptr<Engine::ReactiveProperty<int>>> _levels;
    std::vector<std::shared_ptr<Inventory::InventoryEquipmentConfig>> _configs;
    Inventory::InventoryStatSprites _sprites;
    Engine::ReactiveProperty<int> _combatPower{0};
};

// The inventory's notification pass, one per frame for the whole level: every owned equipment's
// next price checked against the stock and the answer published to the HUD's dot.
void BM_InventoryNotificationPass(benchmark::State& state) {
    BenchScene level;
    auto* pools = level.scene->CreateGameObject("Pools")->AddComponent<World::GameplayPoolsService>();
    Ui::ScreenFactory factory(*pools, nullptr);
    BenchEquipments equipments;
    Inventory::PlayerInventoryServices services;
    services.Equipments = &equipments;
    Inventory::PlayerInventoryPresenter presenter(factory, services, nullptr);
    int lit = 0;
    auto dot = presenter.OnAnyEquipmentUpgradeAvailableAsObservable().Subscribe([&lit](const bool& any) { lit += any ? 1 : 0; });
    presenter.Init(std::string("Blade"));
    level.loop.Step(3);
    Testing::AllocationCounter counter;
    for (auto _ : state)
        level.loop.Step(1);
    const double frames = static_cast<double>(state.iterations());
    state.counters["equipments"] = kEquipments;
    state.counters["price_rows"] = kPriceRows;
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / frames;
    benchmark::DoNotOptimize(lit);
    dot->Dispose();
    presenter.Clear();
}
BENCHMARK(BM_InventoryNotificationPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
