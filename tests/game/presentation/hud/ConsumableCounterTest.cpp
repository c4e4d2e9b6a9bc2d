/*
 * Checks the HUD's consumable counters: which ones are made, which are visible and in what order,
 * how a changed amount is counted up or down, and how icons flying to a counter hold back its
 * rise. A test fills the fake consumables first and then calls RunHud, which makes the counters
 * from them. After that it changes amounts, clicks list buttons or sends fly toasts, steps the
 * loop and reads the counters through the screen. The view's amount and its label are checked
 * apart, since the amount jumps to the target while the label counts towards it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/presentation/hud/HudFixture.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {
namespace {

class ConsumableCounterTest : public HudFixture {
protected:
    // Adds at least one consumable of each kind used in these tests, so that kinds with and
    // without counters are both present. Stone starts at zero, which leaves it out of the visible
    // list. It must be called before RunHud.
    void AddCatalogue() {
        _crystals = _consumables.Add("Crystals", HudConsumableType::Hard, 5);
        _coins = _consumables.Add("Coins", HudConsumableType::Soft, 100);
        _wood = _consumables.Add("Wood", HudConsumableType::Regular, 10);
        _stone = _consumables.Add("Stone", HudConsumableType::Regular, 0);
        _hidden = _consumables.Add("Internal", HudConsumableType::Hidden, 1);
        _card = _consumables.Add("Card", HudConsumableType::Card, 0);
    }

    /// The names of the visible regular counters in sibling order.
    std::vector<std::string> VisibleRegulars() const {
        std::vector<std::string> names;
        // The counters live under one of two parents, depending on whether the full or the short
        // list is open, so the open one is walked.
        Engine::Transform* parent = _screen->Counters().AllCountersState() ? _parts.Counters.AllCountersInfo.CountersParent
                                                                           : _parts.Counters.ShortCountersInfo.CountersParent;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            Engine::GameObject* child = parent->GetChild(i)->GetGameObject();
            // Counters out of view stay in the list as inactive children and must not be named.
            if (!child->ActiveSelf())
                continue;
            // A view is turned back into a name by comparing it with the counter that the screen
            // returns for each consumable's id.
            for (const auto& row : _consumables.Consumables())
                if (_screen->GetConsumableCounter(row.Id) == child->GetComponent<ConsumableCounterView>())
                    names.push_back(row.Name);
        }
        return names;
    }

    // Empty until a test fills them, through AddCatalogue or by its own Add calls.
    Core::Guid _crystals, _coins, _wood, _stone, _hidden, _card;
};

TEST_F(ConsumableCounterTest, CountersAreMadeForCurrenciesAndResourcesOnly) {
    AddCatalogue();
    RunHud();
    // The cast shows that a currency gets the hard kind of view; the plain lookup returns the base
    // type for both kinds.
    EXPECT_NE(dynamic_cast<ConsumableCounterHardView*>(_screen->GetConsumableCounter(_crystals)), nullptr);
    EXPECT_NE(_screen->GetConsumableHardCounter(_coins), nullptr);
    // The plain lookup answers null for a consumable without a counter, while the hard lookup
    // further down throws.
    EXPECT_EQ(_screen->GetConsumableCounter(_hidden), nullptr);
    EXPECT_EQ(_screen->GetConsumableCounter(_card), nullptr);
    EXPECT_EQ(CounterText(_coins), "100");
    EXPECT_EQ(_screen->GetConsumableCounter(_wood)->GetIconTransform()->GetGameObject()->GetComponent<Engine::Image>()->SpriteName(),
              "WoodIcon");
    // Wood does have a counter, but a regular one, so the hard lookup must fail on the kind as
    // well as on a missing entry.
    try {
        _screen->GetConsumableHardCounter(_wood);
        FAIL() << "a regular counter is no hard counter";
    } catch (const Engine::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "counter is not found");
    }
    EXPECT_THROW(_screen->GetConsumableHardCounter(_card), Engine::KeyNotFoundException);
}

TEST_F(ConsumableCounterTest, CountsUpAndDownWithItsTweenAndPulses) {
    AddCatalogue();
    RunHud();
    ConsumableCounterView* wood = _screen->GetConsumableCounter(_wood);
    // The amount goes from 10 to 20: GetAmount gives the new target at once, while the label still
    // has to count there.
    _consumables.Set(_wood, 20);
    EXPECT_EQ(wood->GetAmount(), 20) << "the target is stored at once";
    EXPECT_EQ(CounterText(_wood), "10") << "the label counts from the old amount";
    // The pulse lasts 0.2 s (two frames here): it must grow the counter, then leave it at unit scale.
    float largest = 0.0f;
    // The largest scale over three frames is kept, because the pulse rises and falls within them
    // and a single reading could miss its peak.
    for (int frame = 0; frame < 3; ++frame) {
        _loop.Step();
        largest = std::max(largest, wood->GetRectTransform()->LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f) << "the counter pulses when its amount changes";
    // Five frames, or 0.5 s, since the change: the pulse is over but the count is still under way.
    _loop.Step(2);
    const int midway = std::stoi(CounterText(_wood));
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 20);
    EXPECT_FLOAT_EQ(wood->GetRectTransform()->LocalScale().x, 1.0f) << "the pulse is over before the count";
    // Twelve frames in all, enough for the whole count.
    _loop.Step(7);
    EXPECT_EQ(CounterText(_wood), "20");
    EXPECT_FLOAT_EQ(wood->GetRectTransform()->LocalScale().x, 1.0f) << "the pulse ends at unit scale";

    // A fall has to count as well, and must end on exactly 4.
    _consumables.Set(_wood, 4);
    _loop.Step(12);
    EXPECT_EQ(CounterText(_wood), "4");
}

TEST_F(ConsumableCounterTest, ACountStartedDuringACountRestartsFromTheLastTarget) {
    AddCatalogue();
    RunHud();
    ConsumableCounterView* coins = _screen->GetConsumableCounter(_coins);
    // Set on the view itself, so the count can be interrupted without the consumables taking part.
    coins->SetAmount(200, true);
    _loop.Step(3);
    // The label is still between 100 and 200 at this point, yet the new count starts from 200, the
    // target of the broken-off one.
    coins->SetAmount(150, true);
    _loop.Step(1);
    // Counting down from 200 (not up from the number on screen): the label is above 150.
    EXPECT_GT(std::stoi(CounterText(_coins)), 150);
    _loop.Step(12);
    EXPECT_EQ(CounterText(_coins), "150");
}

struct VisibilityRow {
    std::string name;
    // The number of counters that the short list may show.
    int limit;
    // Matched by position with the fixed list of names in the test, so a row can hold five at
    // most.
    std::vector<int> amounts;
    bool fullList;
    std::vector<std::string> visible;
    // Checked in short-list rows only; the full-list row leaves it false without effect.
    bool expandButton;
};

// GoogleTest uses this to print a failing row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const VisibilityRow& row) { return os << row.name; }

class CounterVisibilityTable : public HudFixture, public ::testing::WithParamInterface<VisibilityRow> {};

TEST_P(CounterVisibilityTable, ShowsTheRightCountersAndButton) {
    const VisibilityRow& row = GetParam();
    // The limit and the amounts must be in place before RunHud draws the first list.
    _consumables.visible = row.limit;
    const char* names[] = {"Wood", "Stone", "Metal", "Fuel", "Rope"};
    for (std::size_t i = 0; i < row.amounts.size(); ++i)
        _consumables.Add(names[i], HudConsumableType::Regular, row.amounts[i]);
    RunHud();
    if (row.fullList) {
        // The click swaps the roots: the short list is hidden and the full one shown.
        _driver.Click("Expand");
        EXPECT_FALSE(_parts.Counters.ShortCountersInfo.CountersRoot->ActiveSelf());
        EXPECT_TRUE(_parts.Counters.AllCountersInfo.CountersRoot->ActiveSelf());
    } else {
        EXPECT_TRUE(_parts.Counters.ShortCountersInfo.CountersRoot->ActiveSelf());
        EXPECT_FALSE(_parts.Counters.AllCountersInfo.CountersRoot->ActiveSelf());
        EXPECT_EQ(_shortButton->GetGameObject()->ActiveSelf(), row.expandButton);
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < row.amounts.size(); ++i) {
        // The lookup relies on the ids being derived from the names, so the guids returned by Add
        // need not be kept.
        ConsumableCounterView* view = _screen->GetConsumableCounter(Core::Guid::FromName(names[i]));
        if (view->GetGameObject()->ActiveSelf())
            shown.push_back(names[i]);
    }
    // Names are gathered in catalogue order, so this compares which counters are visible and not
    // their order on screen.
    EXPECT_EQ(shown, row.visible);
}

// Zero amounts drop out first, then the limit applies. Amounts {1, 2, 3, 4} with a limit of 3 show
// the first three and bring the expand button for the fourth. {0, 5, 0, 7} leaves just two, so no
// button is needed. The full list ignores the limit but still hides zeros.
INSTANTIATE_TEST_SUITE_P(
    Lists, CounterVisibilityTable,
    ::testing::Values(
        VisibilityRow{"four_above_zero_limit_three", 3, {1, 2, 3, 4}, false, {"Wood", "Stone", "Metal"}, true},
        VisibilityRow{"three_above_zero_limit_three", 3, {1, 2, 3}, false, {"Wood", "Stone", "Metal"}, false},
        VisibilityRow{"zero_amounts_are_hidden", 3, {0, 5, 0, 7}, false, {"Stone", "Fuel"}, false},
        VisibilityRow{"full_list_shows_all_above_zero", 3, {1, 2, 0, 4, 5}, true, {"Wood", "Stone", "Fuel", "Rope"}, false},
        VisibilityRow{"limit_one", 1, {3, 3}, false, {"Wood"}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConsumableCounterTest, AResourceThatComesBackIntoViewGoesFirstAndOneThatRunsOutGoesLast) {
    _consumables.visible = 3;
    _wood = _consumables.Add("Wood", HudConsumableType::Regular, 3);
    _stone = _consumables.Add("Stone", HudConsumableType::Regular, 0);
    Core::Guid metal = _consumables.Add("Metal", HudConsumableType::Regular, 2);
    RunHud();
    EXPECT_EQ(VisibleRegulars(), (std::vector<std::string>{"Wood", "Metal"}));
    // Stone rises from zero, so its counter appears and moves ahead of Wood and Metal although it
    // was added after Wood.
    _consumables.Set(_stone, 4);
    EXPECT_EQ(VisibleRegulars(), (std::vector<std::string>{"Stone", "Wood", "Metal"}));
    // Wood leaves the visible list, and the other two keep their order.
    _consumables.Set(_wood, 0);
    EXPECT_EQ(VisibleRegulars(), (std::vector<std::string>{"Stone", "Metal"}));
    (void)metal;
}

TEST_F(ConsumableCounterTest, TheListButtonsToggleBetweenShortAndFullLists) {
    AddCatalogue();
    RunHud();
    _shortButton->InvokeClick();
    EXPECT_TRUE(_screen->Counters().AllCountersState());
    // The same counter moves to the full list's parent, so each consumable has one counter and not
    // one per list.
    EXPECT_EQ(_screen->GetConsumableCounter(_wood)->GetTransform()->Parent(), _parts.Counters.AllCountersInfo.CountersParent);
    _driver.Click("Collapse");
    EXPECT_FALSE(_screen->Counters().AllCountersState());
    EXPECT_EQ(_screen->GetConsumableCounter(_wood)->GetTransform()->Parent(), _parts.Counters.ShortCountersInfo.CountersParent);
}

TEST_F(ConsumableCounterTest, RisesWhileIconsFlyAreLeftToTheArrivals) {
    AddCatalogue();
    RunHud();
    ConsumableCounterView* wood = _screen->GetConsumableCounter(_wood);
    // Two icons are sent a frame apart, so that their arrivals can be seen as separate steps.
    _screen->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1});
    _loop.Step();
    _screen->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1});
    // A rise of two for two icons: the counter stays at 10 until the first one lands.
    _consumables.Set(_wood, 12);
    EXPECT_EQ(wood->GetAmount(), 10) << "the rise waits for the icons";
    std::vector<int> seen;
    int last = wood->GetAmount();
    ASSERT_TRUE(_loop.StepUntil([&] {
        // Records each new amount while stepping, from 10 to 11 with the first arrival and to 12
        // with the last.
        if (wood->GetAmount() != last)
            seen.push_back(last = wood->GetAmount());
        return _screen->Counters().FlyingCount(_wood) == 0;
    }));
    EXPECT_EQ(seen, (std::vector<int>{11, 12})) << "one step per arrival; the last lands on the true amount";
}

TEST_F(ConsumableCounterTest, ASpendWhileIconsFlyShowsAtOnceAndArrivalsCountOnFromIt) {
    AddCatalogue();
    RunHud();
    ConsumableCounterView* wood = _screen->GetConsumableCounter(_wood);
    _screen->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1});
    _loop.Step();
    _screen->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1});
    // A spend from 10 to 6 does not wait for the icons as a rise would.
    _consumables.Set(_wood, 6);
    EXPECT_EQ(wood->GetAmount(), 6);
    _loop.StepUntil([&] { return _screen->Counters().FlyingCount(_wood) == 1; });
    // The first arrival adds one to the amount shown, 6 + 1 = 7, which for a while is more than
    // the player has.
    EXPECT_EQ(wood->GetAmount(), 7);
    _loop.StepUntil([&] { return _screen->Counters().FlyingCount(_wood) == 0; });
    EXPECT_EQ(wood->GetAmount(), 6) << "the last arrival settles on the ledger's amount";
}

TEST_F(ConsumableCounterTest, FlightsOfOneConsumableNeverSettleAnothersCounter) {
    AddCatalogue();
    RunHud();
    ConsumableCounterView* wood = _screen->GetConsumableCounter(_wood);
    ConsumableCounterView* coins = _screen->GetConsumableCounter(_coins);
    // One wood icon carries a reward of five; a coin icon is still in the air when it lands. The
    // wood arrival is wood's last, so it must settle on the ledger's amount.
    _screen->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1});
    // The head start lets the wood icon land while the coin icon is still in the air.
    _loop.Step(2);
    _screen->ShowConsumableFlyToast(_coins, {0, 0, 0}, {1, 0, 1});
    _consumables.Set(_wood, 15);
    _consumables.Set(_coins, 101);
    ASSERT_TRUE(_loop.StepUntil([&] { return _screen->Counters().FlyingCount(_wood) == 0; }));
    EXPECT_EQ(_screen->Counters().FlyingCount(_coins), 1);
    // Flights are counted per consumable. If the coin icon counted here, wood's arrival would not
    // be taken as the last and would add one, giving 11 instead of 15.
    EXPECT_EQ(wood->GetAmount(), 15);
    ASSERT_TRUE(_loop.StepUntil([&] { return _screen->Counters().FlyingCount(_coins) == 0; }));
    EXPECT_EQ(coins->GetAmount(), 101);
    // The coin's landing must leave the wood counter alone as well.
    EXPECT_EQ(wood->GetAmount(), 15);
}

TEST_F(ConsumableCounterTest, AHiddenConsumableFliesNothing) {
    AddCatalogue();
    RunHud();
    // A hidden consumable has no counter to fly to, so the request must be dropped without a toast
    // or a flight count.
    _screen->ShowConsumableFlyToast(_hidden, {0, 0, 0}, {1, 0, 1});
    EXPECT_EQ(_screen->Counters().FlyingCount(_hidden), 0);
    // Two frames give a toast that was made late the chance to show up.
    _loop.Step(2);
    EXPECT_EQ(_flyToasts->GetTransform()->ChildCount(), 0) << "no fly toast was made";
}

TEST_F(ConsumableCounterTest, ClearGivesEveryCounterBackToItsPool) {
    AddCatalogue();
    RunHud();
    // The pointers are taken before Dispose, because the screen answers null for these ids
    // afterwards.
    ConsumableCounterView* wood = _screen->GetConsumableCounter(_wood);
    ConsumableCounterView* coins = _screen->GetConsumableCounter(_coins);
    _presenter->Dispose();
    // Regular and hard counters come from different pools, and each must go back to its own.
    EXPECT_EQ(wood->GetTransform()->Parent(), _parts.CountersPool->GetTransform());
    EXPECT_EQ(coins->GetTransform()->Parent(), _parts.HardCountersPool->GetTransform());
    EXPECT_EQ(_screen->GetConsumableCounter(_wood), nullptr);
    // The consumables outlive the presenter; a subscription left behind would write 50 into a
    // counter that is already in the pool.
    _consumables.Set(_wood, 50);
    EXPECT_EQ(wood->GetAmount(), 10) << "the subscriptions ended";
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud::HudTesting
