/*
 * Times the refresh of two task panels with four rows each, as a task screen would do it every
 * frame, and averages the allocations. The fixture first builds persistence and a stocked
 * consumables service, then a small scene in which each panel has its own row template and pool.
 * Price list, catalogue and stock are shared by both panels, so they must be filled before the
 * first panel is made. Each iteration changes the amount held and refreshes craft, then trade. At
 * the end the row counts are checked and the panels hidden.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale;

namespace {

// The position in this list also sets the price and the starting stock of each input.
const char* const kInputs[] = {"Wood", "Stone", "Metal", "Fuel"};

/// A craft or trade panel's rows and their per-frame refresh, without the rest of a level.
class RowsPanel final : public Gameplay::Tutorial::TutorialScreenRequiredItem {
public:
    // Empty because the benchmark makes and refreshes the rows directly, through Make and Refresh.
    void Run(Gameplay::Tutorial::ITutorialInfo&, Gameplay::Tutorial::ITutorialUnlockPriceFlow*) override {}
    void Hide() override { ClearItems(); }
    void Make(const std::vector<Consumables::RewardAmountConfig>& price) { SetItems(price); }
    // The 5 and the 1 stay fixed, so from one frame to the next only `have` differs.
    void Refresh(const std::vector<Consumables::RewardAmountConfig>& price, int have, Consumables::ConsumablesService& stock) {
        RefreshTaskItems(price, 5, have, 1, stock);
    }

protected:
    void OnInit() override {}
};

// Called once for each storage, with every persistence type switched on.
std::shared_ptr<Persistence::PersistenceData> Layout() {
    std::vector<Persistence::PersistenceDataInfo> infos;
    for (Persistence::PersistenceType type : Persistence::kAllPersistenceTypes)
        infos.push_back({type, true});
    return std::make_shared<Persistence::PersistenceData>("save", "json",
                                                          Persistence::PersistentComponentRegistry::kGameNamespace, infos);
}

/// The task screen's craft and trade panels, four rows each, over a real ledger.
struct BenchPanels {
    // Outlives all other members, since members are destroyed in reverse order and the storages
    // keep their files here.
    Testing::TempDir dir;
    Engine::ComponentTypeRegistry types;
    Engine::SceneManager manager;
    // Initialised from the manager, so it has to be declared after it.
    Engine::Scene* scene = manager.CreateScene("Level");
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::shared_ptr<Consumables::ConsumablesData> catalogue;
    std::shared_ptr<Consumables::ConsumablesService> consumables;
    std::vector<Consumables::RewardAmountConfig> price;
    // Plain pointers to components in the scene; they hold only as long as the manager keeps that
    // scene.
    RowsPanel* craft = nullptr;
    RowsPanel* trade = nullptr;

    BenchPanels() {
        // Pooled row copies find their own parts through the row view's registered fields.
        Gameplay::Ui::RegisterPresentationTypes(types);
        auto registry = std::make_shared<Persistence::PersistentComponentRegistry>();
        Persistence::RegisterPersistentComponents(*registry);
        const Persistence::PersistentObjectJsonConverter::Modules modules{registry};
        auto sharedStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(Layout(), dir.Path(), modules);
        sharedStorage->SetFileNamePostfix(Persistence::SharedPersistenceService::kFileNamePostfix);
        auto levelStorage = std::make_shared<Persistence::LocalPersistenceStorageService>(Layout(), dir.Path(), modules);
        // The postfixes are what differs between the two storages, which share folder, layout and
        // modules.
        levelStorage->SetFileNamePostfix(Persistence::LevelPersistenceService::kFileNamePostfix);
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        level = std::make_shared<Persistence::LevelPersistenceService>(levelStorage);
        level->SetLevelIndex(0);
        shared->Init();
        level->Init();
        std::vector<Consumables::ConsumableData> rows;
        // The guids are new in each run, so nothing may depend on their values. Prices and stock
        // changes refer to the inputs by name.
        for (const char* name : kInputs)
            rows.emplace_back(name, Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid()), 0,
                              Consumables::ConsumableType::Regular);
        // A fifth catalogue entry that no price asks for.
        rows.emplace_back("Planks", Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid()), 0,
                          Consumables::ConsumableType::Regular);
        catalogue = std::make_shared<Consumables::ConsumablesData>(rows);
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, catalogue, std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();
        for (int i = 0; i < 4; ++i) {
            // Price against stock comes out as Wood 1 and 0, Stone 2 and 2, Metal 3 and 4, Fuel 4
            // and 6. The rows thus cover too little, just enough and more than enough.
            price.push_back(Consumables::RewardAmountConfig{kInputs[i], i + 1});
            consumables->ChangeAmount(kInputs[i], 2 * i, Consumables::TransactionSource("Bench", "Bench"));
        }
        // Comes last because MakePanel reads the price list and the catalogue. With an empty price
        // list there would be no rows to refresh.
        craft = MakePanel("Craft");
        trade = MakePanel("Trade");
    }

    // Builds a panel object, a separate row for the pool to copy, and the pool itself, then fills
    // the panel. The row belongs to the scene root, not to the panel.
    RowsPanel* MakePanel(const std::string& name) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        auto* panel = object->AddComponent<RowsPanel>();
        Engine::GameObject* row = scene->CreateGameObject(name + "Row");
        auto* view = row->AddComponent<Gameplay::Ui::UIItemInfoWithCheckMark>();
        // Passed to the view twice over: as the parent of the amount text and as a part of its
        // own.
        Engine::GameObject* storage = row->CreateChild("AmountStorage");
        view->SetParts(row->CreateChild("Icon")->AddComponent<Engine::Image>(),
                       row->CreateChild("Button")->AddComponent<Engine::Button>(),
                       storage->CreateChild("Amount")->AddComponent<Engine::Text>(), storage);
        view->SetCheckMark(row->CreateChild("CheckMark"));
        Engine::GameObject* poolObject = object->CreateChild("Pool");
        // Kept inactive until the template is set, so the pool is never active without a row to
        // copy.
        poolObject->SetActive(false);
        auto* pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        pool->SetTemplate(row);
        poolObject->SetActive(true);
        panel->SetRows(object->CreateChild("Group"), pool);
        panel->SetCatalogue(catalogue);
        // Needs the rows' group, the pool and the catalogue set above.
        panel->Make(price);
        return panel;
    }
};

// One frame of the task screen's craft and trade refresh, four rows each, every row worked out anew.
void BM_PanelFrame(benchmark::State& state) {
    BenchPanels panels;
    int have = 0;
    // Ten refreshes outside the timing, with `have` going through 0, 1 and 2, so first-use work on
    // the craft panel is not measured.
    for (int i = 0; i < 10; ++i)
        panels.craft->Refresh(panels.price, i % 3, *panels.consumables);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const Testing::AllocationCounter frame;
        // Runs 1, 2, 0, 1 and so on. The value differs from the previous frame's each time, so a
        // refresh cannot pass by finding nothing changed.
        have = (have + 1) % 3;
        panels.craft->Refresh(panels.price, have, *panels.consumables);
        panels.trade->Refresh(panels.price, have, *panels.consumables);
        allocations += frame.Count();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["rows"] = 4;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // The rate flag divides by the elapsed seconds and the invert flag turns the result over,
    // leaving nanoseconds per frame. One million frames in 0.5 s give 0.001 / 0.5 = 0.002,
    // inverted 500.
    state.counters["ns_per_frame"] =
        benchmark::Counter(frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Without this check, a panel with missing rows would show up as a faster frame.
    if (panels.craft->Items().size() != 4 || panels.trade->Items().size() != 4)
        state.SkipWithError("a panel lost its rows");
    // Clears the rows while pools and scene still exist, ahead of the fixture's destruction.
    panels.craft->Hide();
    panels.trade->Hide();
}
BENCHMARK(BM_PanelFrame)->Name("panel_frame")->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
