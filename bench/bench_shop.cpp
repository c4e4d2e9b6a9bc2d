/*
 * Times one stepped frame of a shop whose daily cards and special slots are counting down, and
 * averages the allocations made in it. The fixture builds from the bottom up: two storages in one
 * temporary folder, the shared and level persistence services over them, the consumables service
 * over those, and the shop on top. The persistence and consumables services are each initialised
 * before the next layer receives them. Countdowns and saves both move on through the same loop, so
 * time passes only when the benchmark steps it. A last check on the card countdown rejects a run
 * that timed an idle shop.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/Cipher.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/EngineRandomImpl.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/shop/ShopData.h"
#include "game/shop/service/IShopWeapon.h"
#include "game/shop/service/ShopService.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/support/SettleWrites.h"
#include "tests/game/RecordConfigs.h"

using namespace Tarnvale;

namespace {

constexpr int kSlots = 8;

using Configs = Tarnvale::Testing::RecordConfigs;

// Gives the same answer whatever weapon is asked for: one shared id and a stored level of 2.
class Weapon final : public Shop::IShopWeapon {
public:
    std::shared_ptr<World::WorldObjectId> id = std::make_shared<World::WorldObjectId>();
    Engine::ReactiveProperty<int> level{2};
    std::shared_ptr<World::WorldObjectId> GetWeaponByType(const World::WorldObjectId&) override { return id; }
    // The pointer leads to a member, so it holds only while this Weapon lives. The shop is handed
    // the Weapon as a shared_ptr.
    const Engine::IReadOnlyReactiveProperty<int>* GetStoredLevel(const World::WorldObjectId&) override { return &level; }
};

// Enables every persistence type in the list. Each call builds a new object, so the two storages
// do not share one.
std::shared_ptr<Persistence::PersistenceData> Layout() {
    std::vector<Persistence::PersistenceDataInfo> infos;
    for (Persistence::PersistenceType type : Persistence::kAllPersistenceTypes)
        infos.push_back({type, true});
    return std::make_shared<Persistence::PersistenceData>("save", "json",
                                                          Persistence::PersistentComponentRegistry::kGameNamespace, infos);
}

/// A shop with its daily card set and kSlots special slots counting down over real storages in a
/// temporary folder.
struct BenchShop {
    // Declared first and so destroyed last, after the storages that write into the folder.
    Testing::TempDir dir;
    Testing::LoopStepper loop{1.0f / 60.0f};
    // The shared_ptr is built on an empty owner, so it carries the loop's address but never
    // deletes it. The loop is a member declared above, which makes it outlive this service.
    std::shared_ptr<Core::TimeService> time = std::make_shared<Core::TimeService>(
        std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), std::make_shared<Engine::FakeUtcClock>());
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> levelStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::shared_ptr<Consumables::ConsumablesService> consumables;
    std::shared_ptr<Shop::ShopService> shop;

    BenchShop() {
        auto registry = std::make_shared<Persistence::PersistentComponentRegistry>();
        Persistence::RegisterPersistentComponents(*registry);
        const Persistence::PersistentObjectJsonConverter::Modules modules{registry};
        sharedStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(Layout(), dir.Path(), modules);
        // Both storages use the same folder and equal layouts. Each gets the postfix of its own
        // service, before that service's Init runs.
        sharedStorage->SetFileNamePostfix(Persistence::SharedPersistenceService::kFileNamePostfix);
        levelStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(Layout(), dir.Path(), modules);
        levelStorage->SetFileNamePostfix(Persistence::LevelPersistenceService::kFileNamePostfix);
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        level = std::make_shared<Persistence::LevelPersistenceService>(levelStorage);
        level->SetLevelIndex(0);
        shared->Init();
        level->Init();
        // TryParse's result is dereferenced unchecked, so the text must stay a well-formed guid.
        // This one id serves as item and price throughout the shop.
        auto wood = Consumables::ConsumablePersistenceId::CreateWithGuid(*Core::Guid::TryParse("5b0c1d2e-3f40-4a5b-8c6d-000000000002"));
        auto catalogue = std::make_shared<Consumables::ConsumablesData>(std::vector<Consumables::ConsumableData>{
            Consumables::ConsumableData("Wood", wood, 0, Consumables::ConsumableType::Regular)});
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, catalogue, std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();

        auto data = std::make_shared<Shop::ShopData>();
        data->PersistenceId = std::make_shared<Persistence::PersistenceIdAsset>();
        data->PersistenceId->SetGuid("5b0c1d2e3f404a5b8c6d000000000010");
        data->LevelWeaponTypeId = std::make_shared<World::WorldObjectId>();
        Shop::ShopSoftCurrencyItemData item;
        item.Name = "wood";
        item.Id = wood;
        item.PriceId = wood;
        item.AmountBase = 10;
        item.PricePerConsumable = 1;
        data->SoftCurrencyData.Data.push_back({{item}});
        data->CardsData.Data.push_back({{item}});
        // Large enough to keep the countdown running through the measured frames. If it reached
        // zero, the benchmark would end with its error.
        data->CardsData.RefreshTime = 1e7f;
        for (int i = 0; i < kSlots; ++i) {
            Shop::ShopSpecialItemsDataRecord record;
            record.ItemId = std::make_shared<Core::ScriptableIdAsset>();
            // A new guid per record keeps the slots apart although they all sell the same item.
            record.ItemId->SetGuid(Core::Guid::NewGuid().ToString());
            Shop::ShopSpecialItemData special;
            special.Name = "special_" + std::to_string(i);
            special.Id = wood;
            special.AmountBase = 5;
            // Two equal entries under one name, matched by the two purchases made below on every
            // second slot.
            record.Data = {special, special};
            record.RefreshTime = 1e7f;
            data->SpecialItemsData.Records.push_back(record);
        }
        auto configs = std::make_shared<Configs>();
        Shop::ShopServiceArgs args;
        args.ConfigId = "ShopConfig";
        shop = std::make_shared<Shop::ShopService>(data, consumables, catalogue, std::make_shared<Weapon>(), time, shared, configs,
                                                   nullptr, nullptr, std::make_shared<Utils::Random::EngineRandomImpl>(), args);
        shop->Init();
        // The task is dropped, not awaited. It goes on as the loop is stepped, until the
        // destructor disposes the shop.
        shop->RunAsync().Forget();
        // Half the slots wait in Refresh, counting down; the others wait Free.
        for (int i = 0; i < kSlots; i += 2) {
            const auto& name = (*shop->GetSpecialItems())[i]->Data->Name;
            shop->PurchaseSpecialItem(name);
            shop->PurchaseSpecialItem(name);
        }
        // Lets the work begun by the purchases run, then waits for the saves, so that neither
        // falls into a measured frame.
        loop.Step(2);
        Settle();
    }
    // Disposes the shop while its services still exist, gives the loop one more step, and waits
    // for the saves before the folder goes.
    ~BenchShop() {
        shop->Dispose();
        loop.Step(1);
        Settle();
    }
    // Steps the loop for as long as either storage reports a save in progress.
    void Settle() {
        Tarnvale::Testing::SettleWrites(loop, [&] { return sharedStorage->IsSaving() || levelStorage->IsSaving(); });
    }
};

// One frame of the shop's countdowns: the daily card loop and kSlots slot loops.
void BM_ShopCountdowns(benchmark::State& state) {
    BenchShop bench;
    // Sixty steps of 1/60 s are one second of warm-up outside the timing.
    bench.loop.Step(60);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // A new counter per iteration, read right after the step, leaves out what the benchmark's
        // own loop allocates.
        const Testing::AllocationCounter frame;
        bench.loop.Step(1);
        allocations += frame.Count();
    }
    state.counters["slots"] = kSlots;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (!(bench.shop->DailyTimeLeft().Value() > 0))
        state.SkipWithError("the card countdown was not running");
}
BENCHMARK(BM_ShopCountdowns)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
