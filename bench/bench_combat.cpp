// The player walks a square under the keyboard (W, D, S, A for 0.75 s each) on a 60 x 60 floor
// while N creatures hunt him: each one's work choice, its player search, its following with the
// close-enemy scan over the others, its weapon's target search, the motion's moves, the physics
// step and the animators all run in the measured frames (60 fps). 120 warm-up frames, then 600.
// Counters: us_per_frame (the level's logic per frame), allocs_per_frame (operator new calls per
// measured frame; 0 is the bar), moves_per_frame (new creature moves started per frame) and
// retargets_per_frame (moves in flight re-aimed instead).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemySkinsPool.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Die.h"
#include "game/combat/health/Health.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/Cipher.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RecordingHaptics.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

namespace Tarnvale {
namespace {

using namespace Gameplay::Combat;
using Testing::AllocationCounter;

class NoIndicators : public IEnemyIndicators {
public:
    Handle AddEnemy(const Core::ScriptableId&, Engine::Transform*) override { return None; }
    void SetIcon(Handle, const std::string&) override {}
    void Remove(Handle) override {}
};

class NoAnalytics : public Services::Analytics::IAnalyticsService {
public:
    void ReportEvent(const std::string&, const Services::Analytics::AnalyticsMessage*) override {}
    void SendEventsBuffer() override {}
};

struct Arena : Gameplay::Player::Testing::PlayerLevel {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    std::shared_ptr<Engine::NavMeshWorld> navMesh = std::make_shared<Engine::NavMeshWorld>();
    std::shared_ptr<EnemySkinId> skinId = std::make_shared<EnemySkinId>(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> clawsId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> blade = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Consumables::ConsumablesService> consumables;
    std::shared_ptr<Core::VibrationService> vibration;
    Gameplay::Player::PlayerFlow* player = nullptr;
    std::vector<EnemyFlow*> enemies;

    explicit Arena(int count) {
        RegisterCombatTypes(components, assets);
        Utils::Random::EngineRandom::SetSeed(38);
        Engine::NavMeshBuilder builder;
        builder.AddBox({0, -0.5f, 0}, {30, 0.5f, 30});
        Engine::NavMeshBuildSettings settings;
        settings.cellSize = 0.3f;
        navMesh->Add(builder.Build(settings));
        configs->records["Claws"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
            {"Price": [], "Damage": 1, "AttackRadius": 1.4, "AttackAngle": 90, "SearchRadius": 1.7},
            {"Price": [], "Damage": 1, "AttackRadius": 1.4, "AttackAngle": 90, "SearchRadius": 1.7}]}})");
        configs->records["Crawler"] = nlohmann::json::parse(R"({"Speed": 3, "SearchRadius": 40, "FollowStoppageDistance": 1.5,
            "FollowRadius": 80, "SearchRadiusMove": true, "Health": 40, "WeaponLevel": 1, "Rewards": []})");
        configs->records["PlayerWeapons"] = {{"SearchRadius", 6}};

        Engine::GameObject* skin = templates->CreateChild("CrawlerSkin");
        auto* provider = skin->AddComponent<EnemyAnimatorProvider>();
        provider->SetAnimator(skin->AddComponent<Engine::Animator>());
        skin->AddComponent<EnemySkinView>()->SetAnimatorProvider(provider);
        Engine::GameObject* poolsObject = pools->GetGameObject();
        poolsObject->CreateChild("EnemySkins")->AddComponent<EnemySkinsPool>()->SetBindings({{*skinId, skin}});
        Engine::GameObject* claws = templates->CreateChild("Claws");
        auto* clawsProvider = claws->AddComponent<World::WorldObjectIdProvider>();
        clawsProvider->SetId(clawsId);
        auto* clawsConfig = claws->AddComponent<World::ConfigIdProvider>();
        clawsConfig->SetId("Claws");
        auto* weapon = claws->AddComponent<WeaponFlow>();
        weapon->SetIdProvider(clawsProvider);
        weapon->SetConfigIdProvider(clawsConfig);
        auto* type = claws->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
        type->SetId(blade);
        claws->AddComponent<MeleeWeaponAttack>()->SetWeaponTypeId(type);
        auto* weapons = poolsObject->CreateChild("Weapons")->AddComponent<WeaponsPool>();
        weapons->SetBindings({{*clawsId, claws}});

        std::vector<Persistence::PersistenceDataInfo> infos;
        for (Persistence::PersistenceType t : Persistence::kAllPersistenceTypes)
            infos.push_back({t, true});
        sharedStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(
            std::make_shared<Persistence::PersistenceData>("save", "json", Persistence::PersistentComponentRegistry::kGameNamespace,
                                                           infos),
            dir.Path(), Persistence::PersistentObjectJsonConverter::Modules{Registry()});
        sharedStorage->SetFileNamePostfix(Persistence::SharedPersistenceService::kFileNamePostfix);
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        shared->Init();
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, std::make_shared<Consumables::ConsumablesData>(std::vector<Consumables::ConsumableData>{}),
            std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();
        Core::VibrationServiceParams params;
        vibration = std::make_shared<Core::VibrationService>(
            std::make_shared<Core::EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(dir.Path() / "prefs.json")),
            std::make_shared<Engine::RecordingHaptics>(), std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()),
            params);
        vibration->Init();
        container.Bind<Consumables::ConsumablesService>().FromInstance(consumables);
        container.Bind<Core::VibrationService>().FromInstance(vibration);
        container.Bind<Services::Analytics::IAnalyticsService>().FromInstance(
            std::static_pointer_cast<Services::Analytics::IAnalyticsService>(std::make_shared<NoAnalytics>()));
        container.Bind<Engine::NavMeshWorld>().FromInstance(navMesh);
        container.Bind<IEnemyIndicators>().FromInstance(std::static_pointer_cast<IEnemyIndicators>(std::make_shared<NoIndicators>()));
        container.Bind<WeaponsFactory>().To<WeaponsFactory>();
        container.Bind<WeaponsData>().FromInstance(std::make_shared<WeaponsData>(std::vector<WeaponData>{}));

        Engine::GameObject* upgradeObject = root->CreateChild("ClawsUpgrade");
        auto* upgradeId = upgradeObject->AddComponent<World::WorldObjectIdProvider>();
        upgradeId->SetId(clawsId);
        auto* upgradeConfig = upgradeObject->AddComponent<World::ConfigIdProvider>();
        upgradeConfig->SetId("Claws");
        auto* upgrade = upgradeObject->AddComponent<UpgradeFlow>();
        upgrade->SetIdProvider(upgradeId);
        upgrade->SetConfigIdProvider(upgradeConfig);
        registry->AddObject(*upgrade);

        player = AddRunningPlayer({0, 0, 0}, [](Engine::GameObject* object) {
            auto* config = object->AddComponent<World::ConfigIdProvider>();
            config->SetId("PlayerWeapons");
            object->AddComponent<WeaponAgent>()->SetSearchConfigId(config);
        });
        auto spawner = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        for (int i = 0; i < count; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            const float radius = 8.0f + static_cast<float>(i % 5) * 2.5f;
            enemies.push_back(MakeEnemy(i, {radius * std::cos(angle), 0, radius * std::sin(angle)}, spawner));
        }
    }

    EnemyFlow* MakeEnemy(int index, glm::vec3 at, const std::shared_ptr<World::WorldObjectId>& spawner) {
        Engine::GameObject* object = root->CreateChild("Crawler" + std::to_string(index));
        object->GetTransform()->SetPosition(at);
        auto* agent = object->AddComponent<Engine::NavMeshAgent>();
        agent->SetStoppingDistance(0);
        auto* idProvider = object->AddComponent<World::WorldObjectIdProvider>();
        idProvider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId("Crawler");
        auto* flow = object->AddComponent<EnemyFlow>();
        flow->SetIdProvider(idProvider);
        flow->SetConfigIdProvider(configId);
        auto* motion = object->AddComponent<CreatureMotion>();
        motion->SetAgent(agent);
        flow->SetMotion(motion);
        auto* animations = object->AddComponent<EnemyAnimations>();
        auto* view = object->AddComponent<EnemyView>();
        view->SetAnimations(animations);
        view->SetSkinRoot(object->CreateChild("SkinRoot")->GetTransform());
        auto* health = object->AddComponent<Health>();
        health->SetConfigIdProvider(configId);
        object->AddComponent<Die>()->SetHealth(health);
        Engine::GameObject* workObject = object->CreateChild("Work");
        auto* work = workObject->AddComponent<EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(clawsId);
        work->SetWeaponId(weaponId);
        flow->AuthoredWorks().push_back(work);
        Engine::Transform* home = root->CreateChild("Home" + std::to_string(index))->GetTransform();
        home->SetPosition(at);
        flow->SetArgs({spawner, skinId, home, "Crawler"});
        registry->AddObject(*flow);
        flow->RunAsync().Forget();
        return flow;
    }

    /// One frame of the walk: each side of the square is 45 frames.
    void Frame(int frame) {
        static const char* const keys[] = {"W", "D", "S", "A"};
        const int side = (frame / 45) % 4;
        for (int k = 0; k < 4; ++k)
            this->keys.SetKey(keys[k], k == side);
        loop.Step(1);
        this->keys.EndFrame();
    }

    ~Arena() {
        for (int i = 0; i < 20000 && sharedStorage->IsSaving(); ++i) {
            loop.Step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
};

void BM_CombatArena(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Arena arena(count);
    int frame = 0;
    for (; frame < 120; ++frame)
        arena.Frame(frame);
    const std::uint64_t moves = CreatureMotion::MovesStarted();
    const std::uint64_t retargets = CreatureMotion::MovesRetargeted();
    AllocationCounter counter;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 600; ++i)
            arena.Frame(frame++);
        frames += 600;
    }
    const double perFrame = 1.0 / static_cast<double>(frames);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) * perFrame;
    state.counters["moves_per_frame"] = static_cast<double>(CreatureMotion::MovesStarted() - moves) * perFrame;
    state.counters["retargets_per_frame"] = static_cast<double>(CreatureMotion::MovesRetargeted() - retargets) * perFrame;
    int following = 0;
    for (EnemyFlow* enemy : arena.enemies)
        if (auto* work = dynamic_cast<EnemyWork*>(enemy->Works().front()); work && work->PlayerTarget())
            ++following;
    state.counters["following"] = following;
}
BENCHMARK(BM_CombatArena)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
