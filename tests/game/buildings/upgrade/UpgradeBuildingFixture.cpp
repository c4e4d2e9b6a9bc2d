/*
 * Sets up a bench and its weapon under one root object and registers them in a world service that
 * can be torn down and rebuilt. The constructor makes what outlives a restart, such as the
 * components, the weapon data and the vibration service. OpenScope makes what does not, the child
 * container and the world service. Start needs an open scope, and Stop has to run before that
 * scope goes.
 */
#include "tests/game/buildings/upgrade/UpgradeBuildingFixture.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

void RecordingUpgradeAnalytics::ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage* message) {
    // Stays -1 when the message is null, has no level, or holds it as anything but a 32-bit
    // integer.
    int level = -1;
    if (message)
        if (const auto* value = message->Find("level"))
            if (const auto* number = std::get_if<std::int32_t>(&value->Value))
                level = *number;
    events.emplace_back(key, level);
}

UpgradeBuildingFixture::UpgradeBuildingFixture() {
    // Rows count from level 0: the first is the free starting level, and a weapon at level 0 pays
    // the second, Wood 20 and Coins 10, to reach level 1.
    configs->records["Hammer"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
        {"Price": [], "Damage": 10},
        {"Price": [{"Name": "Wood", "Amount": 20}, {"Name": "Coins", "Amount": 10}], "Damage": 16, "Duration": 30,
         "ConsumablePrices": [
            {"Consumable": {"Name": "Wood", "Amount": 1}, "Price": {"Name": "Coins", "Amount": 1}},
            {"Consumable": {"Name": "Stone", "Amount": 1}, "Price": {"Name": "Coins", "Amount": 1}},
            {"Consumable": {"Name": "Coins", "Amount": 1}, "Price": {"Name": "Crystals", "Amount": 1}}],
         "RewardedAdConsumablesAmounts": [{"Name": "Wood", "Amount": 10}, {"Name": "Stone", "Amount": 5},
                                          {"Name": "Coins", "Amount": 5}]},
        {"Price": [{"Name": "Wood", "Amount": 40}, {"Name": "Stone", "Amount": 20}], "Damage": 24, "Duration": 90}]}})");

    Core::VibrationServiceParams params;
    params.Cooldown = 0;
    auto prefs = std::make_shared<Core::EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(dir / "prefs.json"));
    // The loop belongs to the fixture, so this pointer is made with an empty owner and never
    // deletes it.
    vibration = std::make_shared<Core::VibrationService>(
        prefs, haptics, std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), params);
    vibration->Init();

    args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    // The weapon data and the weapon's provider share this one id, so both speak of the same
    // weapon.
    weaponId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    weapons = std::make_shared<Combat::WeaponsData>(std::vector<Combat::WeaponData>{Combat::WeaponData(
        "Hammer", weaponId, World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()), 1)});

    auto* weaponObject = root->CreateChild("HammerUpgrade");
    auto* weaponProvider = weaponObject->AddComponent<World::WorldObjectIdProvider>();
    weaponProvider->SetId(weaponId);
    auto* config = weaponObject->AddComponent<World::ConfigIdProvider>();
    config->SetId("Hammer");
    weapon = weaponObject->AddComponent<Combat::UpgradeFlow>();
    weapon->SetIdProvider(weaponProvider);
    weapon->SetConfigIdProvider(config);

    auto* benchObject = root->CreateChild("WeaponBench");
    auto* benchProvider = benchObject->AddComponent<World::WorldObjectIdProvider>();
    benchProvider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    bench = benchObject->AddComponent<UpgradeBuildingFlow>();
    bench->SetIdProvider(benchProvider);
    bench->SetWeaponIdProvider(weaponProvider);
    OpenScope();
}

UpgradeBuildingFixture::~UpgradeBuildingFixture() {
    Stop();
    scope.reset();
}

void UpgradeBuildingFixture::OpenScope() {
    scope = std::make_unique<Engine::DiContainer>(container.get());
    world = std::make_shared<World::WorldObjectsService>(args, *scope);
    scope->Bind<World::WorldObjectsService>().FromInstance(world);
    scope->Bind<Combat::WeaponsData>().FromInstance(weapons);
    scope->Bind<Services::Analytics::IAnalyticsService>().FromInstance(
        std::static_pointer_cast<Services::Analytics::IAnalyticsService>(analytics));
    scope->Bind<Core::VibrationService>().FromInstance(vibration);
    scope->Bind<Services::Notifications::IPushNotificationService>().FromInstance(
        std::static_pointer_cast<Services::Notifications::IPushNotificationService>(reminders));
}

void UpgradeBuildingFixture::Start() {
    // The bench looks for the weapon's flow while it is being added, so the weapon has to be
    // registered first.
    world->AddObject(*weapon);
    world->AddObject(*bench);
    // The task is kept because the bench's run goes on over later frames; Stop drops it after
    // clearing the bench.
    runs.push_back(bench->RunAsync());
}

void UpgradeBuildingFixture::Stop() {
    if (world)
        world->Dispose();
    bench->Clear();
    weapon->Clear();
    runs.clear();
}

void UpgradeBuildingFixture::RestartAll() {
    // Stop still works on the old world, so the resets follow it. The components keep their ids
    // through the restart, which lets them find their saved values again once the new scope is
    // open.
    Stop();
    scope.reset();
    world.reset();
    Restart();
    OpenScope();
    Start();
}

} // namespace Tarnvale::Gameplay::Buildings::Testing
