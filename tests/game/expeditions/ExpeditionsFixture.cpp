/*
 * Builds the world the expedition tests run in and tears it down again. The constructor opens the
 * saves over a small catalogue, and Start turns rows into service args and runs Init on a new
 * service. The storages belong to the fixture and not to the service, so a second Start in one
 * test reads what the first one saved, much like a restarted game. Tests therefore write configs,
 * the running scene and saved indexes before they call Start.
 */
#include "tests/game/expeditions/ExpeditionsFixture.h"

#include "game/core/services/Cipher.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "tests/support/SettleWrites.h"
#include "tests/game/GameSaves.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {

namespace {
using Persistence::PersistenceType;

// n must be a single digit: it fills the twelfth place of the last group, so 1 gives an id ending
// in 31.
std::shared_ptr<Consumables::ConsumablePersistenceId> ConsumableId(int n) {
    return Consumables::ConsumablePersistenceId::CreateWithGuid(
        *Core::Guid::TryParse("6d1f3e2b-8c4a-4f7b-9e0d-00000000003" + std::to_string(n)));
}
} // namespace

ExpeditionsFixture::ExpeditionsFixture() {
    using Consumables::ConsumableData;
    using Consumables::ConsumableType;
    catalogue = std::make_shared<Consumables::ConsumablesData>(std::vector<ConsumableData>{
        ConsumableData("Metal", ConsumableId(1), 0, ConsumableType::Regular),
        ConsumableData("Fuel", ConsumableId(2), 10, ConsumableType::Regular),
        ConsumableData("Compass", ConsumableId(3), 0, ConsumableType::Finds),
    });
    OpenSaves(dir.Path(), catalogue);
    // Sits on root because Start hands root's transform to the service as the place of its scene
    // objects.
    auto* tutorial = root->AddComponent<TutorialStandIn>();
    tutorial->id = Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kTutorial), PersistenceType::WorldObject);
}

ExpeditionsFixture::~ExpeditionsFixture() {
    // Null when a test never called Start. The service goes first, so that it asks for no more
    // saves while the pending ones are settled and the storages closed.
    if (service)
        service->Dispose();
    service.reset();
    // Saves the changes asked for run on the thread pool and come back through the loop.
    SettleSaves(loop);
    CloseSaves(loop);
}

// Keys count from 1 and finds from 0: Config(2, "City") gives City_1 with Find0 and City_2 with
// Find1.
nlohmann::json ExpeditionsFixture::Config(int count, const std::string& sceneName) {
    nlohmann::json expeditions = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        expeditions.push_back({{"SceneName", sceneName},
                               {"LocalizedKey", sceneName + "_" + std::to_string(i + 1)},
                               {"Quest", {{"Enemies", 5}, {"Pickups", {{{"Name", "Find" + std::to_string(i)}, {"Amount", 1}}}}}}});
    return {{"EnemyIndicatorRadius", 25}, {"Expeditions", expeditions}};
}

Persistence::PersistenceId ExpeditionsFixture::Id(const std::string& guid) const {
    return Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(guid), PersistenceType::Default);
}

std::shared_ptr<Persistence::PersistentObject> ExpeditionsFixture::Saved(const std::string& guid) const {
    std::shared_ptr<Persistence::PersistentObject> object;
    return level->TryGet(Id(guid), object) ? object : nullptr;
}

// Calling this again overwrites the index and adds no second record. With newRun false, a mark
// that is already saved stays.
void ExpeditionsFixture::SaveIndex(const std::string& guid, int index, bool newRun) {
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*level, Id(guid));
    object->GetOrAdd<Persistence::ExpeditionPersistentComponent>()->SetValue(index);
    if (newRun)
        object->GetOrAdd<Persistence::ExpeditionNewRunPersistentComponent>();
}

ExpeditionsService& ExpeditionsFixture::Start(std::vector<EntryRow> entries) {
    auto args = std::make_shared<ExpeditionsArgsData>();
    for (const auto& row : entries) {
        auto& groups = args->ExpeditionsInfoArgsListArray();
        // Only neighbouring rows share a group: Mines, City, Mines makes three groups. A name with
        // "!" opens a new group even after its own name, and the mark is cut off, so "Mines" then
        // "Mines!" makes two groups both named Mines.
        if (groups.empty() || groups.back().Name != row.group || row.group.ends_with("!")) {
            groups.emplace_back();
            groups.back().Name = row.group.ends_with("!") ? row.group.substr(0, row.group.size() - 1) : row.group;
        }
        auto id = std::make_shared<Persistence::PersistenceIdAsset>();
        id->SetGuid(row.guid);
        ExpeditionsInfoArgs entry;
        entry.Set(row.configId, id);
        groups.back().ExpeditionsInfoArgsArray.push_back(entry);
    }
    // The old service stops before a new one works on the same storages. A reference returned by
    // an earlier Start must not be used after this.
    if (service)
        service->Dispose();
    service = std::make_shared<ExpeditionsService>(configs, level, levels, appQuit, catalogue, consumables, cutscene,
                                                   analytics, world, args, root->GetTransform());
    // Handed over before Init, so it is in place for whatever Init starts.
    if (randomFactory)
        service->SetRandomFactory(randomFactory);
    service->Init();
    return *service;
}

} // namespace Tarnvale::Gameplay::Expeditions::Testing
