/*
 * Builds a combat level for tests with enemies: a nav mesh, config records, pooled weapons and a
 * skin, and the container bindings that combat code resolves. The constructor makes the templates
 * first, binds them to pools by id, then sets up the services and registers an upgrade for each
 * weapon. Enemies and a player are added afterwards at chosen places, and an enemy gets its works
 * and spawn arguments before it is registered. The destructor steps the loop until a save in
 * progress is finished.
 */
#include "tests/game/combat/enemies/EnemiesArena.h"

#include "engine/anim/Animator.h"
#include "game/combat/weapons/RangeWeaponAttack.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/services/Cipher.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/GameSaves.h"

namespace Tarnvale::Gameplay::Combat::Testing {

EnemiesArena::EnemiesArena() {
    RegisterCombatTypes(combatComponents, combatAssets);
    Engine::NavMeshBuilder builder;
    // The boxes are given by centre and half size: the floor spans -30..30 with its top at y = 0,
    // and the block spans x 20..24, z -2..2 and is 2 high.
    builder.AddBox({0, -0.5f, 0}, {30, 0.5f, 30});
    builder.AddBox({22, 1, 0}, {2, 1, 2});
    navMesh->Add(builder.Build(Engine::NavMeshBuildSettings{}));

    // The three levels differ only in Damage (5, 8, 12), so the damage dealt tells which level was
    // in use.
    configs->records["Claws"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
        {"Price": [], "Damage": 5, "AttackRadius": 1.5, "AttackAngle": 90, "SearchRadius": 1.8},
        {"Price": [], "Damage": 8, "AttackRadius": 1.5, "AttackAngle": 90, "SearchRadius": 1.8},
        {"Price": [], "Damage": 12, "AttackRadius": 1.5, "AttackAngle": 90, "SearchRadius": 1.8}]}})");
    // FollowStoppageDistance equals the Claws' AttackRadius of 1.5 and lies inside their
    // SearchRadius of 1.8. Change these numbers together, or an enemy may halt out of reach of its
    // target.
    configs->records["Crawler"] = nlohmann::json::parse(R"({"Speed": 3, "SearchRadius": 8, "FollowStoppageDistance": 1.5,
        "FollowRadius": 20, "SearchRadiusMove": true, "Health": 40, "WeaponLevel": 1, "Rewards": []})");
    configs->records["PlayerWeapons"] = {{"SearchRadius", 6}};

    // The skin, the Claws and the creatures' pools.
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
    auto* clawsFlow = claws->AddComponent<WeaponFlow>();
    clawsFlow->SetIdProvider(clawsProvider);
    clawsFlow->SetConfigIdProvider(clawsConfig);
    // The weapon object already carries a provider with its own id, so the type id sits on a
    // child, where the two can't be mixed up.
    auto* type = claws->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
    type->SetId(bladeType);
    claws->AddComponent<MeleeWeaponAttack>()->SetWeaponTypeId(type);
    // A single level with a full circle of 360 and a radius of 7, against 90 and 1.5 for the
    // Claws.
    configs->records["Pistol"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
        {"Price": [], "Damage": 12, "AttackRadius": 7, "AttackAngle": 360, "SearchRadius": 7}]}})");
    Engine::GameObject* pistol = templates->CreateChild("Pistol");
    auto* pistolProvider = pistol->AddComponent<World::WorldObjectIdProvider>();
    pistolProvider->SetId(pistolId);
    auto* pistolConfig = pistol->AddComponent<World::ConfigIdProvider>();
    pistolConfig->SetId("Pistol");
    auto* pistolFlow = pistol->AddComponent<WeaponFlow>();
    pistolFlow->SetIdProvider(pistolProvider);
    pistolFlow->SetConfigIdProvider(pistolConfig);
    auto* gun = pistol->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
    gun->SetId(gunType);
    pistol->AddComponent<RangeWeaponAttack>()->SetWeaponTypeId(gun);
    weapons = poolsObject->CreateChild("Weapons")->AddComponent<WeaponsPool>();
    weapons->SetBindings({{*clawsId, claws}, {*pistolId, pistol}});
    clawsTemplate = claws;
    creatures = poolsObject->CreateChild("Creatures")->AddComponent<CreaturesPool>();

    // The ledger the upgrades of the creatures' weapons price in.
    sharedStorage = Tarnvale::Testing::OpenSharedStorage(dir.Path());
    // Built from the bottom up: the storage, the persistence service over it, then the consumables
    // ledger that uses that service. Each service is initialised before the next one receives it.
    shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
    shared->Init();
    consumables = std::make_shared<Consumables::ConsumablesService>(
        shared, level, std::make_shared<Consumables::ConsumablesData>(std::vector<Consumables::ConsumableData>{}),
        std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
    consumables->Init();
    container.Bind<Consumables::ConsumablesService>().FromInstance(consumables);
    Core::VibrationServiceParams params;
    // No cooldown, so a vibration is not held back by one just before it.
    params.Cooldown = 0;
    // The player loop is passed as a shared pointer without an owner, because it belongs to the
    // arena's stepper and must not be deleted by the service.
    vibration = std::make_shared<Core::VibrationService>(
        std::make_shared<Core::EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(dir.Path() / "prefs.json")), haptics,
        std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), params);
    vibration->Init();
    container.Bind<Core::VibrationService>().FromInstance(vibration);
    container.Bind<Services::Analytics::IAnalyticsService>().FromInstance(
        std::static_pointer_cast<Services::Analytics::IAnalyticsService>(analytics));
    container.Bind<Engine::NavMeshWorld>().FromInstance(navMesh);
    container.Bind<IEnemyIndicators>().FromInstance(std::static_pointer_cast<IEnemyIndicators>(std::make_shared<NoIndicators>()));
    // Bound by type, so the container creates the factory itself; the bindings around it hand over
    // ready instances.
    container.Bind<WeaponsFactory>().To<WeaponsFactory>();
    container.Bind<WeaponsData>().FromInstance(
        std::make_shared<WeaponsData>(std::vector<WeaponData>{WeaponData("Pistol", pistolId, gunType, 3)}));
    AddUpgrade("ClawsUpgrade", clawsId, "Claws");
    AddUpgrade("PistolUpgrade", pistolId, "Pistol");
}

// The upgrade gets the same world id and config id as its weapon template, so both refer to one
// record of levels. It is registered last, when both ids are in place.
void EnemiesArena::AddUpgrade(const std::string& name, const std::shared_ptr<World::WorldObjectId>& id, const std::string& configId) {
    Engine::GameObject* upgradeObject = root->CreateChild(name);
    auto* upgradeId = upgradeObject->AddComponent<World::WorldObjectIdProvider>();
    upgradeId->SetId(id);
    auto* upgradeConfig = upgradeObject->AddComponent<World::ConfigIdProvider>();
    upgradeConfig->SetId(configId);
    auto* upgrade = upgradeObject->AddComponent<UpgradeFlow>();
    upgrade->SetIdProvider(upgradeId);
    upgrade->SetConfigIdProvider(upgradeConfig);
    registry->AddObject(*upgrade);
}

EnemiesArena::~EnemiesArena() {
    // Members are destroyed after this body, so the storage has to finish writing first. Each pass
    // runs a frame and sleeps 500 microseconds; 20000 passes make at least 10 seconds, after which
    // it gives up rather than hang the test run.
    for (int i = 0; i < 20000 && sharedStorage->IsSaving(); ++i) {
        loop.Step(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Makes the bare enemy without works, spawn arguments or registration, which MakeEnemy adds. The
// parent and the id are the caller's choice.
Engine::GameObject* EnemiesArena::MakeEnemyObject(const std::string& name, Engine::GameObject* parent,
                                                  std::shared_ptr<World::WorldObjectId> id) {
    Engine::GameObject* object = parent->CreateChild(name);
    auto* agent = object->AddComponent<Engine::NavMeshAgent>();
    // With no stopping distance and very high acceleration and turning speed, the agent starts and
    // turns almost at once, so its travel depends mainly on the configured Speed.
    agent->SetStoppingDistance(0);
    agent->SetAcceleration(1000);
    agent->SetAngularSpeed(3600);
    auto* idProvider = object->AddComponent<World::WorldObjectIdProvider>();
    idProvider->SetId(std::move(id));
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
    // Shares the flow's config id provider, so the health follows the id that the spawn's
    // arguments write there.
    health->SetConfigIdProvider(configId);
    object->AddComponent<Die>()->SetHealth(health);
    return object;
}

EnemiesArena::Enemy EnemiesArena::MakeEnemy(const std::string& name, glm::vec3 at, const Works& works, bool run) {
    Engine::GameObject* object =
        MakeEnemyObject(name, root, World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    object->GetTransform()->SetPosition(at);
    Enemy made;
    made.flow = object->GetComponent<EnemyFlow>();
    made.health = object->GetComponent<Health>();
    made.animations = object->GetComponent<EnemyAnimations>();
    // A given callback equips the enemy itself, and made.work is then not set here. Otherwise the
    // enemy gets one work that uses the Claws.
    if (works) {
        works(*made.flow, object);
    } else {
        Engine::GameObject* workObject = object->CreateChild("Work");
        made.work = workObject->AddComponent<EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(clawsId);
        made.work->SetWeaponId(weaponId);
        // Added before the flow is registered below, so the work is already in the list when the
        // enemy starts.
        made.flow->AuthoredWorks().push_back(made.work);
    }
    // The home is a separate object under the root, not a child of the enemy, so it stays at the
    // spawn place when the enemy walks off.
    made.home = root->CreateChild(name + "Home")->GetTransform();
    made.home->SetPosition(at);
    made.flow->SetArgs({spawner, skinId, made.home, "Crawler"});
    registry->AddObject(*made.flow);
    // Without run the enemy is registered but not started, which leaves the moment of starting to
    // the test.
    if (run)
        made.flow->RunAsync().Forget();
    return made;
}

Player::PlayerFlow* EnemiesArena::MakePlayer(glm::vec3 at) {
    // The callback adds the weapon agent and its config provider to the player's object. The
    // PlayerWeapons record gives it a SearchRadius of 6. The result is kept in a member because
    // MovePlayer needs it.
    player = AddRunningPlayer(at, [](Engine::GameObject* object) {
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("PlayerWeapons");
        object->AddComponent<WeaponAgent>()->SetSearchConfigId(config);
    });
    return player;
}

void EnemiesArena::MovePlayer(glm::vec3 to) {
    // Needs MakePlayer to have run, as the player pointer is used unchecked. The sync carries the
    // new position to physics at once, so a query made before the next frame finds the player in
    // the new place.
    player->GetTransform()->SetPosition(to);
    physics->SyncTransforms();
}

} // namespace Tarnvale::Gameplay::Combat::Testing
