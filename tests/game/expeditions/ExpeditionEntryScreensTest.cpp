/*
 * Drives expedition rows from a click or a finished advert to the start of an expedition, and
 * checks the rules behind row focus, scrolling, tile state and requirements. The fixture builds
 * the row's widgets by code, writes the Mines config and lends the presenter its own services. A
 * typical presenter test starts the flow, sets balances, builds a row, runs the presenter, acts,
 * steps the loop, checks and stops the presenter. Entry screens are replaced by a recorder, so
 * their order can be compared as text.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ui/ExpeditionRequirementScreen.h"
#include "game/expeditions/ui/ExpeditionsPanelPresenter.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/expeditions/ui/ExpeditionsScreen.h"
#include "game/expeditions/ui/ExpeditionsSelectionScreen.h"
#include "game/expeditions/ui/IExpeditionEntryScreens.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "tests/game/expeditions/ExpeditionsFixture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

using Gameplay::Ui::ConsumablesAmountPanel;
using Gameplay::Ui::ScreenOpenType;
using Ui::ExpeditionsPanelPresenter;
using Ui::ExpeditionsPanelView;

// A call adds one text entry, so a test compares both which screens were asked for and in what
// order. Open types and ids are not recorded; for a price row its name is, as in "get Fuel".
class RecordingEntryScreens : public Ui::IExpeditionEntryScreens {
public:
    std::vector<std::string> calls;
    void ForceStopExpeditionSelectionScreen() override { calls.push_back("stop selection"); }
    void ShowCombatPowerRequirementScreen(ScreenOpenType) override { calls.push_back("combat power"); }
    void ShowExpeditionGetConsumablesScreen(ScreenOpenType, const Core::ScriptableId&, const Persistence::PersistenceId&,
                                            const Consumables::RewardAmountConfig& row) override {
        calls.push_back("get " + row.Name);
    }
};

/// A row made by code: 3 price slots and 6 quest slots, each with an amount label and a done mark.
struct RowParts {
    // These are plain pointers to objects made in the scene, so they must not be used once the
    // scene is gone.
    ExpeditionsPanelView* view = nullptr;
    std::vector<ConsumablesAmountPanel*> price;
    std::vector<ConsumablesAmountPanel*> quest;
    // Runs in step with `price`: entry i is the amount label of price[i].
    std::vector<Engine::Text*> priceLabels;
    Engine::Button* enter = nullptr;
    Engine::Button* locked = nullptr;
    Engine::GameObject* completed = nullptr;
};

/// Lives past every fixture: rows killed at their scene's end still reach it.
Engine::TweenManager& EntryTweens() {
    // Built on first use and kept until the program ends, so the tests here share it and must
    // leave it empty.
    static Engine::TweenManager tweens;
    return tweens;
}

class ExpeditionEntryScreensTest : public ExpeditionsFixture {
protected:
    ExpeditionEntryScreensTest() {
        _previousTweens = Engine::TweenManager::SetCurrent(&EntryTweens());
        EntryTweens().Attach(loop.Loop());
    }
    // Runs before the base fixture's members are destroyed, so the loop is still there to detach
    // from. Tweens are killed because the manager outlives the test and would otherwise carry them
    // into the next one.
    ~ExpeditionEntryScreensTest() override {
        EntryTweens().KillAll();
        EntryTweens().Detach();
        Engine::TweenManager::SetCurrent(_previousTweens);
    }

    Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        return object;
    }

    // Creates Amount before Done, which makes them children 0 and 1; the quest test reads them by
    // these indices. The done mark starts off, so one seen on later was turned on by the row.
    // `labelOut` may be null.
    ConsumablesAmountPanel* Slot(Engine::GameObject* root, const std::string& name, Engine::Text** labelOut = nullptr) {
        Engine::GameObject* object = Child(root, name);
        auto* slot = object->AddComponent<ConsumablesAmountPanel>();
        auto* label = Child(object, "Amount")->AddComponent<Engine::Text>();
        Engine::GameObject* done = Child(object, "Done");
        done->SetActive(false);
        slot->SetParts(nullptr, label, nullptr, done->GetTransform(), nullptr);
        if (labelOut)
            *labelOut = label;
        return slot;
    }

    // Makes widgets only; nothing fills them until a presenter runs on the view. The slot counts
    // can be lowered to test a row with too little room.
    RowParts MakeRow(int priceSlots = 3, int questSlots = 6) {
        RowParts row;
        Engine::GameObject* object = Child(root, "Row");
        row.view = object->AddComponent<ExpeditionsPanelView>();
        Engine::GameObject* required = Child(object, "Price");
        Engine::GameObject* quests = Child(object, "Quest");
        for (int i = 0; i < priceSlots; ++i) {
            Engine::Text* label = nullptr;
            row.price.push_back(Slot(required, "Price" + std::to_string(i), &label));
            row.priceLabels.push_back(label);
        }
        for (int i = 0; i < questSlots; ++i)
            row.quest.push_back(Slot(quests, "Quest" + std::to_string(i)));
        row.enter = Child(object, "Enter")->AddComponent<Engine::Button>();
        row.locked = Child(object, "Locked")->AddComponent<Engine::Button>();
        row.completed = Child(object, "Completed");
        ExpeditionsPanelView::Parts parts;
        parts.Enter = row.enter;
        parts.Locked = row.locked;
        parts.Completed = row.completed;
        parts.RequiredRoot = required->GetTransform();
        parts.QuestRoot = quests->GetTransform();
        parts.Outline = Child(object, "Outline")->AddComponent<Engine::Image>();
        parts.LockedLabel = Child(object, "LockedLabel")->AddComponent<Engine::Text>();
        row.view->SetParts(parts);
        return row;
    }

    /// The Mines entry: one expedition costing a one-time Metal 3 and Fuel 5, needing combat power 10.
    ExpeditionsFlow& StartMines(const std::string& scene = "Mines") {
        nlohmann::json config = Config(1, scene);
        config["Consumables"] = {"Fuel", "Metal"};
        config["Expeditions"][0]["CombatPower"] = 10;
        // The order matters: Metal, the one-time row, is the first that can be found short, and it
        // also takes the last price slot.
        config["Expeditions"][0]["Price"] = {{{"Name", "Metal"}, {"Amount", 3}, {"OneTimePurchase", true}},
                                             {{"Name", "Fuel"}, {"Amount", 5}}};
        configs->records["Expeditions_Mines"] = config;
        Start({{"Mines", "Expeditions_Mines", kMines}});
        return *service->GetExpeditionsFlow(Id(kMines));
    }

    // Reaches the amount by a difference, because ChangeAmount adds: with 5 held, a call for 3
    // sends -2. Subscribers see the change with the source Test/Test. The name must be in the
    // catalogue, since the entry found is dereferenced.
    void Hold(const std::string& name, int amount) {
        const Consumables::TransactionSource test("Test", "Test");
        int now = 0;
        consumables->TryGetAmount(*catalogue->GetData(name)->Id(), now);
        consumables->ChangeAmount(name, amount - now, test);
    }

    int Amount(const std::string& name) {
        int now = 0;
        consumables->TryGetAmount(*catalogue->GetData(name)->Id(), now);
        return now;
    }

    // Writes the saved count straight into the level, so the expedition counts as played without
    // being entered. The key is the expedition's index, 0 for the single Mines entry.
    void MarkPlayed(int index) {
        auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*level, Id(kMines));
        object->GetOrAdd<Persistence::ExpeditionPlayedCountPersistentComponent>()->PlayedCountByKeyIndex[index] = 1;
    }

    // Lends plain pointers to the fixture's own objects, so a presenter must be finished before
    // the fixture ends. Because `power` is passed by address, a later SetValue reaches a running
    // presenter.
    Ui::ExpeditionsPanelServices Services() {
        Ui::ExpeditionsPanelServices s;
        s.Expeditions = service.get();
        s.ConsumablesData = catalogue.get();
        s.Consumables = consumables.get();
        s.CombatPower = &power;
        s.CombatPowerSprite = "CombatPower";
        s.Screens = &screens;
        s.Level = level.get();
        return s;
    }

    static int Active(const std::vector<ConsumablesAmountPanel*>& slots) {
        int n = 0;
        for (auto* slot : slots)
            n += slot->GetGameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }

    // Starts equal to the Mines need of 10, so tests that leave it alone are not held back by
    // combat power.
    Engine::ReactiveProperty<int> power{10};
    RecordingEntryScreens screens;
    // Raised by the callback given to some presenters. It lasts across the cases of a test, so the
    // replay test zeroes it for each one.
    int stops = 0;
    Engine::TweenManager* _previousTweens = nullptr;
};

// Power, the two balances and the played mark are inputs; the rest is expected. `loads` stands for
// both the start event and the level load.
struct EnterCase {
    const char* name;
    int power;
    int metal;
    int fuel;
    bool played;
    std::vector<std::string> screenCalls;
    bool loads;
    int metalAfter;
    int fuelAfter;
};

// The table fixes the order of the checks. Power 9 against 10 stops the attempt first, even with
// Metal and Fuel at 0. With Metal 3 and Fuel 4, Fuel misses its 5 and its screen opens, while
// Metal stays at 3: nothing is taken until the whole price is covered. With both at 0, Metal is
// short first and, being one-time, ends the attempt without a screen. Once played, Metal is
// skipped and just the 5 Fuel goes.
TEST_F(ExpeditionEntryScreensTest, EnteringChecksCombatPowerThenPriceAndWithdrawsOnlyOnSuccess) {
    const std::vector<EnterCase> cases = {
        {"power equal to the need and the price held", 10, 3, 5, false, {"stop selection"}, true, 0, 0},
        {"power and price both short", 9, 0, 0, false, {"combat power"}, false, 0, 0},
        {"power short, price held", 9, 3, 5, false, {"combat power"}, false, 3, 5},
        {"fuel short", 10, 3, 4, false, {"get Fuel"}, false, 3, 4},
        {"the first short row is one-time", 10, 0, 0, false, {}, false, 0, 0},
        {"played: the one-time row is neither asked nor taken", 10, 0, 5, true, {"stop selection"}, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case's entering leaves a saved index that the next start counts as a play.
        if (Saved(kMines))
            level->Remove(Id(kMines));
        ExpeditionsFlow& flow = StartMines();
        if (c.played)
            MarkPlayed(0);
        // Balances are set before the subscription below, so these Test/Test changes do not land
        // in `sources`.
        Hold("Metal", c.metal);
        Hold("Fuel", c.fuel);
        power.SetValue(c.power);
        // The recorders last across cases, so they are emptied before the click; an earlier
        // expedition_start would otherwise count for this case.
        screens.calls.clear();
        analytics->events.clear();
        levels->calls.clear();
        std::vector<std::string> sources;
        auto changes = consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
            [&](const Consumables::ConsumablesChangeAmount& change) {
                sources.push_back(change.Source.Name() + "/" + change.Source.Type());
            });
        RowParts row = MakeRow();
        Core::ScriptableId ad;
        ad.GenerateNewGuid();
        ExpeditionsPanelPresenter presenter(0, *row.view, flow.GetExpeditions()[0], Services(), [this] { ++stops; }, ad);
        int clicks = 0;
        std::vector<std::string> seenAtClick;
        auto clickSub = presenter.OnEnterButtonClickAsObservable().Subscribe([&](const Engine::Unit&) {
            ++clicks;
            // Copies the screen calls as they stand when the click is published. The copy stays
            // empty only if the publishing comes before any screen call.
            seenAtClick = screens.calls;
        });
        presenter.Run(flow.GetId(), ScreenOpenType::RequiredClick);
        row.enter->InvokeClick();
        // Gives work that is left to the loop a chance to run before the checks.
        loop.Step(2);

        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(seenAtClick.empty()) << "the click is published before any screen opens";
        EXPECT_EQ(screens.calls, c.screenCalls);
        EXPECT_EQ(Amount("Metal"), c.metalAfter);
        EXPECT_EQ(Amount("Fuel"), c.fuelAfter);
        const bool started = std::find(analytics->events.begin(), analytics->events.end(), "expedition_start") !=
                             analytics->events.end();
        EXPECT_EQ(started, c.loads);
        EXPECT_EQ(std::find(levels->calls.begin(), levels->calls.end(), "all Mines") != levels->calls.end(), c.loads);
        if (c.loads) {
            // Without this, an empty list would pass the loop below unnoticed.
            ASSERT_FALSE(sources.empty());
            for (const auto& source : sources)
                EXPECT_EQ(source, "EnterExpedition/Expedition");
        }
        // The presenter and both subscriptions end while the row and the locals captured by
        // reference are still alive.
        presenter.Stop();
        changes->Dispose();
        clickSub->Dispose();
    }
}

// Power 10 and the full price are in place, so the scene name is the one thing left to block the
// entry. Cheat changes the state shown from Locked to Unlocked, yet the click opens no screen,
// takes nothing and records no start.
TEST_F(ExpeditionEntryScreensTest, AnExpeditionOfAnUnknownSceneIsNotEnteredEvenUnderCheat) {
    ExpeditionsFlow& flow = StartMines("Nowhere");
    ASSERT_EQ(flow.GetExpeditions()[0].State, ExpeditionState::Locked);
    Hold("Metal", 3);
    Hold("Fuel", 5);
    RowParts row = MakeRow();
    Core::ScriptableId ad;
    ad.GenerateNewGuid();
    ExpeditionsPanelPresenter presenter(0, *row.view, flow.GetExpeditions()[0], Services(), [this] { ++stops; }, ad);
    presenter.Run(flow.GetId(), ScreenOpenType::Cheat);
    EXPECT_EQ(presenter.ShownState(), ExpeditionState::Unlocked);
    row.enter->InvokeClick();
    loop.Step(2);
    EXPECT_TRUE(screens.calls.empty());
    EXPECT_EQ(Amount("Metal"), 3);
    EXPECT_EQ(Amount("Fuel"), 5);
    EXPECT_TRUE(analytics->events.empty() ||
                std::find(analytics->events.begin(), analytics->events.end(), "expedition_start") == analytics->events.end());
    presenter.Stop();
}

struct DisplayCase {
    const char* name;
    ExpeditionState state;
    ScreenOpenType openType;
    bool enter;
    bool locked;
    bool completed;
    int priceRows;
};

// Cheat lifts Locked to Unlocked but leaves Completed as it is. The Mines entry fills three price
// slots, for combat power, Metal and Fuel; a completed one keeps a single slot.
TEST_F(ExpeditionEntryScreensTest, RowShowsItsPartsByState) {
    const std::vector<DisplayCase> cases = {
        {"locked", ExpeditionState::Locked, ScreenOpenType::RequiredClick, false, true, false, 3},
        {"locked under cheat shows unlocked", ExpeditionState::Locked, ScreenOpenType::Cheat, true, false, false, 3},
        {"unlocked", ExpeditionState::Unlocked, ScreenOpenType::RequiredClick, true, false, false, 3},
        {"completed: the combat power row only", ExpeditionState::Completed, ScreenOpenType::Cheat, false, false, true, 1},
    };
    ExpeditionsFlow& flow = StartMines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a copy, so the state can be forced without changing the flow's own entry.
        ExpeditionInfo info = flow.GetExpeditions()[0];
        info.State = c.state;
        RowParts row = MakeRow();
        Core::ScriptableId ad;
        ad.GenerateNewGuid();
        ExpeditionsPanelPresenter presenter(0, *row.view, info, Services(), [] {}, ad);
        presenter.Run(flow.GetId(), c.openType);
        EXPECT_EQ(row.enter->GetGameObject()->ActiveSelf(), c.enter);
        EXPECT_EQ(row.locked->GetGameObject()->ActiveSelf(), c.locked);
        EXPECT_EQ(row.completed->ActiveSelf(), c.completed);
        EXPECT_EQ(Active(row.price), c.priceRows);
        presenter.Stop();
        // The completed case is the telling one: it goes from 1 active slot back to 3, where the
        // others already stand at 3.
        EXPECT_EQ(Active(row.price), 3) << "a stopped row gives its slots back";
    }
}

// Labels show the need, not the holding: Fuel reads 5 while 1 is held. Red means held below
// needed, so 3 of 3 stays plain and 1 of 5 is red. The later changes come without a second Run, so
// the running row has to follow the live values.
TEST_F(ExpeditionEntryScreensTest, PriceAmountsTurnRedBelowTheNeedAndBackWhenReached) {
    ExpeditionsFlow& flow = StartMines();
    Hold("Metal", 3);
    Hold("Fuel", 1);
    power.SetValue(10);
    RowParts row = MakeRow();
    Core::ScriptableId ad;
    ad.GenerateNewGuid();
    ExpeditionsPanelPresenter presenter(0, *row.view, flow.GetExpeditions()[0], Services(), [] {}, ad);
    presenter.Run(flow.GetId(), ScreenOpenType::RequiredClick);
    // Slots fill from the last: Metal in slot 2, Fuel in 1, combat power in 0.
    const Engine::Color red{1, 0, 0, 1};
    auto isRed = [&](int slot) { return row.priceLabels[static_cast<std::size_t>(slot)]->GetColor() == red; };
    EXPECT_EQ(row.priceLabels[2]->GetText(), "3");
    EXPECT_EQ(row.priceLabels[1]->GetText(), "5");
    EXPECT_EQ(row.priceLabels[0]->GetText(), "10");
    EXPECT_FALSE(isRed(2));
    EXPECT_TRUE(isRed(1));
    EXPECT_FALSE(isRed(0)) << "a combat power equal to the need keeps the default colour";
    // Sends +4, which brings Fuel from 1 to exactly its need.
    Hold("Fuel", 5);
    EXPECT_FALSE(isRed(1));
    power.SetValue(9);
    EXPECT_TRUE(isRed(0));
    presenter.Stop();
}

// Five kinds of quest give five rows in six slots, so slot 0 stays hidden. The finished pickup row
// shows its mark in place of the amount, and the unfinished collect row shows neither.
TEST_F(ExpeditionEntryScreensTest, QuestRowsShowTheSavedDoneMarks) {
    nlohmann::json config = Config(1);
    config["Expeditions"][0]["Quest"] = {{"Enemies", 5},
                                         {"Chests", 2},
                                         {"Pickups", {{{"Name", "Compass"}, {"Amount", 1}}}},
                                         {"Collect", {"Metal"}},
                                         {"Survivors", 1}};
    configs->records["Expeditions_Mines"] = config;
    Start({{"Mines", "Expeditions_Mines", kMines}});
    ExpeditionsFlow& flow = *service->GetExpeditionsFlow(Id(kMines));
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*level, Id(kMines));
    auto steps = object->GetOrAdd<Persistence::ExpeditionsTutorialStepPersistentComponent>();
    // The optional needs a value before it can be indexed. Key 0 below matches the expedition
    // index given to the presenter, and the marks are saved before Run reads them.
    steps->Expeditions.emplace();
    (*steps->Expeditions)[0].PickupsCompleted = true;
    (*steps->Expeditions)[0].SurvivalsCompleted = true;

    RowParts row = MakeRow();
    Core::ScriptableId ad;
    ad.GenerateNewGuid();
    ExpeditionsPanelPresenter presenter(0, *row.view, flow.GetExpeditions()[0], Services(), [] {}, ad);
    presenter.Run(flow.GetId(), ScreenOpenType::RequiredClick);
    EXPECT_EQ(Active(row.quest), 5);
    // Rows land from the last slot: enemies 5, chests 4, pickup 3, collect 2, survivors 1.
    auto done = [&](int slot) {
        // Child 1 is the Done object and, in the next lambda, child 0 is Amount, by the order in
        // which Slot creates them.
        return row.quest[static_cast<std::size_t>(slot)]->GetGameObject()->GetTransform()->GetChild(1)->GetGameObject()->ActiveSelf();
    };
    auto amount = [&](int slot) {
        return row.quest[static_cast<std::size_t>(slot)]->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf();
    };
    EXPECT_FALSE(done(5));
    EXPECT_TRUE(amount(5));
    EXPECT_FALSE(done(4));
    EXPECT_TRUE(done(3)) << "the pickup row is done";
    EXPECT_FALSE(amount(3));
    EXPECT_FALSE(done(2)) << "collect is not done";
    EXPECT_FALSE(amount(2)) << "collect rows show no amount";
    EXPECT_TRUE(done(1)) << "the survivors are rescued";
    presenter.Stop();
}

// Combat power, Metal and Fuel want three slots and two exist. The row that does not fit is left
// out without a throw.
TEST_F(ExpeditionEntryScreensTest, FewerSlotsThanRowsShowWhatFits) {
    ExpeditionsFlow& flow = StartMines();
    RowParts row = MakeRow(2, 6);
    Core::ScriptableId ad;
    ad.GenerateNewGuid();
    ExpeditionsPanelPresenter presenter(0, *row.view, flow.GetExpeditions()[0], Services(), [] {}, ad, "ExpeditionRow");
    EXPECT_NO_THROW(presenter.Run(flow.GetId(), ScreenOpenType::RequiredClick));
    EXPECT_EQ(Active(row.price), 2);
    presenter.Stop();
}

struct ReplayCase {
    const char* name;
    Services::Ads::RewardedAdResultState state;
    const char* location;
    bool ownId;
    ExpeditionState expedition;
    bool loads;
};

// The first case loads, and each of the others changes one input of it: the id, the placement, the
// expedition state or the advert's result. All four must therefore match before a replay starts.
TEST_F(ExpeditionEntryScreensTest, ReplayLoadsOnlyOnItsOwnSuccessfulAdvert) {
    using Services::Ads::RewardedAdResultState;
    const std::vector<ReplayCase> cases = {
        {"own success", RewardedAdResultState::Success, "replay_expedition", true, ExpeditionState::Completed, true},
        {"another id", RewardedAdResultState::Success, "replay_expedition", false, ExpeditionState::Completed, false},
        {"another placement", RewardedAdResultState::Success, "get", true, ExpeditionState::Completed, false},
        {"failed", RewardedAdResultState::Failed, "replay_expedition", true, ExpeditionState::Completed, false},
        {"not completed", RewardedAdResultState::Success, "replay_expedition", true, ExpeditionState::Unlocked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpeditionsFlow& flow = StartMines();
        Hold("Fuel", 5);
        Hold("Metal", 3);
        analytics->events.clear();
        stops = 0;
        ExpeditionInfo info = flow.GetExpeditions()[0];
        // Forced by hand, so the case does not depend on the state that the flow worked out from
        // the save.
        info.State = c.expedition;
        RowParts row = MakeRow();
        Core::ScriptableId ad;
        ad.GenerateNewGuid();
        Core::ScriptableId other;
        other.GenerateNewGuid();
        ExpeditionsPanelPresenter presenter(0, *row.view, info, Services(), [this] { ++stops; }, ad);
        presenter.Run(flow.GetId(), ScreenOpenType::RequiredClick);
        presenter.OnRewardedAd({c.state, c.ownId ? ad : other, c.location});
        loop.Step(2);
        EXPECT_EQ(stops, c.loads ? 1 : 0);
        // Counting, rather than finding, also catches an expedition started twice.
        EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "expedition_start"), c.loads ? 1 : 0);
        EXPECT_EQ(Amount("Fuel"), 5) << "a replay takes no price";
        presenter.Stop();
    }
}

// The label's height tells whether the hint restarted. A restart at the second click would put the
// label back near `risen` three steps later, while a single hint has climbed past it. Twelve steps
// after the first click the label is hidden and back at its starting height, so the next hint does
// not begin higher up.
TEST_F(ExpeditionEntryScreensTest, TwoQuickLockedClicksPlayOneHint) {
    ExpeditionsFlow& flow = StartMines();
    ExpeditionInfo info = flow.GetExpeditions()[0];
    info.State = ExpeditionState::Locked;
    RowParts row = MakeRow();
    Core::ScriptableId ad;
    ad.GenerateNewGuid();
    ExpeditionsPanelPresenter presenter(0, *row.view, info, Services(), [] {}, ad);
    presenter.Run(flow.GetId(), ScreenOpenType::RequiredClick);
    Engine::GameObject* label = row.view->LockedLabel()->GetGameObject();
    const float y = label->GetTransform()->LocalPosition().y;
    row.locked->InvokeClick();
    loop.Step(3);
    const float risen = label->GetTransform()->LocalPosition().y;
    row.locked->InvokeClick();
    loop.Step(3);
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_GT(label->GetTransform()->LocalPosition().y, risen) << "the second click did not restart the hint";
    loop.Step(6);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_FLOAT_EQ(label->GetTransform()->LocalPosition().y, y);
    EXPECT_GT(risen, y);
    presenter.Stop();
}

// With a pickup name, the row is matched by that name whatever its state: Compass in rows 0 and 2
// gives 2. Without one, the first row not completed wins, so Completed, Unlocked, Locked gives 1,
// and a fully completed list gives its last index. -1 means no row, for an unknown pickup or an
// empty list.
TEST(ExpeditionsFocusRow, PicksThePickupRowOrTheFirstUnfinished) {
    auto make = [](std::vector<std::pair<ExpeditionState, std::string>> rows) {
        std::vector<ExpeditionInfo> list;
        for (auto& [state, pickup] : rows) {
            ExpeditionInfo info;
            info.State = state;
            if (!pickup.empty())
                info.Config.Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{{pickup, 1}};
            list.push_back(info);
        }
        return list;
    };
    using S = ExpeditionState;
    struct Case {
        const char* name;
        std::vector<std::pair<S, std::string>> rows;
        std::string pickup;
        int focus;
    };
    const std::vector<Case> cases = {
        {"first not completed", {{S::Completed, ""}, {S::Unlocked, ""}, {S::Locked, ""}}, "", 1},
        {"all completed: the last", {{S::Completed, ""}, {S::Completed, ""}}, "", 1},
        {"pickup row, the later wins", {{S::Unlocked, "Compass"}, {S::Locked, ""}, {S::Locked, "Compass"}}, "Compass", 2},
        {"no pickup row: none", {{S::Unlocked, "Compass"}}, "Lantern", -1},
        {"no expeditions", {}, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ui::ExpeditionsScreenPresenter::FocusRow(make(c.rows), c.pickup), c.focus);
    }
}

TEST(ExpeditionsScrollY, ScrollsToTheTargetWithinTheContent) {
    struct Case {
        float cY, tY, tH, maxScroll;
        std::optional<float> y;
    };
    // The expected values fit cY - tY - tH / 2, capped at maxScroll: 0 + 500 - 100 = 400, while 0
    // + 1500 - 100 = 1400 is cut to 1000. A maxScroll of 0 or less leaves nothing to scroll, and
    // the answer is no value rather than 0.
    const std::vector<Case> cases = {
        {0, -500, 200, 1000, 400.0f},
        {0, -1500, 200, 1000, 1000.0f},
        {0, -100, 200, 0, std::nullopt},
        {0, -100, 200, -50, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::ExpeditionsScreen::ScrollY(c.cY, c.tY, c.tH, c.maxScroll), c.y);
}

// `completed` counts from zero: 2 with a count of 3 gives 2 + 1 = 3, so the tile is done, while -1
// gives 0. Being done outranks the rest, so neither a closed tile nor a cheat changes Completed.
TEST(ExpeditionsTileState, CompletedWhenAllDoneElseOpenOrCheatUnlocks) {
    using Ui::ExpeditionsSelectionScreenPresenter;
    struct Case {
        const char* name;
        int completed, count;
        bool open;
        ScreenOpenType type;
        ExpeditionState state;
    };
    const std::vector<Case> cases = {
        {"c + 1 = n", 2, 3, false, ScreenOpenType::RequiredClick, ExpeditionState::Completed},
        {"open", -1, 3, true, ScreenOpenType::RequiredClick, ExpeditionState::Unlocked},
        {"closed", -1, 3, false, ScreenOpenType::RequiredClick, ExpeditionState::Locked},
        {"closed under cheat", -1, 3, false, ScreenOpenType::Cheat, ExpeditionState::Unlocked},
        {"completed under cheat", 0, 1, false, ScreenOpenType::Cheat, ExpeditionState::Completed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpeditionsSelectionScreenPresenter::TileState(c.completed, c.count, c.open, c.type), c.state);
    }
}

// A building record settles the answer alone: in Progress it fails even beside a rescued survivor,
// and Claim is not yet enough. The survivor counts when there is no building record, and an id
// with nothing saved is not met.
TEST_F(ExpeditionEntryScreensTest, RequirementIsJudgedByTheBuildingStateThenTheSurvivor) {
    using Persistence::UnlockBuildingStates;
    struct Case {
        const char* name;
        std::optional<UnlockBuildingStates> building;
        std::optional<bool> survivor;
        bool met;
    };
    const std::vector<Case> cases = {
        {"unlocked building", UnlockBuildingStates::Unlocked, std::nullopt, true},
        {"building waiting for its claim", UnlockBuildingStates::Claim, std::nullopt, false},
        {"rescued survivor", std::nullopt, true, true},
        {"survivor not rescued", std::nullopt, false, false},
        {"both records: the building decides", UnlockBuildingStates::Progress, true, false},
        {"no saved object", std::nullopt, std::nullopt, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id per case keeps earlier records out of the way. Starting at 10 keeps the suffix
        // at two digits, 10 to 15 for the six cases, so the id's length stays the same.
        const auto id = Id("5c1f00000000000000000000000000" + std::to_string(10 + n++));
        if (c.building || c.survivor) {
            auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*level, id);
            if (c.building)
                object->GetOrAdd<Persistence::UnlockBuildingStatePersistentComponent>()->SetValue(*c.building);
            // Tests whether the case has a survivor record, not its value, so a survivor who is
            // not rescued is still saved, as false.
            if (c.survivor)
                object->GetOrAdd<Persistence::SurvivorPersistentComponent>()->IsUnlocked = *c.survivor;
        }
        EXPECT_EQ(Ui::IsExpeditionRequirementMet(*level, id), c.met);
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
