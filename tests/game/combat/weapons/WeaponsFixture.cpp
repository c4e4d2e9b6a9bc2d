/*
 * Builds the scene that the weapon tests share: a world registry, a physics scene, the container's
 * bindings, and on request targets, walls and the Axe. The order is the same throughout: the
 * config record first, then the components and their links, then adding to the registry, and
 * running last. The fixture also changes static state, the target's roll and the current tween
 * manager, and its destructor puts both back.
 */
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {

WeaponsFixture::WeaponsFixture() {
    Engine::PhysicsLayers::RegisterNames();
    // The index in Levels is the stored level, counted from 0.
    configs->records["Axe"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
        {"Price": [], "Damage": 10, "AttackRadius": 2, "AttackAngle": 120, "SearchRadius": 2.5, "ShakePower": 0.3, "ShakeDuration": 0.2},
        {"Price": [{"Name": "Wood", "Amount": 20}], "Damage": 16, "AttackRadius": 2.2, "AttackAngle": 120, "SearchRadius": 2.8},
        {"Price": [{"Name": "Wood", "Amount": 40}], "Damage": 24, "AttackRadius": 2.5, "AttackAngle": 120, "SearchRadius": 3}]}})");
    configs->records["ShakeConfig"] = {{"TotalDuration", 0.5}, {"MoveFrequency", 20}, {"InitialAmplitude", 10},
                                       {"MoveToSideAmplitude", 5}};
    args = root->AddComponent<World::WorldObjectsArgs>();
    // The root is set before the registry is built from these args.
    args->SetRoot(root->GetTransform());
    world = std::make_shared<World::WorldObjectsService>(args, *container);
    container->Bind<World::WorldObjectsService>().FromInstance(world);
    container->Bind<Engine::PhysicsScene>().FromInstance(physics);
    manager.SetRootResolver(container.get());
    container->Bind<IAttackTargetToasts>().FromInstance(std::static_pointer_cast<IAttackTargetToasts>(toasts));
    container->Bind<Localization::WeaponAttackTargetData>().FromInstance(hintData);
    agent = std::make_unique<FakeWeaponAgent>(root->CreateChild("Hand"));
    // Pins the random roll to 0 so that results repeat. The hook is static and would outlive this
    // fixture, hence the reset in the destructor.
    WeaponAttackTarget::SetRollForTesting([] { return 0; });
}

WeaponsFixture::~WeaponsFixture() {
    WeaponAttackTarget::SetRollForTesting(nullptr);
    world->Dispose();
    // tweens is a member and dies right after this body, so the static current manager must not
    // point at it any longer.
    Engine::TweenManager::SetCurrent(previousTweens);
}

WeaponsFixture::Target WeaponsFixture::MakeTarget(const std::string& name, float maxHealth, int weaponLevel,
                                                  const std::string& rewards, int states, bool run) {
    // The rewards are pasted in as raw JSON, so they must be a valid value such as "[]"; malformed
    // text makes parse throw. The name is just the record's key and needs no escaping.
    configs->records[name] = nlohmann::json::parse(R"({"Health": )" + std::to_string(maxHealth) +
                                                   R"(, "WeaponLevel": )" + std::to_string(weaponLevel) +
                                                   R"(, "Rewards": )" + rewards + "}");
    Target made;
    made.flow = MakeFlow(name, name);
    auto* object = made.flow->GetGameObject();
    made.health = object->AddComponent<Health>();
    made.health->SetConfigIdProvider(ConfigOf(*made.flow));
    auto* types = object->AddComponent<World::WorldObjectIdListProvider>();
    types->Objects().push_back(blade);
    made.view = object->CreateChild("View")->AddComponent<WeaponAttackTargetView>();
    made.view->SetConfigIdProvider(ConfigOf(*made.flow));
    made.view->SetHealth(made.health);
    for (int i = 0; i < states; ++i)
        made.view->States().push_back(made.view->GetGameObject()->CreateChild("State" + std::to_string(i)));
    made.target = object->AddComponent<WeaponAttackTarget>();
    made.target->SetConfigIdProvider(ConfigOf(*made.flow));
    made.target->SetWeaponTypeIds(types);
    made.target->SetView(made.view);
    made.target->SetHealth(made.health);
    world->AddObject(*made.flow);
    // A caller that passes false can still place the object and add components, and must then run
    // it itself.
    if (run)
        Run(*made.flow);
    return made;
}

WeaponsFixture::Target WeaponsFixture::MakeTargetAt(const std::string& name, glm::vec3 at, float maxHealth) {
    auto made = MakeTarget(name, maxHealth, 0, "[]", 5, false);
    made.flow->GetTransform()->SetPosition(at);
    // The box reaches 0.25 from its centre to each side, which counts when a test puts a target
    // near the edge of a sector or strip.
    made.flow->GetGameObject()->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    Run(*made.flow);
    // Brings the new position into the physics scene, so that queries do not work with stale
    // transforms.
    physics->SyncTransforms();
    return made;
}

void WeaponsFixture::MakeWall(glm::vec3 at, glm::vec3 size) {
    auto* wall = root->CreateChild("Wall");
    wall->SetLayer(Engine::PhysicsLayers::Walls);
    wall->GetTransform()->SetPosition(at);
    wall->AddComponent<Engine::BoxCollider>()->SetSize(size);
    physics->SyncTransforms();
}

WeaponsFixture::Weapon WeaponsFixture::MakeAxe(int skins) {
    Weapon made;
    made.upgrade = MakeFlow<UpgradeFlow>("AxeUpgrade", "Axe");
    made.upgrade->SetConfigIdProvider(ConfigOf(*made.upgrade));
    world->AddObject(*made.upgrade);
    made.flow = MakeFlow<WeaponFlow>("Axe", "Axe");
    // Sharing the upgrade's id is what ties the weapon to it. This has to happen before the weapon
    // is added, since a weapon's init throws when it finds no upgrade.
    made.flow->GetGameObject()->GetComponent<World::WorldObjectIdProvider>()->SetId(made.upgrade->Id());
    made.flow->SetConfigIdProvider(ConfigOf(*made.flow));
    made.view = made.flow->GetGameObject()->CreateChild("View")->AddComponent<WeaponView>();
    for (int i = 0; i < skins; ++i) {
        made.skins.push_back(made.view->GetGameObject()->CreateChild("Skin" + std::to_string(i)));
        // The skins go in by level order, so skin 0 belongs to level 0.
        made.view->Skins().push_back(made.skins.back()->GetTransform());
    }
    made.flow->SetView(made.view);
    world->AddObject(*made.flow);
    // The weapon gets a raw pointer; the fixture keeps the ownership.
    made.flow->SetAgent(agent.get());
    return made;
}

} // namespace Tarnvale::Gameplay::Combat::Testing
