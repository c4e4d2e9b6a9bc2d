/*
 * Tests the task screen's requirement panels through their presenter: which panel a task's type
 * selects, what its rows show, and when they give way to the countdown and the completed mark. The
 * fixture registers one panel per type, and a test swaps in a real one with UsePanel where it
 * needs it. The order is buildings and UsePanel first, then Begin, which starts the world and
 * initialises the panels, then Show, which runs a task. Tests next change the stock or the
 * building's state and read the panel through Rows and Shown. Those helpers look at fixture fields
 * that refer to the panel built last.
 */
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/required/TutorialScreenRequiredConsumables.h"
#include "game/progression/screen/required/TutorialScreenRequiredPresenter.h"
#include "game/progression/screen/required/TutorialScreenRequiredUnlock.h"
#include "game/progression/screen/required/TutorialScreenRequiredUpgrade.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/GasBuildingView.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/progression/screen/required/TutorialScreenRequredTrade.h"
#include "game/progression/ITutorialUnlockPriceFlow.h"
#include "game/progression/screen/required/TutorialScreenRequiredCraft.h"
#include "game/progression/screen/required/TutorialScreenRequiredExpedition.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/ILevelRun.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/FailureRecorder.h"
#include "tests/support/FakeCameras.h"
#include "game/player/input/PlayerInputService.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// A panel that writes what the presenter asks of it.
class RecordingPanel : public TutorialScreenRequiredItem {
public:
    // Set by the fixture right after the component is added. The hooks below write through it
    // unchecked, so it must be set before Init reaches the panel.
    std::vector<std::string>* journal = nullptr;
    // Set by hand in a test, to show that the presenter takes its answer about completion from the
    // panel.
    bool completed = false;
    void Run(ITutorialInfo&, ITutorialUnlockPriceFlow*) override { journal->push_back(GetGameObject()->Name() + ".run"); }
    void Hide() override { journal->push_back(GetGameObject()->Name() + ".hide"); }
    bool IsCompleted() const override { return completed; }
    using TutorialScreenRequiredItem::ShowArrowTargetAsync;

protected:
    void OnInit() override { journal->push_back(GetGameObject()->Name() + ".init"); }
};

/// Pooled row copies find their own parts through the row view's registered fields.
void EnsureRowViewRegistered() {
    // Both statics live for the whole run: the first fixture registers the types and later ones
    // find it done.
    static Engine::ComponentTypeRegistry registry;
    static const bool done = [] {
        Ui::RegisterPresentationTypes(registry);
        return true;
    }();
    (void)done;
}

// Gives the craft panel a collected amount that differs from the stock, so a test can tell which
// of the two was used.
class FixedPriceFlow : public ITutorialUnlockPriceFlow {
public:
    int amount = 0;
    int GetCurrentAmount() override { return amount; }
};

class PanelsLevelRun : public World::ILevelRun {
public:
    Engine::CancellationTokenSource source;
    Engine::CancellationToken LevelToken() const override { return source.Token(); }
};

/// The runner's level with the task screen's panels made by code: the consumables panel with its
/// rows, countdown and completed mark over a pool of row views, and a recording panel for every
/// other type. Plots from the steps' fixture ("Plot": Wood 5, 30 s; "Paid": Wood 5) and "Pump"
/// (Wood 3 and Stone 2, 60 s).
class RequiredPanelsTest : public StepsFixture {
protected:
    RequiredPanelsTest() {
        EnsureRowViewRegistered();
        configs->records["Pump"] = nlohmann::json::parse(
            R"({"UnlockDuration": 60, "UnlockPrice": [{"Name": "Wood", "Amount": 3}, {"Name": "Stone", "Amount": 2}]})");
        // Has no price at all, for the case of a panel without rows.
        configs->records["Empty"] = nlohmann::json::parse(R"({"UnlockDuration": 30})");
        // The bindings are made here because Begin starts the world, and its objects and panels
        // look their services up from then on.
        container->Bind<IHighlightInfoComponent>().FromInstance(std::static_pointer_cast<IHighlightInfoComponent>(highlight));
        container->Bind<Consumables::ConsumablesData>().FromInstance(CatalogueOf(*consumables));
        container->Bind<World::ILevelRun>().FromInstance(std::static_pointer_cast<World::ILevelRun>(levelRun));

        Engine::GameObject* screenObject = scene->CreateGameObject("TutorialScreen");
        screen = screenObject->AddComponent<TutorialScreen>();
        input = std::make_shared<Player::PlayerInputService>(
            scene->CreateGameObject("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr, events, nullptr);
        focus = std::make_unique<TutorialScreenFocus>(*screen, input, cameras, nullptr, nullptr);
        MakeConsumablesPanel(screenObject);
        for (RequiredItemType type : {RequiredItemType::Weapon, RequiredItemType::Craft, RequiredItemType::Upgrade,
                                      RequiredItemType::Unlock, RequiredItemType::Trade, RequiredItemType::Expedition}) {
            // The name carries the type's number, so the weapon panel, type 1, is "Panel1". The
            // selection table and the journal entries depend on these names.
            Engine::GameObject* object = screenObject->CreateChild("Panel" + std::to_string(static_cast<int>(type)));
            auto* panel = object->AddComponent<RecordingPanel>();
            panel->journal = &journal;
            // Hides the fixture's own root inside this loop; this one is the panel's visible part.
            Engine::GameObject* root = object->CreateChild("Root");
            panel->SetParts(root, root->AddComponent<Engine::Button>());
            presenter.SetPanel(type, panel);
            fakes.push_back(panel);
        }
        presenter.SetPanel(RequiredItemType::Consumables, consumablesPanel);
    }
    ~RequiredPanelsTest() override {
        // Ends the current panel's work while its objects still exist, and the two frames let that
        // work wind down. With no current panel the call does nothing.
        presenter.Hide();
        loop.Step(2);
        // The panels' objects stand outside the fixture's root and hold the ledger, and through it the
        // storages, whose queue loops must end before the loop goes.
        focus.reset();
        Engine::SceneLoopSystem frames(loop.Loop(), manager);
        for (Engine::GameObject* object : scene->GetRootGameObjects())
            if (object != root)
                Engine::GameObject::Destroy(object);
        // Gives the storages' queue loops a frame in which to end.
        loop.Step(1);
    }

    /// A building panel of kind P under the screen, its parts in the fixture's fields.
    template <typename P>
    P* MakeBuildingPanel(Engine::GameObject* screenObject, const std::string& name) {
        Engine::GameObject* object = screenObject->CreateChild(name);
        // From here on the fixture's part fields are overwritten, so after a second panel is built
        // Rows and Shown describe that one and no longer the first.
        P* panel = object->AddComponent<P>();
        panelRoot = object->CreateChild("Root");
        // Off from the start, so Shown answers "hidden" until a panel turns its root on.
        panelRoot->SetActive(false);
        panelButton = panelRoot->AddComponent<Engine::Button>();
        group = panelRoot->CreateChild("Group");
        group->AddComponent<Engine::RectTransform>();
        Engine::GameObject* progress = panelRoot->CreateChild("Progress");
        countdown = progress->AddComponent<Ui::TimeProgressPanel>();
        fill = progress->CreateChild("Fill")->AddComponent<Engine::Image>();
        countdown->SetParts(fill, nullptr);
        completed = panelRoot->CreateChild("Completed");

        // The template from which the pool copies its rows. Rows looks the children up by name, so
        // "AmountStorage", "Amount" and "CheckMark" must keep theirs.
        Engine::GameObject* row = scene->CreateGameObject("Row");
        auto* view = row->AddComponent<Ui::UIItemInfoWithCheckMark>();
        Engine::GameObject* storage = row->CreateChild("AmountStorage");
        Engine::GameObject* checkMark = row->CreateChild("CheckMark");
        // A new row then reads as an amount until the panel marks it.
        checkMark->SetActive(false);
        view->SetParts(row->CreateChild("Icon")->AddComponent<Engine::Image>(), row->CreateChild("Button")->AddComponent<Engine::Button>(),
                       storage->CreateChild("Amount")->AddComponent<Engine::Text>(), storage);
        view->SetCheckMark(checkMark);
        Engine::GameObject* poolObject = object->CreateChild("Pool");
        // Switched off until the template is set, so the pool is not activated without one.
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        pool->SetTemplate(row);
        poolObject->SetActive(true);
        panel->SetParts(panelRoot, panelButton);
        panel->SetRows(group, pool);
        panel->SetPanels(countdown, completed);
        current = panel;
        return panel;
    }
    void MakeConsumablesPanel(Engine::GameObject* screenObject) {
        consumablesPanel = MakeBuildingPanel<TutorialScreenRequiredConsumables>(screenObject, "Consumables");
    }
    /// The panel of `type` replaced by a real one of kind P (the fixture's parts then are its).
    template <typename P>
    P* UsePanel(RequiredItemType type) {
        P* panel = MakeBuildingPanel<P>(screen->GetGameObject(), "Real" + std::to_string(static_cast<int>(type)));
        // Takes the recording panel's place in the presenter. It has to happen before Begin, so
        // that Init reaches the real panel as well.
        presenter.SetPanel(type, panel);
        return panel;
    }
    /// A craft building making `result` from `price` (`unit` seconds a unit), registered with the others.
    Buildings::CraftBuildingFlow* MakeCraft(const std::string& name, const std::string& result, const std::string& price = "[]",
                                            int resultAmount = 1, int unit = 30, bool gas = false) {
        // Joins the record from its parts. For "Stone" from two Wood it reads CraftPrice [Wood 2],
        // CraftDuration 30, CraftResult Stone 1. The price is pasted in as it is, so it must be a
        // valid JSON array.
        configs->records[name] = nlohmann::json::parse(R"({"CraftPrice": )" + price + R"(, "CraftDuration": )" +
                                                       std::to_string(unit) + R"(, "CraftResult": {"Name": ")" + result +
                                                       R"(", "Amount": )" + std::to_string(resultAmount) + "}}");
        auto* object = root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        // The name serves as both the object's name and the key of the record written above.
        config->SetId(name);
        auto* craft = object->AddComponent<Buildings::CraftBuildingFlow>();
        craft->SetIdProvider(provider);
        craft->SetConfigIdProvider(config);
        // The view's presence on the object is how a test asks for the gas behaviour, where a unit
        // counts as soon as it is made.
        if (gas)
            object->AddComponent<Buildings::GasBuildingView>();
        return craft;
    }

    /// The world's objects initialised and run, then the panels.
    void Begin() {
        // With no axe in the fixture an empty weapon catalogue is bound, and it must be there
        // before Start runs the world's objects.
        if (!axe)
            container->Bind<Combat::WeaponsData>().FromInstance(std::make_shared<Combat::WeaponsData>(std::vector<Combat::WeaponData>{}));
        Start(2);
        presenter.Init(*flow, *focus);
    }
    /// A task of `type` at `building` (its record's fields in `json`) shown on the screen.
    void Show(RequiredItemType type, World::WorldObjectFlow* building = nullptr, const std::string& json = "{}",
              ITutorialUnlockPriceFlow* priceFlow = nullptr) {
        // Kept in a member because the presenter gets a reference and the panel goes on working in
        // later frames, after this call has returned.
        info = Info("Task", json);
        // Set after the record is parsed, so the type passed in wins over whatever the JSON holds.
        info.UpdateRequirement(type);
        info.SetWorldObject(building);
        presenter.Run(info, priceFlow);
    }
    /// Each row as its amount, or "v" for a check mark.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& item : current->Items()) {
            Engine::GameObject* object = item.UIItem->GetGameObject();
            // The check mark decides first: a marked row reads "v" whatever its amount text says.
            if (FindChild(object, "CheckMark")->ActiveSelf())
                rows.push_back("v");
            else
                rows.push_back(FindChild(FindChild(object, "AmountStorage"), "Amount")->GetComponent<Engine::Text>()->GetText());
        }
        return rows;
    }
    // Looks at direct children, not deeper, and returns null when no name matches. Rows uses the
    // result unchecked, which works for rows copied from the fixture's template.
    static Engine::GameObject* FindChild(Engine::GameObject* parent, const std::string& name) {
        for (int i = 0; i < parent->GetTransform()->ChildCount(); ++i) {
            Engine::GameObject* child = parent->GetTransform()->GetChild(i)->GetGameObject();
            if (child->Name() == name)
                return child;
        }
        return nullptr;
    }
    /// Frames of 0.1 s with the UTC clock moving with them.
    void Frames(int count) {
        // The clock moves before the step, so a frame already sees its new time. Countdowns need
        // this: 300 frames are 30 s, half of the 60 s that "Pump" takes.
        for (int i = 0; i < count; ++i) {
            clock->Advance(std::chrono::milliseconds(100));
            loop.Step(1);
        }
    }
    bool CountdownShown() const { return countdown->GetGameObject()->ActiveSelf(); }
    /// "rows", "countdown", "completed" or "none": the part of the consumables panel shown.
    std::string Shown() const {
        // The root is asked first because the parts keep their own active flags under an inactive
        // root. Completed comes before countdown and rows, so when several parts are on at once
        // the later stage is the answer.
        if (!panelRoot->ActiveSelf())
            return "hidden";
        if (completed->ActiveSelf())
            return "completed";
        if (CountdownShown())
            return "countdown";
        if (group->ActiveSelf())
            return "rows";
        return "none";
    }

    Engine::EventSystem events;
    std::shared_ptr<Player::PlayerInputService> input;
    std::shared_ptr<Tarnvale::Testing::FakeCameras> cameras = std::make_shared<Tarnvale::Testing::FakeCameras>();
    TutorialScreen* screen = nullptr;
    std::unique_ptr<TutorialScreenFocus> focus;
    TutorialScreenRequiredPresenter presenter;
    TutorialScreenRequiredConsumables* consumablesPanel = nullptr;
    TutorialScreenRequiredItem* current = nullptr;
    // In the order of the constructor's list: 0 is Weapon, 1 Craft, 2 Upgrade, 3 Unlock, 4 Trade,
    // 5 Expedition. Panels replaced by UsePanel stay in this list.
    std::vector<RecordingPanel*> fakes;
    Engine::GameObject* panelRoot = nullptr;
    Engine::Button* panelButton = nullptr;
    Engine::GameObject* group = nullptr;
    Engine::GameObject* completed = nullptr;
    Ui::TimeProgressPanel* countdown = nullptr;
    Engine::Image* fill = nullptr;
    Pools::SceneObjectPoolBehaviour* pool = nullptr;
    // Created by its initialiser, so it exists when the constructor body binds it.
    std::shared_ptr<PanelsLevelRun> levelRun = std::make_shared<PanelsLevelRun>();
    TutorialInfo info;
    std::vector<std::string> panelJournal;
};

TEST_F(RequiredPanelsTest, InitHandsTheServicesToEveryPanelTheExpeditionPanelIncluded) {
    Begin();
    for (RecordingPanel* panel : fakes)
        EXPECT_TRUE(panel->IsInitialised()) << panel->GetGameObject()->Name();
    EXPECT_TRUE(consumablesPanel->IsInitialised());
}

struct PanelSelectionRow {
    std::string name;
    // A plain number, so that the table can hold 9, which no panel is registered for.
    int type;
    std::string panel;  // the current panel's object name, "" for none
};

class RequiredPanelSelectionTest : public RequiredPanelsTest, public ::testing::WithParamInterface<PanelSelectionRow> {};

TEST_P(RequiredPanelSelectionTest, TheTasksTypeMakesItsPanelCurrentAndRunsItOnceAPlayerExists) {
    const PanelSelectionRow& row = GetParam();
    Begin();
    // Made after Begin, so a failure reported during start-up is not counted against the
    // selection.
    Tarnvale::Testing::FailureRecorder failures;
    // Drops the ".init" entries that Begin wrote; the exact comparison below would fail with them.
    journal.clear();
    Show(static_cast<RequiredItemType>(row.type));
    loop.Step(2);
    // Hides the fixture's field of the same name: this is the presenter's choice, not the panel
    // built last.
    const TutorialScreenRequiredItem* current = presenter.Current();
    EXPECT_EQ(current ? current->GetGameObject()->Name() : std::string(), row.panel);
    EXPECT_EQ(presenter.RequiredIsActive(), !row.panel.empty());
    EXPECT_FALSE(presenter.RequiredIsCompleted());
    // The types end at 7, Expedition. A number above that must report one failure and leave no
    // panel current.
    if (row.type > 7) {
        ASSERT_EQ(failures.messages.size(), 1u);
        EXPECT_NE(failures.messages[0].find("RequiredItemType 9"), std::string::npos);
    } else {
        EXPECT_TRUE(failures.messages.empty());
    }
    // The consumables panel is a real one and writes nothing to the journal.
    if (!row.panel.empty() && row.panel != "Consumables") {
        EXPECT_EQ(journal, std::vector<std::string>{row.panel + ".run"});
        EXPECT_TRUE(current->Button()->Interactable());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RequiredPanelSelectionTest,
                         ::testing::Values(PanelSelectionRow{"none", 0, ""}, PanelSelectionRow{"weapon", 1, "Panel1"},
                                           PanelSelectionRow{"consumables", 2, "Consumables"}, PanelSelectionRow{"craft", 3, "Panel3"},
                                           PanelSelectionRow{"upgrade", 4, "Panel4"}, PanelSelectionRow{"unlock", 5, "Panel5"},
                                           PanelSelectionRow{"trade", 6, "Panel6"}, PanelSelectionRow{"expedition", 7, "Panel7"},
                                           PanelSelectionRow{"out_of_range", 9, ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RequiredPanelsTest, HideWhileWaitingForThePlayerMeansThePanelNeverRuns) {
    Begin();
    // Running a panel waits for a player in the world; without one the panel becomes current but
    // is not run.
    world->RemoveObject(*root->GetComponentInChildren<FakePlayer>());
    journal.clear();
    Show(RequiredItemType::Craft);
    loop.Step(3);
    EXPECT_TRUE(presenter.RequiredIsActive());
    EXPECT_EQ(journal, std::vector<std::string>{});
    presenter.Hide();
    // Gives a run that was still pending three frames in which to show itself; the journal must
    // hold the hide alone.
    loop.Step(3);
    EXPECT_FALSE(presenter.RequiredIsActive());
    EXPECT_EQ(journal, std::vector<std::string>{"Panel3.hide"});
}

TEST_F(RequiredPanelsTest, TheButtonFollowsTheCurrentPanelOnlyAndCompletionIsThePanels) {
    Begin();
    RecordingPanel* craft = fakes[1];
    craft->Button()->SetInteractable(false);
    // No panel is current yet, so the craft panel's button must stay as it was set.
    presenter.RequiredItemsButtonActive(true);
    EXPECT_FALSE(craft->Button()->Interactable());
    Show(RequiredItemType::Craft);
    loop.Step(2);
    presenter.RequiredItemsButtonActive(false);
    EXPECT_FALSE(craft->Button()->Interactable());
    presenter.RequiredItemsButtonActive(true);
    EXPECT_TRUE(craft->Button()->Interactable());
    craft->completed = true;
    EXPECT_TRUE(presenter.RequiredIsCompleted());
    presenter.Hide();
    EXPECT_FALSE(craft->Button()->Interactable());
    // The craft panel's own flag is still true here. The answer is false because the presenter has
    // no current panel to ask.
    EXPECT_FALSE(presenter.RequiredIsCompleted());
    presenter.Hide();  // nothing current: nothing happens
}

// The stock is what the player still holds after bringing, and the text is the one row's expected
// content.
struct PanelRowCase {
    std::string name;
    int stock;
    int brought;
    std::string shown;
};

class ConsumablesRowTest : public RequiredPanelsTest, public ::testing::WithParamInterface<PanelRowCase> {};

TEST_P(ConsumablesRowTest, ARowShowsWhatHeldAndBroughtStillLack) {
    const PanelRowCase& row = GetParam();
    auto* plot = Plot("SawmillPlot", "Plot");
    Begin();
    // Bringing takes the Wood out of the stock, so it is given first, and the row's own stock is
    // added after it has been spent.
    Give("Wood", row.brought);
    plot->BringConsumables(0, row.brought);
    Give("Wood", row.stock);
    Show(RequiredItemType::Consumables, plot);
    loop.Step(2);
    // The plot costs 5 Wood, and the row shows 5 - held - brought: 2 held and 2 brought leave "1".
    // At zero or below, as with 7 held, it is a check mark.
    EXPECT_EQ(Rows(), std::vector<std::string>{row.shown});
}

INSTANTIATE_TEST_SUITE_P(Rows, ConsumablesRowTest,
                         ::testing::Values(PanelRowCase{"nothing_held", 0, 0, "5"}, PanelRowCase{"some_held", 2, 0, "3"},
                                           PanelRowCase{"held_and_brought_one_short", 2, 2, "1"},
                                           PanelRowCase{"held_and_brought_the_price", 3, 2, "v"}, PanelRowCase{"held_in_full", 7, 0, "v"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RequiredPanelsTest, APriceHeldInFullChecksEveryRowAFrameAfterRunThenWaitsForTheCountdown) {
    auto* pump = Plot("PumpPlot", "Pump");
    Begin();
    Give("Wood", 3);
    Give("Stone", 2);
    Show(RequiredItemType::Consumables, pump);
    // Read before any frame has passed: the rows are up as soon as the task runs, and their marks
    // follow in the next frame.
    EXPECT_EQ(Shown(), "rows");
    loop.Step(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"v", "v"}));
    // Takes back the Wood that earned the mark, without having brought any to the plot.
    Give("Wood", -3);
    loop.Step(3);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"v", "v"})) << "a checked row keeps its mark";
    EXPECT_EQ(Shown(), "rows");

    pump->BringConsumables(1, 2);
    // The Wood was taken away above and has to be given again before it can be brought; the Stone
    // was still held.
    Give("Wood", 3);
    pump->BringConsumables(0, 3);
    ASSERT_TRUE(pump->CompletePrice());
    loop.Step(2);
    EXPECT_EQ(Shown(), "countdown");
    EXPECT_NEAR(fill->FillAmount(), 0.0f, 0.05f);
    // 30 s of the pump's 60 s, so the fill is near one half; the tolerance absorbs the few frames
    // around it.
    Frames(300);
    EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.05f);
    EXPECT_FALSE(presenter.RequiredIsCompleted());
    // 62 s in all, past the 60 s of the unlock, so the plot is ready to claim.
    Frames(320);
    ASSERT_EQ(pump->GetState(), Buildings::UnlockBuildingStates::Claim);
    loop.Step(1);
    EXPECT_EQ(Shown(), "completed");
    EXPECT_TRUE(presenter.RequiredIsCompleted());
}

TEST_F(RequiredPanelsTest, AnEmptyPriceGoesStraightToWaitingAndABuildingPastProgressShowsItsMark) {
    auto* free = Plot("Shed", "Empty");
    auto* done = Plot("Done", "Plot");
    Begin();
    Show(RequiredItemType::Consumables, free);
    loop.Step(1);
    EXPECT_TRUE(consumablesPanel->Items().empty());
    EXPECT_EQ(Shown(), "rows");
    // With no price to bring, the test moves the state on directly; the panel was already waiting
    // for that.
    free->SetState(Buildings::UnlockBuildingStates::Progress);
    loop.Step(1);
    EXPECT_EQ(Shown(), "countdown");
    presenter.Hide();
    EXPECT_EQ(Shown(), "hidden");

    // Takes the plot past Progress without a countdown ever running.
    done->ForceUnlock();
    Give("Wood", 5);
    Show(RequiredItemType::Consumables, done);
    loop.Step(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"v"});
    // The first frame marked the row. In this one the wait for the countdown finds it already over
    // and goes on to the mark.
    loop.Step(1);
    EXPECT_EQ(Shown(), "completed") << "past Progress the countdown shows for no frame";
}

TEST_F(RequiredPanelsTest, HideGivesTheRowsBackAndEndsTheRefresh) {
    auto* plot = Plot("SawmillPlot", "Plot");
    Begin();
    Show(RequiredItemType::Consumables, plot);
    loop.Step(2);
    ASSERT_EQ(consumablesPanel->Items().size(), 1u);
    // Fetched before Hide empties the list. The object itself lives on in the pool, so its active
    // flag can still be read.
    Engine::GameObject* row = consumablesPanel->Items()[0].UIItem->GetGameObject();
    presenter.Hide();
    EXPECT_TRUE(consumablesPanel->Items().empty());
    EXPECT_FALSE(row->ActiveSelf());
    EXPECT_FALSE(presenter.RequiredIsCompleted());
    EXPECT_EQ(Shown(), "hidden");
    // Meets the whole price after the hide. A refresh that was still running would react to it
    // within these frames.
    Give("Wood", 5);
    loop.Step(3);
    EXPECT_EQ(Shown(), "hidden");
}

TEST_F(RequiredPanelsTest, ATaskWithoutAnUnlockBuildingFailsWithTheMessageAndShowsNoRows) {
    auto* plot = Plot("SawmillPlot", "Plot");
    Begin();
    Tarnvale::Testing::FailureRecorder failures;
    // The tutorial's own flow is a world object but not an unlock building, so the panel opens its
    // root, reports the failure and stops before it makes rows.
    Show(RequiredItemType::Consumables, flow);
    loop.Step(2);
    EXPECT_EQ(failures.messages, std::vector<std::string>{"unlockBuilding is not found"});
    EXPECT_TRUE(presenter.RequiredIsActive());
    EXPECT_TRUE(panelRoot->ActiveSelf());
    EXPECT_TRUE(consumablesPanel->Items().empty());
    presenter.Hide();
    Show(RequiredItemType::Consumables, nullptr);
    loop.Step(2);
    EXPECT_FALSE(panelRoot->ActiveSelf()) << "without a world object nothing shows";
    (void)plot;
}

TEST_F(RequiredPanelsTest, AnArrowStaysItsTwoSecondsAfterTheScreenHidesAndALevelSwitchLeavesItToThePool) {
    Begin();
    RecordingPanel* panel = fakes[0];
    Engine::Transform* target = root->CreateChild("Tree")->GetTransform();
    // Called on the panel directly: the arrow's two seconds belong to this task and not to a task
    // run by the presenter.
    panel->ShowArrowTargetAsync(target, TutorialScreenRequiredItem::UI_ARROW_OFFSET_BUILDING_Y).Forget();
    EXPECT_EQ(Arrows(), 1);
    presenter.Hide();
    // 1.9 s, just short of the arrow's two seconds; the two frames after the check bring it to 2.1
    // s.
    loop.Step(19);
    EXPECT_EQ(Arrows(), 1);
    loop.Step(2);
    EXPECT_EQ(Arrows(), 0);

    panel->ShowArrowTargetAsync(target, TutorialScreenRequiredItem::UI_ARROW_OFFSET_BUILDING_Y).Forget();
    // Cancelling the level ends the wait without the hide that normally follows it, so the arrow
    // is still counted.
    levelRun->source.Cancel();
    loop.Step(3);
    EXPECT_EQ(Arrows(), 1) << "the level's pool takes its arrows with it";
}

TEST_F(RequiredPanelsTest, UnlockRowsFollowTheStockLiveAndGoWhenTheUnlockStarts) {
    auto* pump = Plot("PumpPlot", "Pump");
    // Replaces the recording panel before Begin initialises them.
    UsePanel<TutorialScreenRequiredUnlock>(RequiredItemType::Unlock);
    Begin();
    Give("Wood", 1);
    // The one Wood leaves the stock for the plot, so the row shows 3 - 1 = 2 with nothing held.
    pump->BringConsumables(0, 1);
    Show(RequiredItemType::Unlock, pump);
    loop.Step(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2", "2"}));
    // Held 1 and brought 1 make 2 of 3. The rows are read without stepping the loop, so the panel
    // must answer the stock change itself.
    Give("Wood", 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1", "2"})) << "brought plus stock one short";
    Give("Wood", 1);
    Give("Stone", 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"v", "v"}));
    // One Stone of two remains, so its mark goes. The consumables panel differs here: its marks
    // stay once set.
    Give("Stone", -1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"v", "1"})) << "a row turns back when the stock falls";
    EXPECT_TRUE(group->ActiveSelf()) << "the unlock panel leaves its group alone";

    Give("Stone", 1);
    pump->BringConsumables(0, 2);
    pump->BringConsumables(1, 2);
    ASSERT_TRUE(pump->CompletePrice());
    Frames(2);
    EXPECT_TRUE(current->Items().empty());
    EXPECT_TRUE(CountdownShown());
    EXPECT_FALSE(presenter.RequiredIsCompleted());
    // 61 s, past the pump's 60 s.
    Frames(610);
    ASSERT_EQ(pump->GetState(), Buildings::UnlockBuildingStates::Claim);
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(completed->ActiveSelf());
    EXPECT_TRUE(presenter.RequiredIsCompleted());
}

TEST_F(RequiredPanelsTest, AnUnlockRunInProgressRemovesItsRowsAndCountsDown) {
    auto* plot = Plot("SawmillPlot", "Plot");
    UsePanel<TutorialScreenRequiredUnlock>(RequiredItemType::Unlock);
    Begin();
    Give("Wood", 5);
    plot->BringConsumables(0, 5);
    ASSERT_TRUE(plot->CompletePrice());
    // Starts the countdown before the panel is shown, so the panel meets an unlock that is already
    // running and its fill is above zero at once.
    Frames(2);
    Show(RequiredItemType::Unlock, plot);
    loop.Step(1);
    EXPECT_TRUE(current->Items().empty());
    EXPECT_TRUE(CountdownShown());
    EXPECT_GT(fill->FillAmount(), 0.0f);
}

TEST_F(RequiredPanelsTest, AnUnlockRowWithACraftBuildingFocusesItAndRaisesAnArrowForTwoSeconds) {
    auto* plot = Plot("SawmillPlot", "Plot");
    // The one source of Wood in this level. It is made before Begin so that it is registered when
    // the row looks for a building to point at.
    auto* sawmill = MakeCraft("Sawmill", "Wood");
    UsePanel<TutorialScreenRequiredUnlock>(RequiredItemType::Unlock);
    Begin();
    Show(RequiredItemType::Unlock, plot);
    loop.Step(1);
    ASSERT_EQ(current->Items().size(), 1u);
    current->Items()[0].UIItem->Button()->InvokeClick();
    EXPECT_EQ(highlight->live, (std::set<const Engine::Transform*>{sawmill->GetTransform()}));
    // Hiding the screen must not cut the arrow short: it is still up after 1.9 s and gone after
    // 2.1 s.
    presenter.Hide();
    loop.Step(19);
    EXPECT_EQ(Arrows(), 1);
    loop.Step(2);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(RequiredPanelsTest, AnUnlockTaskOfAnotherKindNamesThePanelAndTheObject) {
    UsePanel<TutorialScreenRequiredUnlock>(RequiredItemType::Unlock);
    Begin();
    Tarnvale::Testing::FailureRecorder failures;
    Show(RequiredItemType::Unlock, flow);
    loop.Step(2);
    ASSERT_EQ(failures.messages.size(), 1u);
    EXPECT_EQ(failures.messages[0], "The unlock panel's task names 'Tutorial', which is not an unlockable building.");
    // Unlike the consumables panel, this one reports the wrong kind of building before it opens
    // its root.
    EXPECT_FALSE(panelRoot->ActiveSelf());
}

TEST_F(RequiredPanelsTest, UpgradeRowsCountWhatTheNextRaiseLacksThenTheCountdownThenTheMark) {
    MakeBench(0);
    UsePanel<TutorialScreenRequiredUpgrade>(RequiredItemType::Upgrade);
    Begin();
    Show(RequiredItemType::Upgrade, bench, R"({"_requiredWeaponLevel": 3})");
    loop.Step(2);
    EXPECT_EQ(Shown(), "rows");
    // The first raise costs 20 Wood. With 15 held the row shows 5, and with 20 a check mark.
    EXPECT_EQ(Rows(), std::vector<std::string>{"20"});
    Give("Wood", 15);
    loop.Step(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"5"});
    Give("Wood", 5);
    loop.Step(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"v"});
    ASSERT_TRUE(bench->StartUpgrade());
    Frames(2);
    EXPECT_EQ(Shown(), "countdown");
    // 31 s more, enough for the upgrade to finish.
    Frames(310);
    EXPECT_EQ(Shown(), "completed");
    EXPECT_TRUE(presenter.RequiredIsCompleted());
    // Collecting raises the bench to level 2. The 20 Wood went into the upgrade, so the full 40 of
    // the next raise is lacking.
    bench->Collect();
    loop.Step(2);
    EXPECT_EQ(Shown(), "rows") << "level 2 of 3: the next raise's price";
    EXPECT_EQ(Rows(), std::vector<std::string>{"40"});
    EXPECT_TRUE(presenter.RequiredIsCompleted()) << "completed stays until Hide";
}

struct PanelUpgradeCase {
    std::string name;
    // Counted from zero: a stored 2 is level 3, which is why it meets a requirement of 3.
    int stored;
    // A value of -1 stands for a task without a requirement, which is complete at once.
    int required;
    std::string shown;
};

class UpgradeEdgeTest : public RequiredPanelsTest, public ::testing::WithParamInterface<PanelUpgradeCase> {};

TEST_P(UpgradeEdgeTest, TheRequirementAndTheLastLevelDecideAtOnce) {
    const PanelUpgradeCase& row = GetParam();
    MakeBench(row.stored);
    UsePanel<TutorialScreenRequiredUpgrade>(RequiredItemType::Upgrade);
    Begin();
    Show(RequiredItemType::Upgrade, bench, R"({"_requiredWeaponLevel": )" + std::to_string(row.required) + "}");
    loop.Step(1);
    EXPECT_EQ(Shown(), row.shown);
    // Two more frames show that the first answer lasts and is not a passing state.
    loop.Step(2);
    EXPECT_EQ(Shown(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeEdgeTest,
                         ::testing::Values(PanelUpgradeCase{"no_requirement", 0, -1, "completed"},
                                           PanelUpgradeCase{"requirement_met", 2, 3, "completed"},
                                           PanelUpgradeCase{"last_level", 3, 5, "hidden"}),
                         [](const auto& info) { return info.param.name; });

// The arguments of MissingInput in order, then the expected result: results wanted, results held,
// input per craft, results per craft, input held, and the input still lacking.
struct MissingCase {
    std::string name;
    int task;
    int have;
    int entry;
    int result;
    int stock;
    int left;
};

class MissingInputTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingInputTest, CraftAndTradeRowsCountTheResultsHeldOnce) {
    const MissingCase& row = GetParam();
    // The value is (task - have) * entry / result - stock. For the first row that is (5 - 1) * 2 /
    // 1 - 3 = 5: a result already held shortens the task once and is not taken off the input a
    // second time.
    EXPECT_EQ(TutorialScreenRequiredItem::MissingInput(row.task, row.have, row.entry, row.result, row.stock), row.left);
}

// Integer division drops the half: 3 * 1 / 2 gives 1. The result does not go below zero, so 7
// results for a task of 5, or 12 inputs for a need of 10, leave 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, MissingInputTest,
    ::testing::Values(MissingCase{"one_result_and_three_inputs_held", 5, 1, 2, 1, 3, 5},
                      MissingCase{"sawmill_one_plank_held_no_wood", 2, 1, 4, 1, 0, 4},
                      MissingCase{"price_flow_of_four_no_input", 5, 4, 2, 1, 0, 2},
                      MissingCase{"half_a_craft_truncates", 3, 0, 1, 2, 0, 1},
                      MissingCase{"results_at_the_task", 5, 5, 2, 1, 0, 0},
                      MissingCase{"results_above_the_task", 5, 7, 2, 1, 0, 0},
                      MissingCase{"inputs_beyond_the_need", 5, 0, 2, 1, 12, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(RequiredPanelsTest, CraftRowsCountResultsOnceOrThePriceFlowAndFollowTheStockEveryIdleFrame) {
    auto* saw = MakeCraft("Sawmill", "Stone", R"([{"Name": "Wood", "Amount": 2}])");
    UsePanel<TutorialScreenRequiredCraft>(RequiredItemType::Craft);
    Begin();
    Give("Stone", 1);
    Give("Wood", 3);
    Show(RequiredItemType::Craft, saw, R"({"_maxAmountToCollect": 5})");
    loop.Step(2);
    EXPECT_EQ(Shown(), "rows");
    // Four Stone are still to be made at 2 Wood each, which is 8, and 3 Wood are held: 5 are
    // lacking.
    EXPECT_EQ(Rows(), std::vector<std::string>{"5"});
    Give("Wood", 5);
    loop.Step(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"v"});
    // Wood goes from 8 to 7 against a need of 8, so the mark turns back into "1".
    Give("Wood", -1);
    loop.Step(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"1"}) << "a fall of stock while idle takes the check mark off";

    presenter.Hide();
    // Empties the Wood, so the row below shows the need alone.
    Give("Wood", -7);
    FixedPriceFlow priceFlow;
    priceFlow.amount = 4;
    Show(RequiredItemType::Craft, saw, R"({"_maxAmountToCollect": 5})", &priceFlow);
    loop.Step(2);
    // The price flow's 4 is used in place of the one Stone held: (5 - 4) * 2 = 2. Counting the
    // stock would have given 8.
    EXPECT_EQ(Rows(), std::vector<std::string>{"2"});
}

TEST_F(RequiredPanelsTest, AGasBuildingCountsDownItsFirstUnitAndIsDoneOnceOneIsMade) {
    auto* pump = MakeCraft("GasPump", "Stone", "[]", 1, 10, true);
    UsePanel<TutorialScreenRequiredCraft>(RequiredItemType::Craft);
    Begin();
    Show(RequiredItemType::Craft, pump, R"({"_maxAmountToCollect": 1})");
    loop.Step(2);
    pump->SetCraftAmount(3);
    // Three units of 10 s with 25 s left: 20 s belong to the two later units, so the first has 5 s
    // of its 10 to go.
    pump->SetTimeLeft(25.0);
    EXPECT_TRUE(CountdownShown());
    EXPECT_FLOAT_EQ(fill->FillAmount(), Ui::TimeProgressPanel::Fill(5.0f, 10.0f, false));
    // Below 20 s the first unit is made, which is all this task asks for, although two more are
    // still being produced.
    pump->SetTimeLeft(15.0);
    EXPECT_EQ(Shown(), "completed");
    EXPECT_TRUE(presenter.RequiredIsCompleted());
    // Taken once the panel is completed, to compare with the fill after a further change of the
    // time left.
    const float done = fill->FillAmount();
    pump->SetTimeLeft(12.0);
    EXPECT_FLOAT_EQ(fill->FillAmount(), done) << "the countdown's subscription ended";
    pump->SetState(Persistence::CraftBuildingStates::Idle);
    loop.Step(1);
    EXPECT_EQ(Shown(), "rows") << "the row loop goes on once the pump is idle again";
}

TEST_F(RequiredPanelsTest, ACraftBatchShowsItsWholeCountdownThenTheMark) {
    auto* saw = MakeCraft("Sawmill", "Stone", R"([{"Name": "Wood", "Amount": 2}])", 1, 30);
    UsePanel<TutorialScreenRequiredCraft>(RequiredItemType::Craft);
    Begin();
    Show(RequiredItemType::Craft, saw, R"({"_maxAmountToCollect": 2})");
    loop.Step(2);
    saw->SetCraftAmount(2);
    saw->SetState(Persistence::CraftBuildingStates::Work);
    // Two units of 30 s make a batch of 60 s, and the fill is measured against all of it, not
    // against one unit as for the gas building.
    saw->SetTimeLeft(45.0);
    EXPECT_EQ(Shown(), "countdown");
    EXPECT_FLOAT_EQ(fill->FillAmount(), Ui::TimeProgressPanel::Fill(45.0f, 60.0f, false));
    saw->SetState(Persistence::CraftBuildingStates::Done);
    EXPECT_EQ(Shown(), "completed");
    EXPECT_TRUE(presenter.RequiredIsCompleted());
}

class RequiredTradeTest : public RequiredPanelsTest {
protected:
    // Runs after the base constructor, so the presenter is ready for UsePanel, and before a test
    // calls Begin, so the post and its panel are started with the rest.
    RequiredTradeTest() {
        configs->records["Post"] = nlohmann::json::parse(R"({"TradeInfoList": [
            {"TradePrice": [{"Name": "Wood", "Amount": 2}], "TradeDuration": 60, "TradeResult": {"Name": "Stone", "Amount": 1}}]})");
        auto* object = root->CreateChild("TradePost");
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("Post");
        post = object->AddComponent<Buildings::TradeBuildingFlow>();
        post->SetIdProvider(provider);
        post->SetConfigIdProvider(config);
        UsePanel<TutorialScreenRequredTrade>(RequiredItemType::Trade);
    }
    // Does the work of Show for a trade, with the consumable added. An empty name leaves the task
    // without one.
    void ShowTrade(const std::string& consumable) {
        info = Info("Trade", R"({"_maxAmountToCollect": 5})");
        info.UpdateRequirement(RequiredItemType::Trade);
        info.SetWorldObject(post);
        if (!consumable.empty())
            info.SetConsumableId(consumables->Data().GetData(consumable)->Id());
        presenter.Run(info, nullptr);
        loop.Step(2);
    }
    Buildings::TradeBuildingFlow* post = nullptr;
};

TEST_F(RequiredTradeTest, TradeRowsCountTheResultsHeldOnceThenTheTradesCountdownAndMark) {
    Begin();
    Give("Stone", 1);
    Give("Wood", 3);
    ShowTrade("Stone");
    // The same count as for crafting: (5 - 1) * 2 - 3 = 5 Wood.
    EXPECT_EQ(Rows(), std::vector<std::string>{"5"});
    Persistence::TradePersistent* trade = post->GetTradePersistentByName("Stone");
    trade->SetState(Persistence::TradeBuildingState::Work);
    // Half of the offer's 60 s, hence a fill of 0.5. No frame is stepped, so the panel must follow
    // the trade's state and time by itself.
    trade->TimeLeft.SetValue(30.0);
    EXPECT_EQ(Shown(), "countdown");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    trade->SetState(Persistence::TradeBuildingState::Done);
    EXPECT_EQ(Shown(), "completed");
    EXPECT_TRUE(presenter.RequiredIsCompleted());
}

TEST_F(RequiredTradeTest, ATradeTaskWithoutItsRecordOrOfferFailsAndOneWithoutAConsumableShowsNothing) {
    Begin();
    Tarnvale::Testing::FailureRecorder failures;
    ShowTrade("");
    EXPECT_FALSE(panelRoot->ActiveSelf());
    presenter.Hide();
    // A consumable the catalogue knows but the post keeps no record of, since its one offer yields
    // Stone.
    ShowTrade("Coins");
    ASSERT_EQ(failures.messages.size(), 1u);
    EXPECT_EQ(failures.messages[0], "The trade panel's building 'TradePost' keeps no trade of 'Coins'.");
    EXPECT_TRUE(panelRoot->ActiveSelf());
    EXPECT_TRUE(current->Items().empty());
    presenter.Hide();
    // Renames the kept record so that the lookup by name succeeds while the configured offer still
    // yields Stone. This reaches the second failure, the missing offer.
    post->Entries()[0].Name = "Wood";
    ShowTrade("Wood");
    ASSERT_EQ(failures.messages.size(), 2u);
    EXPECT_EQ(failures.messages[1], "The trade panel's building 'TradePost' has no offer that yields 'Wood'.");
    // Puts the name back so that record and offer agree again before teardown.
    post->Entries()[0].Name = "Stone";
}

// The first argument is the index of the last completed expedition, -1 for none, and the second is
// their number. The result is one further, held at the last index: 2 + 1 = 3 would lie past the
// end of three, so it stays 2.
TEST(RequiredExpeditionTest, ThePriceShownIsTheNextExpeditionsAndTheLastRepeats) {
    EXPECT_EQ(TutorialScreenRequiredExpedition::NextExpeditionIndex(-1, 3), 0) << "none completed";
    EXPECT_EQ(TutorialScreenRequiredExpedition::NextExpeditionIndex(0, 3), 1);
    EXPECT_EQ(TutorialScreenRequiredExpedition::NextExpeditionIndex(1, 3), 2);
    EXPECT_EQ(TutorialScreenRequiredExpedition::NextExpeditionIndex(2, 3), 2) << "the last completed: its price again";
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
