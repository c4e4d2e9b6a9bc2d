/*
 * Drives advert buttons and the reward panel against test doubles, stepping the loop by hand so
 * that each check happens at a known moment. AdButtons builds a button and its parts; a test then
 * calls Init, Run and _loop.Step, presses with InvokeClick and ends the fake advert with Finish.
 * The fake records the locations adverts were asked for, while the world's ledger shows what was
 * granted. RewardPanel sets up the offer screen's item list in a similar way, with a pool that
 * counts the views handed back to it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/ConsumablesRewardedAdButton.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "tests/game/presentation/PresentationFixture.h"
#include "tests/game/services/ads/AdsDoubles.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

using ::Tarnvale::Consumables::RewardAmountConfig;
using Services::Ads::RewardedAdResult;
using Services::Ads::RewardedAdResultState;

// Two calls give two different ids, and the tests depend on that: buttons with separate ids must
// not take each other's results, while the grants test calls this once and shares the id between
// two buttons.
Core::ScriptableId NewId() {
    Core::ScriptableId id;
    id.GenerateNewGuid();
    return id;
}

// Order, blank names and unknown names pass through unchanged, so a test can hand over rows that
// the code under test has to skip.
std::vector<RewardAmountConfig> Rows(std::initializer_list<std::pair<const char*, int>> rows) {
    std::vector<RewardAmountConfig> out;
    for (const auto& [name, amount] : rows) {
        RewardAmountConfig row;
        row.Name = name;
        row.Amount = amount;
        out.push_back(row);
    }
    return out;
}

/// Advert buttons built in code over the rewarded front of a fake wrapper and a real ledger.
class AdButtons : public PresentationFixture {
protected:
    // The buttons hold the ledger: they go (and their loops unwind) before the storages close.
    void TearDown() override {
        for (Engine::GameObject* button : _buttons)
            Engine::GameObject::Destroy(button);
        _loop.Step(2);
    }

    // Leaves Init and Run to the caller. The object goes into _buttons straight away, so TearDown
    // destroys it even when an assertion ends the test early. The child names "Icon" and "Amount"
    // must stay in step with the lookups in IconShown and AmountText.
    template <typename T>
    T* MakeButton(const std::string& name) {
        Engine::RectTransform* rect = MakeRect(_canvasRect, name, {0, 0}, {360, 200});
        _buttons.push_back(rect->GetGameObject());
        auto* button = rect->GetGameObject()->AddComponent<T>();
        auto* click = rect->GetGameObject()->AddComponent<Engine::Button>();
        Engine::RectTransform* spinnerRect = MakeRect(rect, "Spinner", {0, 0}, {80, 80});
        auto* spinner = spinnerRect->GetGameObject()->AddComponent<Ollavine::Ui::LoadingSpinnerView>();
        spinner->SetRotateRoot(spinnerRect);
        // Starts hidden, so a spinner seen later was turned on by the button and not left over
        // from the setup.
        spinnerRect->GetGameObject()->SetActive(false);
        auto* icon = MakeRect(rect, "Icon", {0, 0}, {80, 80})->GetGameObject()->AddComponent<Engine::Image>();
        auto* label = MakeRect(rect, "Label", {0, 0}, {200, 80})->GetGameObject()->AddComponent<Engine::Text>();
        label->SetText("Watch ad");
        button->SetParts(click, spinner, icon, label);
        // For other button types this branch is dropped at compile time, so they need no
        // SetConsumableParts method.
        if constexpr (std::is_same_v<T, Ads::ConsumablesRewardedAdButton>) {
            auto* consumableIcon = MakeRect(rect, "Consumable", {0, 0}, {80, 80})->GetGameObject()->AddComponent<Engine::Image>();
            auto* amount = MakeRect(rect, "Amount", {0, 0}, {80, 80})->GetGameObject()->AddComponent<Engine::Text>();
            // The label's starting text is the pattern for the amount, so a button that draws no
            // row can be recognised by the unchanged "x{0}".
            amount->SetText("x{0}");
            button->SetConsumableParts(consumableIcon, amount);
        }
        return button;
    }
    Ads::ConsumablesRewardedAdButton* MakeConsumablesButton(const std::string& name, const Core::ScriptableId& id,
                                                            std::vector<RewardAmountConfig> rows) {
        auto* button = MakeButton<Ads::ConsumablesRewardedAdButton>(name);
        button->Init(std::move(rows), world.catalogue, world.consumables, world.rewardedAds, id, "give_consumables_craft");
        return button;
    }
    // Needs a button made as ConsumablesRewardedAdButton: a plain one gets no "Amount" child, and
    // the chain of calls does not check for a missing object.
    static std::string AmountText(Ads::RewardedAdButton* button) {
        return button->GetGameObject()->GetTransform()->Find("Amount")->GetGameObject()->GetComponent<Engine::Text>()->GetText();
    }
    static bool IconShown(Ads::RewardedAdButton* button) {
        return button->GetGameObject()->GetTransform()->Find("Icon")->GetGameObject()->ActiveSelf();
    }

    ::Tarnvale::Testing::Ads::AdsWorld world{_loop};
    std::vector<Engine::GameObject*> _buttons;
};

TEST_F(AdButtons, APressDuringTheSpinnerIsIgnoredAndTheFirstPressAfterItAsksOnce) {
    auto* button = MakeButton<Ads::RewardedAdButton>("Plain");
    // Set before Run, so the loop meets an advert that is not ready and goes to its spinner first.
    world.rewarded->ready = false;
    button->Init(world.rewardedAds, NewId(), "speed_up_craft");
    button->Run();
    button->Run(); // a second Run replaces the first: still one loop
    _loop.Step(2);
    EXPECT_TRUE(button->IsSpinnerActive());
    EXPECT_FALSE(IconShown(button));
    button->Button()->InvokeClick();
    _loop.Step(2);
    world.rewarded->ready = true;
    _loop.Step(2);
    EXPECT_FALSE(button->IsSpinnerActive());
    EXPECT_TRUE(IconShown(button));
    EXPECT_TRUE(world.rewarded->locations.empty()) << "the press made under the spinner was kept";
    button->Button()->InvokeClick();
    _loop.Step(2);
    // Comparing the whole list checks two things at once: the press under the spinner added no
    // request, and the second Run left no extra loop behind to ask again.
    EXPECT_EQ(world.rewarded->locations, (std::vector<std::string>{"speed_up_craft"}));
    _loop.Step(1);
    EXPECT_TRUE(button->IsSpinnerActive()) << "an advert on screen shows every button's spinner";
    // The advert has not been finished and no loop step follows, so Clear itself has to stop the
    // loop and hide the spinner.
    button->Clear();
    EXPECT_FALSE(button->IsRunning());
    EXPECT_FALSE(button->IsSpinnerActive());
}

// The fixed seed makes the draws repeat from run to run. Forty rows that differ only in amount
// make it unlikely that a second draw gives the same text as the first, which would look as if no
// restart had happened.
TEST_F(AdButtons, AnotherIdsResultRestartsTheButtonWithANewDraw) {
    Utils::Random::EngineRandom::SetSeed(7);
    std::vector<RewardAmountConfig> rows;
    for (int amount = 1; amount <= 40; ++amount)
        rows.push_back(Rows({{"Wood", amount}})[0]);
    auto* waiting = MakeConsumablesButton("Waiting", NewId(), rows);
    auto* other = MakeButton<Ads::RewardedAdButton>("Other");
    other->Init(world.rewardedAds, NewId(), "get");
    std::vector<RewardedAdResult> seenByWaiting;
    auto subscription = waiting->OnRewardedAdShownAsObservable().Subscribe(
        [&](const RewardedAdResult& result) { seenByWaiting.push_back(result); });
    waiting->Run();
    other->Run();
    _loop.Step(2);
    const std::string before = AmountText(waiting);
    other->Button()->InvokeClick();
    _loop.Step(2);
    // No loop step comes after this call, so the waiting button's new draw must already be in its
    // label when Finish returns.
    world.rewarded->Finish(true);
    EXPECT_NE(AmountText(waiting), before);
    EXPECT_TRUE(waiting->IsRunning());
    EXPECT_TRUE(seenByWaiting.empty()) << "the owner sees only its own id's results";
    EXPECT_EQ(world.Amount("Wood"), 0) << "a button grants only for its own advert";
    // The subscriber holds seenByWaiting by reference, and the button lives on until TearDown,
    // after that vector is gone. The subscription therefore has to end here.
    subscription->Dispose();
}

// paid is the outcome handed to Finish, and granted is whether the ledger should change. They are
// separate because a paid advert can still grant nothing, as with a consumable the catalogue does
// not know.
struct GrantRow {
    const char* name;
    bool paid;
    std::vector<RewardAmountConfig> rows;
    bool granted;
};

class AdButtonGrants : public AdButtons, public ::testing::WithParamInterface<GrantRow> {};

// Two buttons share one id; only the pressed one grants, once, the row it showed at the press.
TEST_P(AdButtonGrants, TheConsumablesButtonGivesTheRowOfItsOwnPress) {
    Utils::Random::EngineRandom::SetSeed(3);
    const Core::ScriptableId id = NewId();
    auto* pressed = MakeConsumablesButton("Pressed", id, GetParam().rows);
    auto* twin = MakeConsumablesButton("Twin", id, GetParam().rows);
    std::vector<::Tarnvale::Consumables::ConsumablesChangeAmount> changes;
    // Subscribed before either button runs, so a grant made too early would be counted as well.
    auto ledger = world.consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
        [&](const ::Tarnvale::Consumables::ConsumablesChangeAmount& change) { changes.push_back(change); });
    pressed->Run();
    twin->Run();
    _loop.Step(2);
    pressed->Button()->InvokeClick();
    // The advert must still be on screen for the next assertion, and Finish is called only after
    // the shown row has been read.
    _loop.Step(1);
    ASSERT_TRUE(world.rewarded->Showing());
    // Copied before Finish, so that a new draw after the result cannot change the row the grant is
    // compared with.
    const RewardAmountConfig shown = *pressed->Reward();
    world.rewarded->Finish(GetParam().paid);
    if (GetParam().granted) {
        // Exactly one change means the twin stayed out of it, although it runs with the same id
        // and sees the same advert end.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Source.Name(), "RewardedAd");
        EXPECT_EQ(changes[0].Source.Type(), "RV");
        // The ledger starts without this consumable, so the balance equals the row itself: if the
        // draw showed Wood 9, the balance must be 9.
        EXPECT_EQ(world.Amount(shown.Name), shown.Amount);
    } else {
        EXPECT_TRUE(changes.empty());
    }
    EXPECT_TRUE(pressed->IsRunning());
    ledger->Dispose();
}

// In the last case the Gems row still has to be drawn, because the test reads Reward() without
// checking it, yet the paid advert must leave the ledger unchanged.
INSTANTIATE_TEST_SUITE_P(
    Adverts, AdButtonGrants,
    ::testing::Values(GrantRow{"paid", true, Rows({{"Coins", 25}, {"Wood", 9}, {"Stone", 4}}), true},
                      GrantRow{"closed_early", false, Rows({{"Coins", 25}, {"Wood", 9}}), false},
                      GrantRow{"unknown_consumable", true, Rows({{"Gems", 5}}), false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty row list is valid input. The advert can still be asked for and finished as paid, but
// Reward() stays empty and the amount label keeps its pattern.
TEST_F(AdButtons, WithoutRowsTheConsumablesButtonIsAPlainAdvertButton) {
    auto* button = MakeConsumablesButton("Bare", NewId(), {});
    button->Run();
    _loop.Step(2);
    button->Button()->InvokeClick();
    _loop.Step(1);
    world.rewarded->Finish(true);
    EXPECT_FALSE(button->Reward().has_value());
    EXPECT_EQ(AmountText(button), "x{0}");
    EXPECT_EQ(world.Amount("Coins") + world.Amount("Wood") + world.Amount("Stone"), 0);
}

/// Item views made on demand; counts what comes back.
class CountingItemPool final : public Pools::ISceneObjectPool {
public:
    explicit CountingItemPool(Engine::Scene* scene) : _scene(scene) {}
    // Makes a new object for each call and never reuses a pushed one, so pushed counts returns
    // without mixing them up with later pops.
    Engine::GameObject* Pop(bool activateOnPop) override {
        Engine::GameObject* object = _scene->CreateGameObject("Item");
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<UiConsumableItemInfo>();
        object->SetActive(activateOnPop);
        ++popped;
        return object;
    }
    // A null is left out of the count. The object is neither destroyed nor hidden here; it stays
    // in the scene.
    void Push(Engine::GameObject* go) override {
        if (go)
            ++pushed;
    }
    // Nothing to prepare, since Pop creates its objects on demand.
    void EnsurePooledObjectCount(int) override {}

    int popped = 0;
    int pushed = 0;

private:
    Engine::Scene* _scene;
};

class RewardPanel : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::RectTransform* rect = MakeRect(_canvasRect, "Panel", {0, 0}, {1000, 2000});
        panel = rect->GetGameObject()->AddComponent<Ads::AdOfferScreenRewardPanel>();
        root = MakeRect(rect, "Root", {0, 0}, {1000, 2000})->GetGameObject();
        background = root->AddComponent<Engine::Button>();
        claim = MakeRect(root->GetTransform(), "Claim", {0, -300}, {300, 100})->GetGameObject()->AddComponent<Engine::Button>();
        storage = MakeRect(root->GetTransform(), "Items", {0, 0}, {800, 200});
        // Hidden before the panel gets it, so an active root later in a test shows that the panel
        // opened it.
        root->SetActive(false);
        panel->SetParts(root, claim, background, storage, nullptr);
        panel->Init(&pool, ::Tarnvale::Testing::Ads::AdsWorld::Catalogue());
    }

    // Built together with the fixture, before SetUp runs, so the base class must already have set
    // _scene in its constructor.
    CountingItemPool pool{_scene};
    Ads::AdOfferScreenRewardPanel* panel = nullptr;
    Engine::GameObject* root = nullptr;
    Engine::Button* background = nullptr;
    Engine::Button* claim = nullptr;
    Engine::RectTransform* storage = nullptr;
};

TEST_F(RewardPanel, ShowsTheKnownRowsAndLogsATypo) {
    ::Tarnvale::Testing::LogCapture log;
    // Four rows go in and two views stay. The blank name hands no view back and "Wod" hands back
    // one, which is why pushed is 1 at this point.
    panel->SetRewards(Rows({{"Coins", 20}, {"", 3}, {"Wod", 15}, {"Wood", 15}}));
    EXPECT_TRUE(root->ActiveSelf());
    ASSERT_EQ(panel->ItemInfos().size(), 2u);
    EXPECT_EQ(panel->ItemInfos()[0]->GetGameObject()->GetTransform()->Parent(), storage);
    auto* rect = dynamic_cast<Engine::RectTransform*>(panel->ItemInfos()[1]->GetGameObject()->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(150, 150));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[AdOfferScreenRewardPanel] Consumable 'Wod' not found in ConsumablesData. Check config for typos."));
    EXPECT_EQ(pool.pushed, 1) << "the typo's view goes back to the pool";
    panel->Clear();
    EXPECT_FALSE(root->ActiveSelf());
    // The one view returned for the typo plus the two that Clear returns for Coins and Wood.
    EXPECT_EQ(pool.pushed, 3);
    EXPECT_TRUE(panel->ItemInfos().empty());
}

TEST_F(RewardPanel, SetInfoShowsOneRowOrHidesThePanel) {
    panel->SetInfo(Rows({{"Wood", 15}})[0]);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(panel->ItemInfos().size(), 1u);
    panel->Clear();
    // Clear has already hidden the panel, so this checks that an empty optional does not open it
    // again.
    panel->SetInfo(std::nullopt);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_TRUE(panel->ItemInfos().empty());
}

// Both buttons feed the same observable, so one press on each adds up to two claims.
TEST_F(RewardPanel, ThePanelsBackgroundCountsAsAClaim) {
    int claims = 0;
    auto subscription = panel->OnClickButtonAsObservable().Subscribe([&](const Engine::Unit&) { ++claims; });
    background->InvokeClick();
    claim->InvokeClick();
    EXPECT_EQ(claims, 2);
    subscription->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
