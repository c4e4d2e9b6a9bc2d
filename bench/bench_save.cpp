// A level storage of 10,000 objects with two components each. Counters: main_thread_us (the frame's
// share of one auto-save request: the snapshot and the hand-off; the median of the iterations, so
// one slow frame of a busy machine does not decide it; target <= 1,000), capture_us (the snapshot
// alone, median), write_ms (request to file replaced, on the worker), read_ms (Init reading the file
// back, median of a few reads; target <= 1.5 x parse_only_ms), parse_only_ms (a plain JSON parse of
// the same file, the yardstick), file_kb.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/ReactiveValuePersistentComponentFields.h"

namespace Tarnvale::Persistence {

// The shape of a typical building record: a state, a timer and a few counts.
class BenchBuildingPersistentComponent : public PersistentComponent {
public:
    int State = 0;
    float Timer = 0;
    std::int64_t StartTime = 0;
    std::vector<int> Brought;
    static const Engine::FieldList<BenchBuildingPersistentComponent>& Fields() {
        using C = BenchBuildingPersistentComponent;
        // Built once, on the first call, and returned by reference from then on.
        static const Engine::FieldList<C> fields = Engine::FieldList<C>("BenchBuildingPersistentComponent")
                                                       .Field("State", &C::State, Engine::FieldFlag::Public)
                                                       .Field("Timer", &C::Timer, Engine::FieldFlag::Public)
                                                       .Field("StartTime", &C::StartTime, Engine::FieldFlag::Public)
                                                       .Field("Brought", &C::Brought, Engine::FieldFlag::Public);
        return fields;
    }
};

// Adds nothing to its base; it is a type of its own so that it can be registered under its own
// name. The benchmark changes it through SetValue to trigger saves.
class BenchCounterPersistentComponent : public ReactiveValuePersistentComponent<int> {};

} // namespace Tarnvale::Persistence

namespace {

using namespace Tarnvale::Persistence;
using Clock = std::chrono::steady_clock;

constexpr int kObjects = 10000;
constexpr int kRepeats = 5;

// Converts to a floating-point count, so fractions of a microsecond survive.
double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the two middle
// values: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Runs `body` kRepeats times and returns the median of its durations in microseconds.
template <typename Body>
double MedianUs(Body&& body) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = Clock::now();
        body();
        times.push_back(Microseconds(Clock::now() - start));
    }
    return Median(std::move(times));
}

// Lists each persistence type, so the storage has an entry for the WorldObject type that the
// benchmark writes and reads.
std::shared_ptr<PersistenceData> Layout() {
    std::vector<PersistenceDataInfo> infos;
    for (PersistenceType type : kAllPersistenceTypes)
        infos.push_back({type, true});
    return std::make_shared<PersistenceData>("save", "json", PersistentComponentRegistry::kGameNamespace, infos);
}

// Each call returns a new storage over the same directory, layout and file names. That is how a
// later storage finds the file that an earlier one wrote.
std::unique_ptr<LocalPersistenceStorageService> MakeStorage(const std::filesystem::path& dir) {
    // Filled once and then shared as const by all the storages, so building it again is not part
    // of any later call.
    static const auto registry = [] {
        auto r = std::make_shared<PersistentComponentRegistry>();
        r->Register<BenchBuildingPersistentComponent>("BenchBuildingPersistentComponent");
        r->Register<BenchCounterPersistentComponent>("BenchCounterPersistentComponent");
        return std::shared_ptr<const PersistentComponentRegistry>(r);
    }();
    auto storage = std::make_unique<LocalPersistenceStorageService>(Layout(), dir,
                                                                    PersistentObjectJsonConverter::Modules{registry});
    storage->SetFileNamePostfix("_levels");
    storage->SetFileNameEnding("_1");
    return storage;
}

// Steps the loop as a running game would, until the storage reports that its save is over. The
// short sleep leaves the processor to the worker between steps, and adds a little to the measured
// write time.
void StepUntilWritten(Engine::PlayerLoop& loop, LocalPersistenceStorageService& storage) {
    while (storage.IsSaving()) {
        loop.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

// Fills a storage, times one save per iteration, then times capture, plain parse and read-back on
// the result. The later parts depend on the file left by the last save, so the order matters.
void BM_LevelStorageAutoSave(benchmark::State& state) {
    Engine::Log::SetEnabled(false);
    // The process id keeps two runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("tarnvale-bench-save-{}", ::getpid());
    std::filesystem::create_directories(dir);
    // Declared before the storage, so it is still alive when the storage is destroyed.
    Engine::PlayerLoop loop;
    Engine::PlayerLoop* previous = Engine::PlayerLoop::SetCurrent(&loop);
    std::vector<std::shared_ptr<BenchCounterPersistentComponent>> counters;
    {
        auto storage = MakeStorage(dir);
        storage->Init();
        for (int i = 0; i < kObjects; ++i) {
            // The Guid is derived from the index, so each run saves the same 10,000 ids.
            auto object = std::make_shared<PersistentObject>(PersistenceId::CreateWithGuid(
                Tarnvale::Core::Guid::FromName(std::to_string(i)), PersistenceType::WorldObject));
            storage->Add(object);
            auto building = object->Add<BenchBuildingPersistentComponent>();
            // The values vary with the index so that the records differ: object 10 gets State 2,
            // Timer 2.5 and Brought {3, 3}.
            building->State = i % 4;
            building->Timer = static_cast<float>(i) * 0.25f;
            building->StartTime = 1'766'700'000'000LL + i;
            building->Brought = {i % 7, 3};
            counters.push_back(object->Add<BenchCounterPersistentComponent>());
        }
        std::vector<double> mainUs;
        double writeUs = 0;
        int value = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            ++value;
            // The value rises with each iteration, so every save after the first follows a real
            // change. The index follows it, so 30 iterations touch counters 1 to 30, one each.
            counters[static_cast<std::size_t>(value) % counters.size()]->SetValue(value);
            const auto handedOff = Clock::now();
            StepUntilWritten(loop, *storage);
            const auto written = Clock::now();
            // Only the time inside SetValue, before the loop is stepped.
            mainUs.push_back(Microseconds(handedOff - start));
            // Counted from the same start, so it holds the main thread's share as well as the wait
            // for the worker.
            writeUs += Microseconds(written - start);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["main_thread_us"] = Median(std::move(mainUs));
        // A mean, unlike the medians beside it: 30 saves that take 600,000 us in total give 20 ms.
        state.counters["write_ms"] = writeUs / n / 1000.0;
        state.counters["file_kb"] =
            static_cast<double>(std::filesystem::file_size(storage->MainFilePath(PersistenceType::WorldObject))) / 1024.0;

        const auto objects = storage->GetAll();
        // Made outside the timed body, so its construction and destruction are not counted.
        SaveSnapshot snapshot;
        state.counters["capture_us"] = MedianUs([&] { storage->Converter().Capture(objects, snapshot); });
    }
    // Read into memory before the parse is timed, so parse_only_ms holds no disk access, while
    // read_ms does.
    const auto text = Engine::AtomicFile::Read(MakeStorage(dir)->MainFilePath(PersistenceType::WorldObject));
    if (text)
        state.counters["parse_only_ms"] =
            MedianUs([&] { benchmark::DoNotOptimize(nlohmann::json::parse(*text)); }) / 1000.0;
    std::vector<double> readUs;
    // Stays true only if the file could be read and each of the readers returns exactly kObjects
    // objects.
    bool whole = text.has_value();
    for (int i = 0; i < kRepeats; ++i) {
        // A new storage for each repeat, built before the clock starts, so Init loads the file
        // from scratch each time.
        auto reader = MakeStorage(dir);
        const auto readStart = Clock::now();
        reader->Init();
        readUs.push_back(Microseconds(Clock::now() - readStart));
        whole = whole && reader->GetAll().size() == static_cast<std::size_t>(kObjects);
    }
    state.counters["read_ms"] = Median(std::move(readUs)) / 1000.0;
    if (!whole)
        state.SkipWithError("the file did not read back whole");
    // Must come before `loop` goes out of scope, or the current-loop pointer would be left
    // dangling.
    Engine::PlayerLoop::SetCurrent(previous);
    std::filesystem::remove_all(dir);
}

// A fixed 30 iterations give the median enough samples; being even, it averages the 15th and 16th.
BENCHMARK(BM_LevelStorageAutoSave)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
