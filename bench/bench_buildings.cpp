/*
 * Measures the per-frame cost of building timers: unlock countdowns alone, then with craft batches
 * or with trades and collectors beside them. BenchLevel builds the common ground, a scene with
 * real persistence, a consumables service and a container the flows are initialised from, and the
 * other setups add their buildings to it. Each benchmark starts its timers, steps warm-up frames,
 * then times single frames and counts the allocations inside them. Afterwards it checks that the
 * timers it added were still running, and reports an error if not. Teardown clears the flows,
 * steps a frame and waits for pending saves before the storages and their folder go.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingView.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/Cipher.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/world/ConfigIdProvider.h"
#include "game/services/notifications/IPushNotificationService.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/support/SettleWrites.h"
#include "tests/game/RecordConfigs.h"

using namespace Tarnvale;

namespace {

// Also the amount of Wood granted at setup, since each plot costs one.
constexpr int kCountdowns = 500;

using Configs = Tarnvale::Testing::RecordConfigs;

// Hands back an empty disposable rather than null, so a caller can dispose of the handle as usual.
class NoBlocks final : public Gameplay::Ui::IPlayerInputBlocker {
public:
    std::shared_ptr<Engine::IDisposable> BlockInput() override { return Engine::Disposable::Empty(); }
};

// Drops each request, so the flows can register notifications without any platform behind them.
class NoNotifications final : public Services::Notifications::IPushNotificationService {
public:
    void Init(Engine::CancellationToken) override {}
    void RegisterUnlockNotification(const Persistence::PersistenceId&, float) override {}
    void RegisterCraftNotification(const Persistence::PersistenceId&, float) override {}
    void RegisterUpgradeNotification(float) override {}
};

// Builds a new layout on each call, so the two storages do not share one. Both get the same base
// name, and the postfix set on each storage keeps their files apart.
std::shared_ptr<Persistence::PersistenceData> Layout() {
    std::vector<Persistence::PersistenceDataInfo> infos;
    for (Persistence::PersistenceType type : Persistence::kAllPersistenceTypes)
        infos.push_back({type, true});
    return std::make_shared<Persistence::PersistenceData>("save", "json",
                                                          Persistence::PersistentComponentRegistry::kGameNamespace, infos);
}

/// A base level of kCountdowns timed plots, each with its view (no popup open), all counting down
/// a long timer over real storages in a temporary folder.
struct BenchLevel {
    // Members are destroyed in reverse order, so the folder declared first outlives the storages
    // that write into it, and the loop outlives the scene, the services and the tasks stepped by
    // it. Keep this order when adding a member.
    Testing::TempDir dir;
    Testing::LoopStepper loop{1.0f / 60.0f};
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* root = scene->CreateGameObject("World");
    // The empty owner makes this a non-owning pointer to the loop member, which is declared
    // earlier and so outlives the time service.
    std::shared_ptr<Core::TimeService> time = std::make_shared<Core::TimeService>(
        std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), std::make_shared<Engine::FakeUtcClock>());
    std::shared_ptr<Configs> configs = std::make_shared<Configs>();
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> levelStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::shared_ptr<Consumables::ConsumablesService> consumables;
    Engine::DiContainer container;
    std::vector<Gameplay::Buildings::UnlockBuildingFlow*> flows;
    std::vector<Engine::Task<>> runs;

    BenchLevel() {
        auto registry = std::make_shared<Persistence::PersistentComponentRegistry>();
        Persistence::RegisterPersistentComponents(*registry);
        const Persistence::PersistentObjectJsonConverter::Modules modules{registry};
        sharedStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(Layout(), dir.Path(), modules);
        // Both storages write to the same folder under the same base name. Without different
        // postfixes the shared and level saves would collide.
        sharedStorage->SetFileNamePostfix(Persistence::SharedPersistenceService::kFileNamePostfix);
        levelStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(Layout(), dir.Path(), modules);
        levelStorage->SetFileNamePostfix(Persistence::LevelPersistenceService::kFileNamePostfix);
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        level = std::make_shared<Persistence::LevelPersistenceService>(levelStorage);
        // The level is chosen before Init, and both persistence services are initialised before
        // the consumables service built on them.
        level->SetLevelIndex(0);
        shared->Init();
        level->Init();
        // The same id goes into the catalogue entry below, which ties it to the name "Wood" that
        // the price records and ChangeAmount use. TryParse gives an optional, and dereferencing it
        // relies on the literal being a valid guid.
        auto wood = Consumables::ConsumablePersistenceId::CreateWithGuid(
            *Core::Guid::TryParse("5b0c1d2e-3f40-4a5b-8c6d-000000000001"));
        auto catalogue = std::make_shared<Consumables::ConsumablesData>(std::vector<Consumables::ConsumableData>{
            Consumables::ConsumableData("Wood", wood, 0, Consumables::ConsumableType::Regular)});
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, catalogue, std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();
        // The duration is made huge so that no plot finishes during the measured frames. The price
        // is a single entry of one Wood, which the pay-in in the loop below matches.
        configs->records["Plot"] = nlohmann::json::parse(R"({"UnlockDuration": 1e7, "UnlockPrice": [{"Name": "Wood", "Amount": 1}]})");

        // All bindings are made before the first flow is initialised, as Init is given this
        // container. Interfaces are bound through a cast to the interface pointer, because the
        // objects are held by their concrete types.
        container.Bind<Persistence::LevelPersistenceService>().FromInstance(level);
        container.Bind<Consumables::ConsumablesService>().FromInstance(consumables);
        container.Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
        container.Bind<Core::TimeService>().FromInstance(time);
        container.Bind<Gameplay::Ui::IPlayerInputBlocker>().FromInstance(
            std::static_pointer_cast<Gameplay::Ui::IPlayerInputBlocker>(std::make_shared<NoBlocks>()));
        container.Bind<Services::Notifications::IPushNotificationService>().FromInstance(
            std::static_pointer_cast<Services::Notifications::IPushNotificationService>(std::make_shared<NoNotifications>()));

        // Enough for every plot and no more: 500 plots at 1 Wood each take 500.
        consumables->ChangeAmount("Wood", kCountdowns, Consumables::TransactionSource("Bench", "Bench"));
        for (int i = 0; i < kCountdowns; ++i) {
            auto* object = root->CreateChild("Plot_" + std::to_string(i));
            auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
            // A new guid for each plot gives each its own identity in the level, though all of
            // them read the one "Plot" record.
            provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            auto* config = object->AddComponent<World::ConfigIdProvider>();
            config->SetId("Plot");
            auto* flow = object->AddComponent<Gameplay::Buildings::UnlockBuildingFlow>();
            // Both providers are attached before Init.
            flow->SetIdProvider(provider);
            flow->SetConfigIdProvider(config);
            object->AddComponent<Gameplay::Buildings::UnlockBuildingView>();
            flow->Init(container);
            // The task is kept in runs for the life of the level rather than dropped while the
            // flow is still working.
            runs.push_back(flow->RunAsync());
            // Pays the whole price at once: one unit towards entry 0, the only entry.
            // CompletePrice then closes the payment so the countdown can begin.
            flow->BringConsumables(0, 1);
            flow->CompletePrice();
            flows.push_back(flow);
        }
        loop.Step(2); // every countdown has started
        Settle();
    }
    ~BenchLevel() {
        // This body runs before any member is destroyed, so the flows are cleared, given one last
        // frame and their saves finished while the scene, storages and folder are all still there.
        for (auto* flow : flows)
            flow->Clear();
        loop.Step(1);
        Settle();
    }
    /// Lets the writes of the pay-ins finish: they allocate on the thread pool, outside any frame.
    void Settle() {
        // Both storages are polled, as either may have a write in flight.
        Tarnvale::Testing::SettleWrites(loop, [&] { return sharedStorage->IsSaving() || levelStorage->IsSaving(); });
    }
};

// One frame of a base level with kCountdowns unlock countdowns running and their popups closed.
void BM_UnlockCountdowns(benchmark::State& state) {
    BenchLevel level;
    level.loop.Step(60); // warmed up: whatever grows once has grown
    // Counted inside the frames only: the benchmark's own start allocates once per run.
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // A new counter for each iteration, so it sees only what is allocated during this one
        // step.
        const Testing::AllocationCounter frame;
        level.loop.Step(1);
        allocations += frame.Count();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["countdowns"] = kCountdowns;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // With kIsRate and kInvert the library reports elapsed time divided by this value, and the
    // 1e-9 turns seconds into nanoseconds. For example, 1,000 frames of 500 countdowns give 5e-4;
    // if they took 0.05 s, the result is 0.05 / 5e-4 = 100 ns per countdown.
    state.counters["ns_per_countdown"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCountdowns * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Guards the figures: a plot that never started or has already finished would make the frame
    // look cheaper than it is. One such plot is enough to turn the run into an error.
    bool running = true;
    for (auto* flow : level.flows)
        running = running && flow->GetState() == Persistence::UnlockBuildingStates::Progress &&
                  flow->TimeLeft().Value() > 0;
    if (!running)
        state.SkipWithError("a countdown was not running");
}
BENCHMARK(BM_UnlockCountdowns)->Unit(benchmark::kMicrosecond);

constexpr int kCraftCountdowns = 100;

// One frame of the same level with kCraftCountdowns craft batches working beside its unlock
// countdowns, their popups closed.
void BM_CraftCountdowns(benchmark::State& state) {
    BenchLevel level;
    // Added after the level is built but before any mill asks for it. As with the plots, the long
    // duration keeps each batch working through the whole measurement.
    level.configs->records["Mill"] = nlohmann::json::parse(
        R"({"CraftPrice": [{"Name": "Wood", "Amount": 1}], "CraftDuration": 1e5, "CraftResult": {"Name": "Wood", "Amount": 1}})");
    // A second grant on top of the plots' own: 100 mills with a CraftPrice of 1 Wood need 100.
    level.consumables->ChangeAmount("Wood", kCraftCountdowns, Consumables::TransactionSource("Bench", "Bench"));
    std::vector<Gameplay::Buildings::CraftBuildingFlow*> crafts;
    for (int i = 0; i < kCraftCountdowns; ++i) {
        auto* object = level.root->CreateChild("Mill_" + std::to_string(i));
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("Mill");
        auto* flow = object->AddComponent<Gameplay::Buildings::CraftBuildingFlow>();
        flow->SetIdProvider(provider);
        flow->SetConfigIdProvider(config);
        object->AddComponent<Gameplay::Buildings::CraftBuildingView>();
        flow->Init(level.container);
        // Stored with the level's tasks, so it lives until the level is destroyed, after this
        // function's own locals are gone.
        level.runs.push_back(flow->RunAsync());
        // The result is not looked at here. A mill that failed to start would be caught by the
        // Work check after the measurement.
        flow->TryStartCraft();
        crafts.push_back(flow);
    }
    level.loop.Step(60);
    // Waits for saves started during setup, so their allocations on other threads do not fall into
    // the counted frames.
    level.Settle();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const Testing::AllocationCounter frame;
        level.loop.Step(1);
        allocations += frame.Count();
    }
    // The plots of the base level go on counting down in the same frames, so the total is 500 +
    // 100 = 600.
    state.counters["countdowns"] = kCountdowns + kCraftCountdowns;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The states are read before the flows are cleared below, since clearing could change what is
    // being checked.
    bool working = true;
    for (auto* flow : crafts)
        working = working && flow->GetState() == Persistence::CraftBuildingStates::Work && flow->TimeLeft().Value() > 0;
    // These flows are not in level.flows, so the level's destructor would not clear them. Done
    // here, they still get the frame and the wait for saves that the destructor runs next.
    for (auto* flow : crafts)
        flow->Clear();
    if (!working)
        state.SkipWithError("a craft batch was not working");
}
BENCHMARK(BM_CraftCountdowns)->Unit(benchmark::kMicrosecond);
constexpr int kTradePosts = 50;
constexpr int kTradesPerPost = 4;
constexpr int kCollectors = 50;

/// kTradePosts x kTradesPerPost running trades and kCollectors collectors reloading, without
/// views, over the same kind of level as above. The bench's catalogue holds one consumable and a
/// post names each result once, so the trades run one per post: the same timer loops, as many.
struct TimersLevel {
    // Declared first, so the level outlives the tasks and flow pointers kept beside it.
    BenchLevel base;
    std::vector<World::WorldObjectFlow*> flows;
    std::vector<Engine::Task<>> runs;

    TimersLevel() {
        // An empty TradePrice leaves nothing to pay. The nested braces become JSON objects because
        // each inner pair starts with a string, while the empty price list needs an explicit
        // array().
        const nlohmann::json trade = {{"TradePrice", nlohmann::json::array()}, {"TradeDuration", 1e7},
                                      {"TradeResult", {{"Name", "Wood"}, {"Amount", 1}}}};
        base.configs->records["Collector"] =
            nlohmann::json::parse(R"({"WorkDuration": 20, "Stages": 4, "ReloadDuration": 1e7, "Reward": [{"Name": "Wood", "Amount": 1}]})");
        // The array() call keeps the list a list even with one trade in it. Records must be in
        // place before Make initialises a flow that names them.
        base.configs->records["Post"] = {{"TradeInfoList", nlohmann::json::array({trade})}};
        // Makes 50 x 4 = 200 posts with one trade each. Every entry is put straight into Work
        // after its flow has been started, so no trade has to be begun the way a player would.
        for (int i = 0; i < kTradePosts * kTradesPerPost; ++i)
            for (auto& entry : MakeTrade("Post_" + std::to_string(i))->Entries())
                entry.SetState(Persistence::TradeBuildingState::Work);
        for (int i = 0; i < kCollectors; ++i) {
            auto* flow = Make<Gameplay::Buildings::CollectorBuildingFlow>("Collector_" + std::to_string(i), "Collector");
            // A work time below zero stands for work that is already over. The collector should
            // then reach Done and count down its reload, which is the state the benchmark checks
            // for at the end.
            flow->CollectorPersistent()->SetCurrentWorkTime(-1.0f);
        }
        base.loop.Step(3); // every timer has started
        base.Settle();
    }
    ~TimersLevel() {
        // Clears only the flows made here and lets them finish. The destructor of base then does
        // the same for the plots, so its storages are still usable at this point.
        for (auto* flow : flows)
            flow->Clear();
        base.loop.Step(1);
        base.Settle();
    }
    Gameplay::Buildings::TradeBuildingFlow* MakeTrade(const std::string& name) {
        return Make<Gameplay::Buildings::TradeBuildingFlow>(name, "Post");
    }
    template <typename T>
    T* Make(const std::string& name, const std::string& configId) {
        // Creates one building of type T: both id providers are attached first, then the flow is
        // initialised and started. T must derive from WorldObjectFlow, since the flow is stored as
        // one for the teardown and the final check. The scene owns the object, so the returned
        // pointer is good only while the level lives.
        auto* object = base.root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId(configId);
        auto* flow = object->AddComponent<T>();
        flow->SetIdProvider(provider);
        flow->SetConfigIdProvider(config);
        flow->Init(base.container);
        runs.push_back(flow->RunAsync());
        flows.push_back(flow);
        return flow;
    }
};

// One frame of a base level with kTradePosts x kTradesPerPost running trades and kCollectors
// collectors reloading (beside the unlock countdowns of BenchLevel).
void BM_TradeAndCollectorTimers(benchmark::State& state) {
    TimersLevel level;
    // Lets one-time growth happen before counting starts.
    level.base.loop.Step(60);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const Testing::AllocationCounter frame;
        level.base.loop.Step(1);
        allocations += frame.Count();
    }
    const auto frames = static_cast<double>(state.iterations());
    // Counts trades, not posts' slots: 50 x 4 = 200, each on a post of its own.
    state.counters["trade_timers"] = kTradePosts * kTradesPerPost;
    state.counters["collectors"] = kCollectors;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    bool running = true;
    // The list mixes both kinds of building, so the casts pick the check for each flow. A trade
    // has to be in Work and a collector in Done, and both need time left on their timers.
    for (auto* flow : level.flows) {
        if (auto* trade = dynamic_cast<Gameplay::Buildings::TradeBuildingFlow*>(flow))
            for (auto& entry : trade->Entries())
                running = running && entry.State() == Persistence::TradeBuildingState::Work && entry.TimeLeft.Value() > 0;
        if (auto* collector = dynamic_cast<Gameplay::Buildings::CollectorBuildingFlow*>(flow))
            running = running && collector->GetState() == Persistence::CollectorBuildingState::Done &&
                      collector->TimeLeft().Value() > 0;
    }
    if (!running)
        state.SkipWithError("a timer was not running");
}
BENCHMARK(BM_TradeAndCollectorTimers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
