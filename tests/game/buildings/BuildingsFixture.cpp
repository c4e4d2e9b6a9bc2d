/*
 * Sets up and tears down the level that the building tests run against. The constructor makes the
 * time service on the fixture's own loop and calls Open, which opens the storages and binds the
 * services into a new container. Restart saves, drops the container, closes the storages and calls
 * Open again, while the time service, configs, input blocker and notifications carry over as the
 * same objects.
 */
#include "tests/game/buildings/BuildingsFixture.h"

#include "engine/scene/SceneLoopSystem.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

namespace {
using Persistence::PersistenceType;

std::shared_ptr<const Consumables::ConsumablesData> Catalogue() {
    // n must be a single digit: the typed text leaves one digit to fill, so id(3) ends in
    // 000000000023, and a longer number would not parse to a GUID that can be dereferenced.
    auto id = [](int n) {
        return Consumables::ConsumablePersistenceId::CreateWithGuid(
            *Core::Guid::TryParse("6d1f3e2b-8c4a-4f7b-9e0d-00000000002" + std::to_string(n)));
    };
    using Consumables::ConsumableData;
    using Consumables::ConsumableType;
    return std::make_shared<Consumables::ConsumablesData>(std::vector<ConsumableData>{
        ConsumableData("Wood", id(1), 0, ConsumableType::Regular, "Wood"),
        ConsumableData("Stone", id(2), 0, ConsumableType::Regular, "Stone"),
        ConsumableData("Coins", id(3), 0, ConsumableType::Soft),
        ConsumableData("Crystals", id(4), 0, ConsumableType::Hard),
    });
}
} // namespace

BuildingsFixture::BuildingsFixture() {
    // The aliasing pointer owns nothing. The loop is a member declared before time, so it is
    // destroyed after it.
    time = std::make_shared<Core::TimeService>(std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()),
                                               clock);
    Open();
}

BuildingsFixture::~BuildingsFixture() {
    Settle();
    {
        // One frame is stepped with the scene system attached after Destroy, while the container
        // and the storages still exist.
        Engine::SceneLoopSystem frames(loop.Loop(), manager);
        Engine::GameObject::Destroy(root);
        loop.Step(1);
    }
    container.reset();
    CloseSaves(loop);
}

void BuildingsFixture::Open() {
    OpenSaves(dir.Path(), Catalogue());
    container = std::make_unique<Engine::DiContainer>();
    container->Bind<Persistence::LevelPersistenceService>().FromInstance(level);
    container->Bind<Consumables::ConsumablesService>().FromInstance(consumables);
    container->Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
    container->Bind<Core::TimeService>().FromInstance(time);
    container->Bind<Ui::IPlayerInputBlocker>().FromInstance(std::static_pointer_cast<Ui::IPlayerInputBlocker>(input));
    container->Bind<Services::Notifications::IPushNotificationService>().FromInstance(
        std::static_pointer_cast<Services::Notifications::IPushNotificationService>(notifications));
}

void BuildingsFixture::Restart() {
    ForceLevelSave(loop);
    // Anything a test bound for itself goes with the container and has to be bound again after
    // Restart.
    container.reset();
    CloseSaves(loop);
    Open();
}

void BuildingsFixture::Settle() {
    SettleSaves(loop);
}

std::string BuildingsFixture::WorldObjectFile() const {
    return SaveFile(Persistence::PersistenceType::WorldObject);
}

void BuildingsFixture::Give(const std::string& name, int amount) {
    consumables->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
}

int BuildingsFixture::Amount(const std::string& name) {
    int amount = 0;
    // The name must be in the catalogue, as its data is dereferenced.
    consumables->TryGetAmount(*consumables->Data().GetData(name)->Id(), amount);
    return amount;
}

UnlockBuildingFlow* BuildingsFixture::MakeBuilding(const std::string& name, const std::string& configId) {
    return MakeFlowObject<UnlockBuildingFlow>(name, configId);
}

} // namespace Tarnvale::Gameplay::Buildings::Testing
