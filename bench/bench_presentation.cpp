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
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "tests/game/presentation/hud/HudFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

using namespace Tarnvale;
using namespace Tarnvale::Gameplay;

namespace {

constexpr int kIndicators = 200;
constexpr int kCycles = 1000;

// A player who never dies and has no enemies: nothing here fires the subject or changes the count.
// The bench must set the transform before a service asks for it, since it starts as null.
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

// Reports no buildings and never announces one, so the player is the one thing a service can find
// here. It does not own the player, which must outlive it.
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

// The member order matters: the scene loop system takes the stepper's loop and the scene manager,
// so both are built before it and destroyed after it. The scene is created last among these
// because it comes from the manager.
struct BenchScene {
    Testing::LoopStepper loop;
    Engine::SceneManager scenes;
    Engine::SceneLoopSystem sceneLoop{loop.Loop(), scenes};
    Engine::Scene* scene = scenes.CreateScene("Level");
    Engine::DiContainer container;

    BenchScene() {
        Engine::GameObject* cameraObject = scene->CreateGameObject("GameCamera");
        // The tag marks this as the main camera for code that looks it up by tag.
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Engine::Camera>();
    }
};

// The indicator service's per-frame update of kIndicators indicators around the player, half of
// them expedition enemies, spread on a ring so some are on screen and most are off it.
void BM_OffscreenIndicatorsUpdate(benchmark::State& state) {
    BenchScene level;
    Core::ScriptableId id;
    // One id ties the bench together: the pool binds the template to it, and every target below is
    // added under it.
    id.SetGuid(Core::Guid::NewGuid());
    Engine::GameObject* indicatorTemplate = level.scene->CreateGameObject("Indicator");
    Engine::GameObject* rotation = indicatorTemplate->CreateChild("Rotation");
    indicatorTemplate->AddComponent<Indicators::OffscreenIndicator>()->SetParts(nullptr, rotation->GetTransform(), 0.8f);
    // The template is switched off so that it serves as a pattern to copy and not as one more live
    // indicator.
    indicatorTemplate->SetActive(false);
    Engine::GameObject* poolObject = level.scene->CreateGameObject("Indicators");
    auto* pool = poolObject->AddComponent<Indicators::OffscreenIndicatorsPool>();
    // The bindings are in place before Construct runs, so the pool knows its template by then.
    pool->SetBindings({{id, indicatorTemplate}});
    pool->Construct(level.container);
    Engine::Transform* canvas = level.scene->CreateGameObject("Canvas")->GetTransform();
    BenchPlayer player;
    player.transform = level.scene->CreateGameObject("Player")->GetTransform();
    BenchWorld world;
    world.player = &player;
    BenchExpeditions expeditions;
    // The player, world and expeditions are locals declared earlier, so they outlive the service
    // that uses them.
    Indicators::OffscreenIndicatorsService service({canvas, pool}, world, expeditions);
    for (int i = 0; i < kIndicators; ++i) {
        Engine::Transform* target = level.scene->CreateGameObject("Target" + std::to_string(i))->GetTransform();
        // 200 targets spread over a full turn stand 1.8 degrees apart. Target 50 is a quarter of
        // the way round, at about (0, 0, 30). The ring's radius of 30 lies beyond the limit of 25
        // that BenchExpeditions reports.
        const float angle = 6.2831853f * static_cast<float>(i) / kIndicators;
        target->SetPosition({std::cos(angle) * 30.0f, 0.0f, std::sin(angle) * 30.0f});
        // Even numbers become enemies and odd ones plain indicators, 100 of each, so neighbours on
        // the ring alternate between the two kinds.
        if (i % 2 == 0)
            service.AddEnemy(id, target);
        else
            service.Add(id, target);
    }
    service.Run();
    // The first frames after Run carry the one-time setup, so they pass before the counter exists.
    level.loop.Step(3);
    Testing::AllocationCounter counter;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        // The step is timed by hand because the library reports the time of a whole iteration,
        // while the counter below needs a figure for each indicator.
        const auto start = std::chrono::steady_clock::now();
        level.loop.Step(1);
        spent += std::chrono::steady_clock::now() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["indicators"] = kIndicators;
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / frames;
    // Total time divided by frames and then by indicators: a frame of 100 microseconds gives 500
    // ns for each of the 200.
    state.counters["ns_per_indicator"] = static_cast<double>(spent.count()) / frames / kIndicators;
    // Disposed explicitly at the end, while the pool, the canvas and the targets are all still
    // there.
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
    // The object stays inactive until its template is set, so whatever the pool component does on
    // activation already finds the template.
    poolObject->SetActive(false);
    auto* scenePool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
    scenePool->SetTemplate(arrowTemplate);
    poolObject->SetActive(true);
    Engine::Transform* root = level.scene->CreateGameObject("UiArrowsRoot")->GetTransform();
    Indicators::ArrowsService arrows;
    Indicators::UiArrowsPool pool(*scenePool, root, arrows);
    // Each arrow is hidden before the next one is requested, so at most one is shown at a time and
    // the later requests can reuse what the first one created.
    for (int i = 0; i < 10; ++i)
        pool.HideImmediately(pool.PopAndShowArrow(glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
    // The count is kept for the whole class and includes the warm-up's handles, so the bench
    // reports the difference. A result of 0 means that every measured cycle reused a handle.
    const int handlesBefore = Indicators::ArrowHandle::CreatedCount();
    Testing::AllocationCounter counter;
    for (auto _ : state)
        for (int i = 0; i < kCycles; ++i)
            pool.HideImmediately(pool.PopAndShowArrow(glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
    const double cycles = static_cast<double>(state.iterations()) * kCycles;
    // The divisor is the number of show and hide pairs, not of iterations: 5 iterations make 5,000
    // cycles.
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
    // Entries, levels and configs are filled in step, so one index means the same equipment in the
    // first two lists. Configs are found by their own id instead, for example "Equipment0Config"
    // for "Equipment0".
    BenchEquipments() {
        for (int i = 0; i < kEquipments; ++i) {
            Inventory::InventoryEquipmentEntry entry;
            entry.Id = "Equipment" + std::to_string(i);
            entry.ConfigId = entry.Id + "Config";
            _entries.push_back(entry);
            // Each property lives in its own heap block, so the references returned by
            // GetEquipmentLevel do not depend on where the vector keeps its elements. All levels
            // start at 0.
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
        // Compares the ids one by one and returns null for an unknown one. The caller shares
        // ownership of the config, so the call makes no copy of it.
        for (const auto& config : _configs)
            if (config->ConfigId == configId)
                return config;
        return nullptr;
    }
    bool HasEnoughConsumables(const Inventory::InventoryEquipmentConfig& config, int level) const override {
        // A null result means the config has no such level, and a level that does not exist counts
        // as one that cannot be afforded.
        const Inventory::InventoryUpgradeLevel* upgrade = GetUpgradeLevelConfig(config, level);
        if (upgrade == nullptr)
            return false;
        bool enough = true;
        // There is no early exit: three rows against three names make nine comparisons for each
        // price, even after a row has failed. The stock of 50 covers Wood and Stone, but Metal has
        // 5 against a price of at least 10, so the answer is false.
        for (const Consumables::RewardAmountConfig& row : upgrade->Price)
            for (std::size_t i = 0; i < _names.size(); ++i)
                if (row.Name == _names[i])
                    enough = enough && _stock[i] >= row.Amount;
        return enough;
    }
    // Refusing every upgrade keeps the levels at 0, so each measured frame checks the same prices.
    bool TryEquipmentLevelUp(const std::string&) override { return false; }
    const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const override { return _combatPower; }
    int AttackPower() const override { return 0; }
    int HealthPower() const override { return 0; }

private:
    // An unknown id falls back to index 0, which is valid because the constructor always adds
    // entries. GetEquipmentLevel can therefore always return a reference.
    std::size_t Index(const std::string& id) const {
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].Id == id)
                return i;
        return 0;
    }
    // Names and stock are parallel lists: position 2 is Metal, with 5 in stock. The constructor
    // also takes its price rows from these names, so every row finds its stock entry.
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
    // The pass under test needs no screen, so the factory gets no canvas.
    Ui::ScreenFactory factory(*pools, nullptr);
    BenchEquipments equipments;
    Inventory::PlayerInventoryServices services;
    services.Equipments = &equipments;
    Inventory::PlayerInventoryPresenter presenter(factory, services, nullptr);
    int lit = 0;
    // Subscribed before Init so that no answer published during start-up is missed. The callback
    // writes to a local by reference, which is why the subscription is disposed before the
    // function ends.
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
    // Keeps the callback's tally observable, so the optimizer cannot discard it.
    benchmark::DoNotOptimize(lit);
    dot->Dispose();
    presenter.Clear();
}
BENCHMARK(BM_InventoryNotificationPass)->Unit(benchmark::kMicrosecond);

// --- One HUD frame ---

/// The player's Axe at its first level: the quests and shop waits poll it every frame.
class BenchHudWeapons final : public Inventory::IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return std::string("Blade"); }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string&) const override {
        // The info is returned by value but shares the level property through its pointer, so a
        // poll creates no new property. The short name fits inside the string object in the common
        // standard libraries and needs no heap block.
        return Services::Ads::WeaponUpgradeInfo{"Axe", level};
    }
    std::string GetWeaponLevelSprite(const std::string& weaponId, int lvl) const override {
        return weaponId + "_" + std::to_string(lvl);
    }
    std::vector<Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }
    // Stays at 0 for the whole bench, below the 2 that the shop reports and the 3 that the quests
    // report.
    std::shared_ptr<Engine::ReactiveProperty<int>> level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

/// Quests that open at weapon level 3 and a shop, available, at level 2: both keep waiting.
class BenchHudQuests final : public Hud::IHudQuests {
public:
    bool IsInitialized() const override { return true; }
    int WeaponLevel() const override { return 3; }
    const Engine::IReadOnlyReactiveProperty<bool>& AnyQuestOrProgressIsCompleted() const override { return _completed; }

private:
    Engine::ReactiveProperty<bool> _completed{false};
};

class BenchHudShop final : public Hud::IHudShop {
public:
    bool IsShopAvailable() const override { return true; }
    int WeaponLevel() const override { return 2; }
    bool AnySpecialItemFree() const override { return false; }
    Engine::Observable<Engine::Unit> OnSpecialItemStateChangedAsObservable() const override { return _changed.AsObservable(); }

private:
    Engine::Subject<Engine::Unit> _changed;
};

/// Both boosters running, far from their ends: their panels show and their bars move every frame.
class BenchHudBoosters final : public Hud::IHudBoosters {
public:
    float SpeedUpMultiplier() const override { return 2.0f; }
    bool IsSpeedBoosted() const override { return true; }
    // Runs from 15 down to just above 5 out of 20 seconds and then jumps back, so the remaining
    // share moves between 75 and 25 percent and never reaches the end.
    float SpeedUpActiveTimeLeft() const override { return 15.0f - Elapsed(); }
    float SpeedUpActiveDuration() const override { return 20.0f; }
    int DamageBoostMultiplier() const override { return 3; }
    bool IsDamageBoosterRunning() const override { return true; }
    bool IsDamageBoostAvailable() const override { return true; }
    float DamageShowTimeLeft() const override { return 10.0f; }
    bool IsDamageBoosted() const override { return true; }
    // Uses the same clock as the speed boost: from 25 down to just above 15 out of 30 seconds.
    float DamageActiveTimeLeft() const override { return 25.0f - Elapsed(); }
    float DamageActiveDuration() const override { return 30.0f; }
    bool IsFirstDamageBoost() const override { return true; }
    void DamageBoost() override {}
    /// Game seconds since the bench began, wrapped so the boosts never run out.
    float Elapsed() const { return std::fmod(static_cast<float>(frames) / 60.0f, 10.0f); }
    // Advanced by BM_HudFrame before each step. Without that, both boosters would stand still and
    // their bars would not change.
    long frames = 0;
};

class BenchHudBlocker final : public Ui::IPlayerInputBlocker {
public:
    std::shared_ptr<Engine::IDisposable> BlockInput() override { return nullptr; }
};

class BenchHudCameras final : public Hud::IHudCameraTargeting {
public:
    std::shared_ptr<Hud::IHudCameraTargetHandle> Enqueue(Engine::Transform*) override { return nullptr; }
};

/// The weapon bench at work on the Axe's second level.
class BenchUpgradeBuilding final : public Hud::IHudUpgradeBuilding {
public:
    const Engine::IReadOnlyReactiveProperty<int>& UpgradeStateProperty() const override { return state; }
    const Engine::IReadOnlyReactiveProperty<double>& UpgradeTimeLeft() const override { return timeLeft; }
    int WeaponUpgradeLevel() const override { return 1; }
    std::string WeaponId() const override { return "Axe"; }
    float RunningLevelDuration() const override { return 30.0f; }
    bool HasAgentAtInteractable() const override { return false; }
    void ShowPopup() override {}
    void HidePopup() override {}
    Engine::Transform* BuildingTransform() const override { return nullptr; }
    Engine::ReactiveProperty<int> state{1};
    // Starts at 20 of the 30 seconds reported by RunningLevelDuration, and BM_HudFrame writes a
    // new value each frame.
    Engine::ReactiveProperty<double> timeLeft{20.0};
};

/// A HUD built by code with the widgets whose loops run every frame, over the level's stand-ins.
struct BenchHud {
    BenchScene level;
    Engine::TweenManager tweens;
    // The initializer does two jobs: it makes this manager the current one before the constructor
    // body builds any widget, and it keeps the former one so the destructor can put it back. The
    // animator system below follows the same pattern.
    Engine::TweenManager* previousTweens = Engine::TweenManager::SetCurrent(&tweens);
    Engine::AnimatorSystem animators;
    Engine::AnimatorSystem* previousAnimators = Engine::AnimatorSystem::SetCurrent(&animators);
    Hud::HudTesting::FakeConsumables consumables;
    Hud::HudTesting::FakeExpeditions expeditions;
    Hud::HudTesting::FakeWorld world;
    Hud::HudTesting::FakeMinimapIndicators minimap;
    Hud::HudTesting::FakeInterstitials interstitials;
    BenchHudWeapons weapons;
    BenchHudQuests quests;
    BenchHudShop shop;
    BenchHudBoosters boosters;
    BenchHudBlocker input;
    BenchHudCameras cameras;
    BenchUpgradeBuilding bench;
    World::GameplayPoolsService* pools = nullptr;
    std::unique_ptr<Ui::ScreenFactory> factory;
    Hud::GameplayScreen* screen = nullptr;
    Ui::WeaponUpgradeStatusPanel* status = nullptr;
    std::unique_ptr<Hud::GameplayScreenPresenter> presenter;

    BenchHud() {
        // Both systems join the loop before any widget is built, so each Step from the first one
        // on also advances tweens and animators.
        tweens.Attach(level.loop.Loop());
        animators.Attach(level.loop.Loop());
        // The size is set on the class, not on one canvas, so it is in place before the canvas is
        // created.
        Engine::Canvas::SetScreenSize({1000, 2000});
        Engine::GameObject* canvas = level.scene->CreateGameObject("Canvas");
        auto* canvasRect = canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        pools = level.scene->CreateGameObject("Pools")->AddComponent<World::GameplayPoolsService>();
        factory = std::make_unique<Ui::ScreenFactory>(*pools, canvasRect);
        Engine::GameObject* hud = Child(canvas->GetTransform(), "Hud");
        screen = hud->AddComponent<Hud::GameplayScreen>();
        Hud::GameplayScreen::Parts parts;
        // Two expedition groups whose car buildings stay locked: their buttons wait.
        Engine::GameObject* buttonTemplate = level.scene->CreateGameObject("ExpeditionsButton");
        buttonTemplate->AddComponent<Engine::RectTransform>();
        auto* button = buttonTemplate->AddComponent<Hud::ExpeditionsButton>();
        // The button has a SetParts of its own that takes different arguments. The cast selects
        // the one in the base class, which needs the name and the clickable component.
        static_cast<Ui::BaseButton*>(button)->SetParts("Expeditions", buttonTemplate->AddComponent<Engine::Button>());
        button->SetParts(Child(buttonTemplate->GetTransform(), "Icon")->AddComponent<Engine::Image>(),
                         Child(buttonTemplate->GetTransform(), "Dot"));
        buttonTemplate->SetActive(false);
        Engine::GameObject* poolObject = Child(hud->GetTransform(), "ExpeditionsPool");
        // Kept inactive until the template is set, for the same reason as the pool in the arrow
        // bench.
        poolObject->SetActive(false);
        auto* buttonsPool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        buttonsPool->SetTemplate(buttonTemplate);
        poolObject->SetActive(true);
        parts.ExpeditionsButtonsPool = buttonsPool;
        parts.ExpeditionsButtonsRoot = Child(hud->GetTransform(), "ExpeditionsButtons")->GetTransform();
        for (const char* group : {"Mines", "Quarry"}) {
            // One id serves as both the group's car and its building, and the same id is
            // registered with the world as an unlock.
            auto id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName(std::string(group) + "Garage"));
            expeditions.groups.push_back(group);
            expeditions.cars[group] = id;
            expeditions.buildings[group] = id;
            world.AddUnlock(id);
        }
        parts.Quests = MakeButton<Hud::QuestsButton>(hud, "Quests");
        parts.Quests->SetNotificationIcon(Child(parts.Quests->GetTransform(), "Dot"));
        parts.Shop = MakeButton<Hud::ShopButton>(hud, "Shop");
        parts.Shop->SetNotificationIcon(Child(parts.Shop->GetTransform(), "Dot"));
        parts.Inventory = MakeButton<Ui::BaseButton>(hud, "Inventory");
        BuildBoosters(hud, parts);
        BuildStatus(hud, parts);
        // The builders above only fill the local parts, and the screen receives them all at once
        // here. This has to happen before the presenter is created on the screen.
        screen->SetParts(parts);

        Hud::HudServices services;
        services.World = &world;
        services.MinimapIndicators = &minimap;
        services.Interstitials = &interstitials;
        services.Quests = &quests;
        services.Shop = &shop;
        services.Weapons = &weapons;
        services.Boosters = &boosters;
        services.Input = &input;
        services.Cameras = &cameras;
        services.DamageBoosterId = std::make_shared<Core::ScriptableId>(Core::Guid::FromName("DamageBooster"));
        presenter = std::make_unique<Hud::GameplayScreenPresenter>(*screen, consumables, expeditions, nullptr, *factory, services);
        presenter->Run();
        // Two frames pass so that the loops begun by Run are under way before the status panel
        // gets its building and the one-time weapon its time.
        level.loop.Step(2);
        status->SetBuilding(bench);
        presenter->SetOneTimeWeaponTime("Icon_Pistol", 40.0f, 60.0f);
    }

    // The order matters. The presenter is disposed first, and two more frames let its loops end
    // while tweens and animators are still attached. Only then is it deleted, and the two systems
    // are detached and the former current ones restored.
    ~BenchHud() {
        presenter->Dispose();
        level.loop.Step(2);
        presenter.reset();
        tweens.Detach();
        Engine::TweenManager::SetCurrent(previousTweens);
        animators.Detach();
        Engine::AnimatorSystem::SetCurrent(previousAnimators);
    }

    // Every widget gets a rectangle of 100 by 100, so none of them is laid out with an empty size.
    static Engine::GameObject* Child(Engine::Transform* parent, const std::string& name) {
        Engine::GameObject* object = parent->GetGameObject()->CreateChild(name);
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        return object;
    }
    // Works for button types whose visible SetParts takes a name and a Button. ExpeditionsButton
    // hides that overload behind its own, so the constructor wires it by hand.
    template <typename TButton>
    static TButton* MakeButton(Engine::GameObject* hud, const std::string& name) {
        Engine::GameObject* object = Child(hud->GetTransform(), name);
        object->AddComponent<Engine::Image>();
        auto* button = object->AddComponent<TButton>();
        button->SetParts(name, object->AddComponent<Engine::Button>());
        return button;
    }
    // Builds a fill image and a time label under one "Timer" object. The label must be set on the
    // inner panel before the outer one is given both parts.
    static Ui::TimeProgressPanel* Timer(Engine::GameObject* parent) {
        Engine::GameObject* timer = Child(parent->GetTransform(), "Timer");
        auto* panel = timer->AddComponent<Ui::TimeProgressPanel>();
        Engine::GameObject* time = Child(timer->GetTransform(), "Time");
        auto* timePanel = time->AddComponent<Ui::TimePanel>();
        timePanel->SetLabel(time->AddComponent<Engine::Text>());
        panel->SetParts(Child(timer->GetTransform(), "Fill")->AddComponent<Engine::Image>(), timePanel);
        return panel;
    }
    static Engine::Text* Label(Engine::GameObject* parent, const std::string& name, const std::string& text) {
        auto* label = Child(parent->GetTransform(), name)->AddComponent<Engine::Text>();
        label->SetText(text);
        return label;
    }
    static Engine::Image* Icon(Engine::GameObject* parent) {
        return Child(parent->GetTransform(), "Icon")->AddComponent<Engine::Image>();
    }

    // Creates the widgets for both boosters and the one-time weapon, and stores each in parts by
    // reference. They have no effect on the screen until the constructor passes parts to it.
    void BuildBoosters(Engine::GameObject* hud, Hud::GameplayScreen::Parts& parts) {
        Engine::GameObject* speed = Child(hud->GetTransform(), "SpeedUp");
        parts.SpeedUp = speed->AddComponent<Hud::SpeedUpBoosterPanel>();
        parts.SpeedUp->SetParts({nullptr, "Icon_Booster", Icon(speed), Label(speed, "Amount", "x{0}"), Timer(speed)});
        Engine::GameObject* offer = Child(hud->GetTransform(), "WeaponBooster");
        parts.WeaponBooster = offer->AddComponent<Hud::WeaponBoosterButton>();
        auto* free = MakeButton<Hud::WeaponBoosterFreeButton>(offer, "Free");
        free->SetLabelParts(Icon(free->GetGameObject()), Label(free->GetGameObject(), "Label", "Free"));
        parts.WeaponBooster->SetParts({nullptr, nullptr, free, {Label(free->GetGameObject(), "Amount", "x{0}")}, {}});
        Engine::GameObject* running = Child(hud->GetTransform(), "WeaponBoost");
        parts.WeaponBoosterRunning = running->AddComponent<Hud::WeaponBoosterPanel>();
        parts.WeaponBoosterRunning->SetParts({nullptr, Icon(running), Label(running, "Amount", "x{0}"), Timer(running)});
        Engine::GameObject* oneTime = Child(hud->GetTransform(), "OneTimeWeapon");
        Ui::TimeProgressPanel* oneTimeTimer = Timer(oneTime);
        parts.OneTimeWeapon = oneTime->AddComponent<Hud::OneTimeWeaponPanel>();
        parts.OneTimeWeapon->SetParts(Icon(oneTime), oneTimeTimer);
    }

    // The panel gets a minimal animator: one layer with a single looping state. The integer
    // parameter exists so that it can be set, but no transition is added, so the animator stays in
    // "Idle".
    void BuildStatus(Engine::GameObject* hud, Hud::GameplayScreen::Parts& parts) {
        Engine::GameObject* root = Child(hud->GetTransform(), "WeaponStatus");
        root->AddComponent<Engine::Image>();
        auto* click = root->AddComponent<Engine::Button>();
        auto controller = std::make_shared<Engine::AnimatorController>("Status");
        controller->AddParameter("ProcessState", Engine::AnimatorParameterType::Int);
        controller->AddLayer("Base");
        // Layer 0 is the "Base" layer added just above, so the layer has to be added first.
        controller->AddState(0, "Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true));
        auto* animator = root->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        // Kept in a member as well as in parts, because the constructor needs it again to attach
        // the building once the presenter runs.
        status = root->AddComponent<Ui::WeaponUpgradeStatusPanel>();
        status->SetParts({root, click, Timer(root), Icon(root), Label(root, "Level", "Lv {0}"), animator});
        parts.WeaponStatus = status;
    }
};

// One HUD frame in a base level before the quests and the shop unlock: the weapon status panel at
// work, both booster panels and the one-time weapon counting down, the quests and shop loops
// polling the player's weapon (GetInventoryWeaponInfo) every frame, and two expeditions buttons
// waiting for their locked car buildings.
void BM_HudFrame(benchmark::State& state) {
    BenchHud hud;
    auto frame = [&hud] {
        // The frame number moves first, so the boosters and the bench's remaining time are
        // computed from the same moment within a step.
        ++hud.boosters.frames;
        // The bench's job counts down as its building would write it.
        hud.bench.timeLeft.SetValue(20.0 - hud.boosters.Elapsed());
        hud.level.loop.Step(1);
    };
    // A whole cycle of the timers first: each label has then held its longest text once.
    for (int i = 0; i < 700; ++i)
        frame();
    Testing::AllocationCounter counter;
    for (auto _ : state)
        frame();
    // Read before the counters' own map entries allocate.
    const double allocations = static_cast<double>(counter.Count());
    const double frames = static_cast<double>(state.iterations());
    state.counters["weapon_level_waits"] = 2;
    state.counters["booster_loops"] = 2;
    state.counters["expedition_groups"] = static_cast<double>(hud.expeditions.groups.size());
    state.counters["allocs_per_frame"] = allocations / frames;
    // Marks the screen as used, so the optimizer has to treat the HUD's state as needed.
    benchmark::DoNotOptimize(hud.screen);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
