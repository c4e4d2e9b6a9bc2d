/*
 * Drives a HUD frame by frame against fake weapons, quests, shop and boosters, and checks which
 * widgets appear, when, and which screens they open. The fixture adds the widgets under test to
 * the screen and hands them over as one set of parts; a test then prepares the fakes, starts the
 * HUD and changes their fields while it runs. Fakes hold either reactive values, which take effect
 * at once, or plain fields, which are noticed when the HUD's loops next read them. That difference
 * decides whether a test has to step a frame before it checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/HandStateBehaviours.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "tests/game/presentation/hud/HudFixture.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {
namespace {

using Ui::ScreenOpenType;
using World::UnlockBuildingStates;

// Seconds per frame, 20 frames to the second. The hand's timings are multiples of it: 0.95 s is 19
// frames and a full pass of 1.95 s is 39.
constexpr float kFrame = 0.05f;

/// The hand's state machine as the content authors it: Idle hides the pointer, Focus shows and bobs it.
std::shared_ptr<Engine::AnimatorController> HandController() {
    auto controller = std::make_shared<Engine::AnimatorController>("Hand");
    controller->AddParameter("Focus", Engine::AnimatorParameterType::Trigger);
    controller->AddParameter("Idle", Engine::AnimatorParameterType::Trigger);
    controller->AddLayer("Base");
    // `AddState` returns the state's index, which the behaviours and transitions below need, so
    // both states must be added first. The leading 0 is the layer "Base".
    const int idle = controller->AddState(0, "Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true));
    const int focus = controller->AddState(0, "Focus", std::make_shared<Engine::AnimationClip>("Focus", 0.6f, true));
    // Behaviours are given as factories, so each call makes a separate instance instead of sharing
    // one.
    controller->AddBehaviour(0, idle, [] { return std::make_unique<HandIdleHide>(); });
    controller->AddBehaviour(0, focus, [] { return std::make_unique<HandFocusBob>(); });
    controller->AddTransition(0, idle, focus).When(Engine::AnimatorConditionMode::If, "Focus");
    controller->AddTransition(0, focus, idle).When(Engine::AnimatorConditionMode::If, "Idle");
    // Gives a Focus trigger that arrives during Focus a transition to take, so the state can be
    // entered again without passing through Idle.
    controller->AddTransition(0, focus, focus).When(Engine::AnimatorConditionMode::If, "Focus");
    return controller;
}

/// The player's weapon at a level the tests set.
class FakeWeapons final : public Inventory::IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return typeId; }
    // The asked type is ignored; only `carried` decides between an answer and none.
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string&) const override {
        if (!carried)
            return std::nullopt;
        return Services::Ads::WeaponUpgradeInfo{"Axe", level};
    }
    std::string GetWeaponLevelSprite(const std::string& weaponId, int lvl) const override {
        return weaponId + "_" + std::to_string(lvl);
    }
    std::vector<Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }

    // Tests reset this to provoke the "WeaponId not found" failure.
    std::optional<std::string> typeId = std::string("Blade");
    bool carried = true;
    // A zero-based upgrade index, one below the weapon level that quests and shop compare with:
    // value 2 meets a required level of 3.
    std::shared_ptr<Engine::ReactiveProperty<int>> level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

// Quests that ask for weapon level 3, so the button is due at upgrade index 2. `completed` is
// reactive and moves the button's dot without a frame, while `initialized` is a plain flag that
// tests set before the HUD starts.
class FakeQuests final : public IHudQuests {
public:
    bool IsInitialized() const override { return initialized; }
    int WeaponLevel() const override { return weaponLevel; }
    const Engine::IReadOnlyReactiveProperty<bool>& AnyQuestOrProgressIsCompleted() const override { return completed; }
    bool initialized = true;
    int weaponLevel = 3;
    Engine::ReactiveProperty<bool> completed{false};
};

// A shop that asks for weapon level 2, met at upgrade index 1. `anyFree` is plain, so a test that
// changes it must also fire `changed` for the dot to be updated.
class FakeShop final : public IHudShop {
public:
    bool IsShopAvailable() const override { return available; }
    int WeaponLevel() const override { return weaponLevel; }
    bool AnySpecialItemFree() const override { return anyFree; }
    Engine::Observable<Engine::Unit> OnSpecialItemStateChangedAsObservable() const override { return changed.AsObservable(); }
    bool available = false;
    int weaponLevel = 2;
    bool anyFree = false;
    Engine::Subject<Engine::Unit> changed;
};

/// Boosters whose windows the tests open and close.
class FakeBoosters final : public IHudBoosters {
public:
    float SpeedUpMultiplier() const override { return 2.0f; }
    // Derived from the time left, as are the damage flags below, so a test opens or closes a
    // window by setting one number. No clock runs here: the times stay put until a test changes
    // them.
    bool IsSpeedBoosted() const override { return speedLeft > 0; }
    float SpeedUpActiveTimeLeft() const override { return speedLeft; }
    float SpeedUpActiveDuration() const override { return 20.0f; }
    int DamageBoostMultiplier() const override { return 3; }
    bool IsDamageBoosterRunning() const override { return running; }
    bool IsDamageBoostAvailable() const override { return showLeft > 0; }
    float DamageShowTimeLeft() const override { return showLeft; }
    bool IsDamageBoosted() const override { return activeLeft > 0; }
    float DamageActiveTimeLeft() const override { return activeLeft; }
    float DamageActiveDuration() const override { return 30.0f; }
    // Returns `firstBoostTaken`, so it is false before any boost and true from the first
    // successful one on, whatever the name suggests.
    bool IsFirstDamageBoost() const override { return firstBoostTaken; }
    // Counts every call but starts a boost only while the offer's window is open, so `boosts`
    // tells whether a click got through even when nothing started.
    void DamageBoost() override {
        ++boosts;
        if (showLeft > 0) {
            // Equal to `DamageActiveDuration`, so a fresh boost has its whole time left and the
            // filling bar starts at 1 - 30/30 = 0.
            activeLeft = 30.0f;
            firstBoostTaken = true;
        }
    }
    float speedLeft = 0;
    bool running = true;
    float showLeft = 0;
    float activeLeft = 0;
    bool firstBoostTaken = false;
    int boosts = 0;
};

class HudProgressTest : public HudFixture {
protected:
    // Hands the frame length to the base fixture, so that the steps agree with the frame counts
    // worked out in `CountFocuses`.
    HudProgressTest() : HudFixture(kFrame) {}

    void SetUp() override {
        HudFixture::SetUp();
        Engine::Transform* hud = _screen->GetTransform();
        // The expeditions buttons and their pool.
        Engine::GameObject* buttonTemplate = _scene->CreateGameObject("ExpeditionsButton");
        buttonTemplate->AddComponent<Engine::RectTransform>()->SetSizeDelta({120, 120});
        buttonTemplate->AddComponent<Engine::Image>();
        auto* button = buttonTemplate->AddComponent<ExpeditionsButton>();
        // `ExpeditionsButton` has a `SetParts` of its own for the icon and dot, which hides the
        // base one. The cast reaches the base version, which takes the name and the click
        // component.
        static_cast<Ui::BaseButton*>(button)->SetParts("Expeditions", buttonTemplate->AddComponent<Engine::Button>());
        Engine::GameObject* dot = Child(buttonTemplate->GetTransform(), "Dot");
        button->SetParts(Child(buttonTemplate->GetTransform(), "Icon")->AddComponent<Engine::Image>(), dot);
        // Keeps the template itself off the screen; the groups' buttons come from the pool built
        // on it.
        buttonTemplate->SetActive(false);
        _parts.ExpeditionsButtonsRoot = Child(hud, "ExpeditionsButtons")->GetTransform();
        _parts.ExpeditionsButtonsPool = MakePool<Pools::SceneObjectPoolBehaviour>(hud->GetGameObject(), "ExpeditionsPool", buttonTemplate);
        // The hand: the animator on an active object, the pointer under it.
        Engine::GameObject* hand = Child(hud, "Hand");
        _pointer = Child(hand->GetTransform(), "Pointer");
        // Starts hidden, so the first Focus is a change from off to on and gets counted.
        _pointer->SetActive(false);
        _parts.Hand = hand->AddComponent<Engine::Animator>();
        _parts.Hand->SetController(HandController());
        // Quests with its mark, and the booster widgets.
        _parts.Quests = MakeButton<QuestsButton>(hud, "Quests", {-400, 400});
        _questsDot = Child(_parts.Quests->GetTransform(), "Dot");
        _parts.Quests->SetNotificationIcon(_questsDot);
        _shopDot = Child(_parts.Shop->GetTransform(), "Dot");
        _parts.Shop->SetNotificationIcon(_shopDot);
        BuildBoosters(hud);
        // Handed over only after every widget is filled in, the boosters included.
        _screen->SetParts(_parts);
    }

    void TearDown() override {
        // The HUD's loops end on its cancelled token at the next frame: step it so none is left waiting.
        _presenter.reset();
        _loop.Step();
        HudFixture::TearDown();
    }

    // The Fill image is the only one under the timer, so the tests can find it with
    // `GetComponentInChildren` and read its fill amount.
    Ui::TimeProgressPanel* MakeTimer(Engine::Transform* parent) {
        Engine::GameObject* timer = Child(parent, "Timer");
        auto* panel = timer->AddComponent<Ui::TimeProgressPanel>();
        panel->SetParts(Child(timer->GetTransform(), "Fill")->AddComponent<Engine::Image>(), nullptr);
        return panel;
    }

    // For the amount labels the text is a format: "x{0}" with a multiplier of 2 is shown as "x2".
    // It has to be set before the panel first writes an amount.
    Engine::Text* Label(Engine::Transform* parent, const std::string& name, const std::string& text) {
        auto* label = Child(parent, name)->AddComponent<Engine::Text>();
        label->SetText(text);
        return label;
    }

    void BuildBoosters(Engine::Transform* hud) {
        Engine::GameObject* speed = Child(hud, "SpeedUp");
        _speedPanel = speed->AddComponent<SpeedUpBoosterPanel>();
        _speedTimer = MakeTimer(speed->GetTransform());
        _speedAmount = Label(speed->GetTransform(), "Amount", "x{0}");
        _speedPanel->SetParts({nullptr, "Icon_Booster", Child(speed->GetTransform(), "Icon")->AddComponent<Engine::Image>(),
                               _speedAmount, _speedTimer});
        _parts.SpeedUp = _speedPanel;

        Engine::GameObject* offer = Child(hud, "WeaponBooster");
        _offer = offer->AddComponent<WeaponBoosterButton>();
        // The free button is a child of the offer, so it can be clicked only while the offer is
        // active too.
        _free = MakeButton<WeaponBoosterFreeButton>(offer->GetTransform(), "Free", {0, 0});
        _free->SetLabelParts(Child(_free->GetTransform(), "Icon")->AddComponent<Engine::Image>(),
                             Label(_free->GetTransform(), "Label", "Free"));
        _offerAmount = Label(_free->GetTransform(), "Amount", "x{0}");
        _offer->SetParts({nullptr, nullptr, _free, {_offerAmount}, {}});
        _parts.WeaponBooster = _offer;

        Engine::GameObject* running = Child(hud, "WeaponBoost");
        _boostPanel = running->AddComponent<WeaponBoosterPanel>();
        _boostTimer = MakeTimer(running->GetTransform());
        _boostAmount = Label(running->GetTransform(), "Amount", "x{0}");
        _boostPanel->SetParts({nullptr, Child(running->GetTransform(), "Icon")->AddComponent<Engine::Image>(), _boostAmount,
                               _boostTimer});
        // Two widgets serve the damage boost: `WeaponBooster` is the offer to take it, and this
        // one is the timer shown while it lasts.
        _parts.WeaponBoosterRunning = _boostPanel;

        Engine::GameObject* oneTime = Child(hud, "OneTimeWeapon");
        _oneTimeTimer = MakeTimer(oneTime->GetTransform());
        _oneTime = oneTime->AddComponent<OneTimeWeaponPanel>();
        _oneTime->SetParts(Child(oneTime->GetTransform(), "Icon")->AddComponent<Engine::Image>(), _oneTimeTimer);
        _parts.OneTimeWeapon = _oneTime;
    }

    /// One group "Mines" whose car and expedition building are one building, as on Level_1.
    FakeUnlockBuilding& AddGroup(const std::string& name, bool placeBuilding = true) {
        auto id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName(name + "Garage"));
        // Listed even when the building is not placed, so the group still gets a button, which
        // then waits for a building that never comes.
        _expeditions.groups.push_back(name);
        _expeditions.cars[name] = id;
        _expeditions.buildings[name] = id;
        // `_unplaced` is not part of the world, so changing its state has no effect on the HUD. It
        // only gives the caller a valid reference.
        if (!placeBuilding)
            return _unplaced;
        return _world.AddUnlock(id);
    }

    void WithProgress() {
        // Has to run before the HUD is made, as every test here does. The services point at the
        // fixture's fakes, so later changes to their fields still count.
        _services.Weapons = &_weapons;
        _services.Quests = &_quests;
        _services.Shop = &_shop;
        _services.Boosters = &_boosters;
        _services.DamageBoosterId = std::make_shared<Core::ScriptableId>(Core::Guid::FromName("DamageBooster"));
    }

    /// Steps frame by frame, counting the hand's pointer coming on, until `seconds` passed.
    int CountFocuses(float seconds) {
        // Counts changes from hidden to shown, not frames. A pointer that is already on when the
        // call starts adds nothing until it has gone off and come back.
        int focuses = 0;
        bool shown = _pointer->ActiveSelf();
        // Adding 0.5 rounds to the nearest frame before the cast cuts the fraction. 1.85 s is 37
        // frames, even if the float division lands just under 37.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
            _loop.Step();
            if (_pointer->ActiveSelf() && !shown)
                ++focuses;
            shown = _pointer->ActiveSelf();
        }
        return focuses;
    }

    // Looks the button up again on each call. It may be null before the HUD has made the group's
    // button, hence the `ASSERT_NE` checks.
    ExpeditionsButton* Mines() const { return _screen->ExpeditionsButtonOf("Mines"); }
    // Reads the widget's own flag only, so a widget under a hidden parent can still count as
    // shown.
    bool Shown(const Engine::Component* widget) const { return widget->GetGameObject()->ActiveSelf(); }

    FakeWeapons _weapons;
    FakeQuests _quests;
    FakeShop _shop;
    FakeBoosters _boosters;
    FakeUnlockBuilding _unplaced;
    Engine::GameObject* _pointer = nullptr;
    Engine::GameObject* _questsDot = nullptr;
    Engine::GameObject* _shopDot = nullptr;
    SpeedUpBoosterPanel* _speedPanel = nullptr;
    Ui::TimeProgressPanel* _speedTimer = nullptr;
    Engine::Text* _speedAmount = nullptr;
    WeaponBoosterButton* _offer = nullptr;
    WeaponBoosterFreeButton* _free = nullptr;
    Engine::Text* _offerAmount = nullptr;
    WeaponBoosterPanel* _boostPanel = nullptr;
    Ui::TimeProgressPanel* _boostTimer = nullptr;
    Engine::Text* _boostAmount = nullptr;
    OneTimeWeaponPanel* _oneTime = nullptr;
    Ui::TimeProgressPanel* _oneTimeTimer = nullptr;
};

// --- The tutorial hand ---

struct HandRow {
    std::string name;
    int iterations;
    int focuses;
    // The time at which the last rest ends: 0.95 s of Focus and 1 s of Idle for each iteration, so
    // 1.95 for one and 3.9 for two.
    float endsBy; // seconds
};

// Lets gtest print a row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const HandRow& row) { return os << row.name; }

class HandLoopTable : public HudProgressTest, public ::testing::WithParamInterface<HandRow> {};

TEST_P(HandLoopTable, AFiniteCountEndsTheHandOnIdleWithoutACancellation) {
    RunHud();
    // Stays alive and uncancelled for the whole test, so the count alone can end the hand.
    Engine::CancellationTokenSource never;
    auto hand = _presenter->TutorialFocusNotification(GetParam().iterations, nullptr, never.Token());
    // Zero iterations finish inside the call itself, before any frame, and leave the playing flag
    // unset.
    if (GetParam().iterations == 0) {
        EXPECT_TRUE(hand.IsCompleted()) << "nothing to play";
        EXPECT_FALSE(_screen->HandAnimatorIsPlaying());
        return;
    }
    // Stops 0.1 s short of the end. For one iteration that is 37 of 39 frames, after the pointer
    // has gone off but before the rest is over.
    EXPECT_EQ(CountFocuses(GetParam().endsBy - 0.1f), GetParam().focuses);
    EXPECT_FALSE(hand.IsCompleted()) << "still in its last rest";
    // Four more frames, which carry the hand two frames past its end.
    CountFocuses(0.2f);
    EXPECT_TRUE(hand.IsCompleted()) << "a finite count ends the loop though its token is never cancelled";
    EXPECT_FALSE(_pointer->ActiveSelf()) << "it ends on Idle";
    EXPECT_TRUE(_screen->HandAnimatorIsPlaying()) << "the flag stays set";
}

INSTANTIATE_TEST_SUITE_P(Counts, HandLoopTable,
                         ::testing::Values(HandRow{"none", 0, 0, 0}, HandRow{"one", 1, 1, 1.95f},
                                           HandRow{"two", 2, 2, 3.9f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudProgressTest, TheHandPlaysFocusThenIdleOverTheButton) {
    RunHud();
    Engine::CancellationTokenSource source;
    auto* target = dynamic_cast<Engine::RectTransform*>(Child(_screen->GetTransform(), "Target")->GetTransform());
    // Three iterations would take 5.85 s, so the hand is far from done when the cancellation
    // comes.
    auto hand = _presenter->TutorialFocusNotification(3, target, source.Token());
    _loop.Step();
    EXPECT_TRUE(_pointer->ActiveSelf()) << "Focus shows the hand";
    EXPECT_EQ(_parts.Hand->GetTransform()->Parent(), target) << "on the target";
    // 18 frames on top of the one above make 19, or 0.95 s, the last moment at which the pointer
    // is still on.
    CountFocuses(0.9f);
    EXPECT_TRUE(_pointer->ActiveSelf()) << "for 0.95 s";
    // Two more frames bring the time to 1.05 s, just past the change to Idle.
    CountFocuses(0.1f);
    EXPECT_FALSE(_pointer->ActiveSelf()) << "then Idle for 1 s";
    // Cancelled in the middle of the rest. The task ends on the next frame instead of waiting out
    // the full second.
    source.Cancel();
    _loop.Step();
    EXPECT_TRUE(hand.IsCompleted());
    EXPECT_EQ(hand.Status(), Engine::TaskStatus::Canceled) << "the cancellation reaches the awaiter";
}

// --- Expeditions buttons ---

TEST_F(HudProgressTest, AGroupsButtonWaitsForItsCarBuildingAndOpensTheRequirementUntilUnlocked) {
    FakeUnlockBuilding& garage = AddGroup("Mines");
    // The order matters: the group must exist before the HUD is made, and the kept screens must be
    // in place before it runs and a click asks for them.
    MakeHud();
    auto requirement = Kept(HudScreenKind::ExpeditionRequirement);
    auto selection = Kept(HudScreenKind::ExpeditionsSelection);
    RunHud();
    ASSERT_NE(Mines(), nullptr);
    EXPECT_EQ(_screen->ExpeditionsButtonCount(), 1u);
    _loop.Step(10);
    EXPECT_FALSE(Mines()->IsActive()) << "hidden while the car building is locked";

    garage.state.SetValue(UnlockBuildingStates::Unlocked);
    _loop.Step(2);
    ASSERT_TRUE(Mines()->IsActive());
    // Takes the name from the live button, as it comes from a pool rather than from a name fixed
    // in the test.
    _driver.Click(Mines()->GetGameObject()->Name());
    EXPECT_TRUE(selection->IsRunning()) << "an Unlocked building opens the selection";
    EXPECT_EQ(selection->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);
    EXPECT_FALSE(requirement->IsRunning());
}

TEST_F(HudProgressTest, AClickBeforeTheExpeditionBuildingUnlocksOpensItsRequirementWithAuto) {
    AddGroup("Mines");
    // The car building unlocks first; the expedition building is a second one, still locked.
    auto expeditionId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName("MinesDepot"));
    // Only the expedition building moves to the new id. The car still belongs to the garage, so
    // showing the button and opening the selection now hang on two different unlocks.
    _expeditions.buildings["Mines"] = expeditionId;
    FakeUnlockBuilding& depot = _world.AddUnlock(expeditionId);
    // The garage, which `AddGroup` added first. Its unlock brings the button while the depot stays
    // locked.
    _world.unlocks.front().second->state.SetValue(UnlockBuildingStates::Unlocked);
    MakeHud();
    auto requirement = Kept(HudScreenKind::ExpeditionRequirement);
    RunHud();
    _loop.Step(2);
    ASSERT_TRUE(Mines()->IsActive());
    _driver.Click(Mines()->GetGameObject()->Name());
    ASSERT_TRUE(requirement->IsRunning());
    EXPECT_EQ(requirement->Screen()->GetScreenOpenType(), ScreenOpenType::Auto);
    EXPECT_EQ(requirement->onRunCount, 1);
    _loop.Step(5);
    // The depot is still locked here, so entering it leads to the requirement again and not to the
    // selection.
    depot.Enter();
    _loop.Step(5);
    EXPECT_EQ(requirement->onRunCount, 2) << "entering the building opens it as the click does";
}

TEST_F(HudProgressTest, AGroupWhoseCarNeverUnlocksKeepsItsButtonHidden) {
    AddGroup("Mines", false);
    RunHud();
    // One second of frames: the button exists but has no unlock to show it.
    _loop.Step(20);
    ASSERT_NE(Mines(), nullptr);
    EXPECT_FALSE(Mines()->IsActive());
}

TEST_F(HudProgressTest, InAnExpeditionQuestsAndShopEndHiddenButExpeditionButtonsStillCome) {
    _expeditions.expedition = true;
    WithProgress();
    _shop.available = true;
    // Upgrade index 5 is above what both quests and shop require and the shop is available, so the
    // expedition is the only thing left to hide them.
    _weapons.level->SetValue(5);
    AddGroup("Mines").state.SetValue(UnlockBuildingStates::Unlocked);
    RunHud();
    _loop.Step(3);
    EXPECT_FALSE(_parts.Quests->IsActive());
    EXPECT_FALSE(_parts.Shop->IsActive());
    ASSERT_NE(Mines(), nullptr);
    EXPECT_TRUE(Mines()->IsActive());
}

// Sets up all that the tutorial hand needs except fuel: the notification is there, the garage is
// unlocked, and the fuel stands at 0. A test adds the fuel or takes another condition away.
class HudTutorialTest : public HudProgressTest {
protected:
    void SetUp() override {
        HudProgressTest::SetUp();
        _fuel = _consumables.Add("Fuel", HudConsumableType::Regular, 0);
        _expeditions.entryConsumable = _fuel;
        _world.tutorial = std::make_unique<FakeTutorialNotification>();
        _garage = &AddGroup("Mines");
        _garage->state.SetValue(UnlockBuildingStates::Unlocked);
    }
    Core::Guid _fuel;
    FakeUnlockBuilding* _garage = nullptr;
};

TEST_F(HudTutorialTest, TheHandPointsAtTheButtonOnceTheBuildingIsUnlockedAndTheFuelIsThere) {
    RunHud();
    EXPECT_EQ(CountFocuses(1.0f), 0) << "no fuel yet";
    _consumables.Set(_fuel, 1);
    // 3.9 s is exactly two passes of 1.95 s, so the pointer comes on twice and a third Focus is
    // not yet due.
    EXPECT_EQ(CountFocuses(3.9f), 2) << "Focus 0.95 s, Idle 1 s, repeating";
    EXPECT_EQ(_parts.Hand->GetTransform()->Parent(), Mines()->GetTransform());
    EXPECT_TRUE(_screen->HandAnimatorIsPlaying());
}

TEST_F(HudTutorialTest, WithoutTheFirstNotificationNoHandPlays) {
    _world.tutorial->first = false;
    // Fuel and building are both in place, so the missing first notification is the only reason
    // for no hand.
    _consumables.Set(_fuel, 1);
    RunHud();
    EXPECT_EQ(CountFocuses(3.0f), 0);
    EXPECT_FALSE(_screen->HandAnimatorIsPlaying());
}

TEST_F(HudTutorialTest, APickupEventMarksItsCarsButtonAndOneWithoutIdClearsItAndStopsTheHand) {
    _consumables.Set(_fuel, 1);
    RunHud();
    EXPECT_EQ(CountFocuses(1.0f), 1);
    _world.tutorial->Pickup(_expeditions.cars["Mines"]);
    EXPECT_TRUE(_screen->ExpeditionsButtonOf("Mines")->GetTransform()->Find("Dot")->GetGameObject()->ActiveSelf());
    _loop.Step();
    EXPECT_FALSE(_pointer->ActiveSelf()) << "Idle";
    // Four seconds is longer than two full passes, so a hand that was still repeating would have
    // shown up.
    EXPECT_EQ(CountFocuses(4.0f), 0) << "the cancelled hand ends the group's loop";
    // A pickup without an id names no car, which clears the mark instead of setting one.
    _world.tutorial->Pickup(nullptr);
    EXPECT_FALSE(_screen->ExpeditionsButtonOf("Mines")->GetTransform()->Find("Dot")->GetGameObject()->ActiveSelf());
}

// --- Quests and shop behind their unlocks ---

TEST_F(HudProgressTest, TheQuestsButtonShowsAtItsWeaponLevelAndFollowsCompletedQuests) {
    WithProgress();
    _weapons.level->SetValue(1);
    MakeHud();
    auto quests = Kept(HudScreenKind::Quests);
    RunHud();
    _loop.Step(3);
    EXPECT_FALSE(_parts.Quests->IsActive()) << "level index 1 is weapon level 2, below 3";
    _weapons.level->SetValue(2);
    _loop.Step();
    ASSERT_TRUE(_parts.Quests->IsActive()) << "WeaponLevel 3 is met at upgrade index 2";
    EXPECT_FALSE(_questsDot->ActiveSelf());
    // Checked without a frame between, so the dot must follow the reactive value directly.
    _quests.completed.SetValue(true);
    EXPECT_TRUE(_questsDot->ActiveSelf());
    _driver.Click("Quests");
    EXPECT_TRUE(quests->IsRunning());
}

TEST_F(HudProgressTest, TheQuestsScreenIsMadeOnceOnlyForAnInitialisedServiceOutsideAnExpedition) {
    struct Case {
        const char* name;
        bool initialized;
        bool expedition;
        int made;
    };
    for (const Case& c : {Case{"running", true, false, 1}, Case{"uninitialised", false, false, 0}, Case{"expedition", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        WithProgress();
        _quests.initialized = c.initialized;
        _expeditions.expedition = c.expedition;
        // Far above the required level 3, so only the service's state and the expedition can keep
        // the screen from being made.
        _weapons.level->SetValue(9);
        MakeHud();
        int made = 0;
        // Installed between making and running the HUD, so that the count covers every creation
        // during the run. Three frames then show whether one creation stays one.
        _presenter->SetPresenterFactory(HudScreenKind::Quests, [this, &made]() -> std::shared_ptr<AnyScreenPresenter> {
            ++made;
            return std::make_shared<KeptPresenter>(*_factory);
        });
        RunHud();
        _loop.Step(3);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(_presenter->Presenter(HudScreenKind::Quests) != nullptr, c.made > 0);
        EXPECT_EQ(_parts.Quests->IsActive(), c.made > 0);
        // Takes the HUD apart by hand because the next case makes a new one on the same screen.
        // `TearDown` resets `_presenter` again, which is harmless on an empty pointer.
        _presenter->Dispose();
        _presenter.reset();
        _toasts.reset();
    }
}

TEST_F(HudProgressTest, AShopAvailableBeforeTheWeaponLevelShowsOnlyWhenBothHold) {
    WithProgress();
    _shop.available = true;
    RunHud();
    _loop.Step(3);
    EXPECT_FALSE(_parts.Shop->IsActive()) << "available, but the weapon is at level 1 of 2";
    _weapons.level->SetValue(1);
    _loop.Step();
    ASSERT_TRUE(_parts.Shop->IsActive());
    EXPECT_FALSE(_shopDot->ActiveSelf());
    _shop.anyFree = true;
    // Setting `anyFree` alone tells nobody; this event makes the HUD read it again.
    _shop.changed.OnNext(Engine::Unit{});
    EXPECT_TRUE(_shopDot->ActiveSelf()) << "a Free special item marks the button";
}

TEST_F(HudProgressTest, TheShopButtonsEffectFollowsItsMarkOnlyWhileEnabled) {
    Engine::GameObject* vfx = Child(_parts.Shop->GetTransform(), "Vfx");
    vfx->SetActive(false);
    _parts.Shop->SetVfxObject(vfx);
    _parts.Shop->NotificationActive(true);
    EXPECT_TRUE(_shopDot->ActiveSelf());
    EXPECT_TRUE(vfx->ActiveSelf());
    _parts.Shop->VfxEnabled(false);
    EXPECT_FALSE(vfx->ActiveSelf()) << "disabling hides the effect at once";
    // Switching the mark off and on again shows that the disabled effect does not come back with a
    // new mark.
    _parts.Shop->NotificationActive(false);
    _parts.Shop->NotificationActive(true);
    EXPECT_TRUE(_shopDot->ActiveSelf());
    EXPECT_FALSE(vfx->ActiveSelf()) << "with effects off only the icon shows";
    _parts.Shop->NotificationActive(false);
    _parts.Shop->VfxEnabled(true);
    EXPECT_TRUE(vfx->ActiveSelf()) << "enabling shows the effect at once, whatever the mark";
}

TEST_F(HudProgressTest, WeaponIdNotFoundEndsOnlyTheQuestsAndShopLoops) {
    WithProgress();
    _weapons.typeId.reset();
    _shop.available = true;
    std::vector<std::string> failures;
    // The handler receives failures of tasks that nobody awaits. The exception has to be thrown
    // again to read its message.
    auto previous = Engine::SetUnobservedFailureHandler([&failures](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            failures.push_back(e.what());
        }
    });
    AddGroup("Mines").state.SetValue(UnlockBuildingStates::Unlocked);
    RunHud();
    _loop.Step(3);
    // Put back before the checks, because the handler refers to a local vector and must not
    // outlive this test.
    Engine::SetUnobservedFailureHandler(previous);
    // Compares the whole list, so a fifth failure or a different message also breaks the test.
    EXPECT_EQ(failures, std::vector<std::string>(4, "WeaponId not found")) << "the weapon, quests, shop and the damage offer";
    EXPECT_FALSE(_parts.Quests->IsActive());
    EXPECT_FALSE(_parts.Shop->IsActive());
    EXPECT_TRUE(Mines()->IsActive()) << "the rest of the HUD runs on";
}

TEST_F(HudProgressTest, ALevelRiseOpensTheUpgradeResultWithAutoButTheLevelAtWiringDoesNot) {
    WithProgress();
    _weapons.level->SetValue(1);
    MakeHud();
    auto result = Kept(HudScreenKind::WeaponUpgradeResult);
    RunHud();
    _loop.Step(2);
    EXPECT_FALSE(result->IsRunning());
    // The screen is open without a frame in between: the rise from 1 to 2 is taken from the
    // property's own change, while the starting value 1 opened nothing.
    _weapons.level->SetValue(2);
    ASSERT_TRUE(result->IsRunning());
    EXPECT_EQ(result->Screen()->GetScreenOpenType(), ScreenOpenType::Auto);
}

// --- Booster panels and the one-time weapon ---

TEST_F(HudProgressTest, TheSpeedUpPanelShowsItsMultiplierAndAFillingTimerWhileBoosted) {
    WithProgress();
    RunHud();
    _loop.Step();
    EXPECT_EQ(_speedAmount->GetText(), "x2");
    EXPECT_FALSE(Shown(_speedPanel));
    _boosters.speedLeft = 5.0f;
    _loop.Step(2);
    ASSERT_TRUE(Shown(_speedPanel));
    // The fill is the share already used: 1 - 5/20 = 0.75.
    EXPECT_NEAR(_speedTimer->GetGameObject()->GetComponentInChildren<Engine::Image>()->FillAmount(), 0.75f, 1e-4)
        << "5 s left of 20: the bar fills";
    _boosters.speedLeft = 0;
    _loop.Step(2);
    EXPECT_FALSE(Shown(_speedPanel));
    // If the format were read back from the label, it would now be "x2" with no place for a
    // number, and the text could not change.
    _speedPanel->SetAmount(3.0f);
    EXPECT_EQ(_speedAmount->GetText(), "x3") << "the format was taken once, not from the written text";
}

TEST_F(HudProgressTest, TheDamageOfferIsFreeOnceThenABoostHidesTheOfferAndShowsTheTimer) {
    WithProgress();
    RunHud();
    _loop.Step(2);
    EXPECT_FALSE(Shown(_offer));
    EXPECT_EQ(_offerAmount->GetText(), "x3") << "the integer multiplier";
    EXPECT_EQ(_boostAmount->GetText(), "x3");

    _boosters.showLeft = 60.0f;
    _loop.Step(2);
    ASSERT_TRUE(Shown(_offer));
    EXPECT_TRUE(_free->IsActive()) << "only the free button before the first boost";
    _driver.Click("Free");
    EXPECT_EQ(_boosters.boosts, 1);
    // `showLeft` is still 60 here, so it is the running boost that hides the offer and not the end
    // of its window.
    _loop.Step(2);
    EXPECT_FALSE(Shown(_offer)) << "the boost hides the offer";
    EXPECT_FALSE(_free->IsActive());
    ASSERT_TRUE(Shown(_boostPanel));
    EXPECT_NEAR(_boostTimer->GetGameObject()->GetComponentInChildren<Engine::Image>()->FillAmount(), 0.0f, 1e-4);

    // Both times go to zero together. With the window left open, the offer would have a reason to
    // return once the boost ends.
    _boosters.activeLeft = 0;
    _boosters.showLeft = 0;
    _loop.Step(2);
    EXPECT_FALSE(Shown(_boostPanel)) << "its end hides the panel the next frame";
    // The button and its parent are forced on so that the click can reach the handler. The
    // unchanged count then shows that the handler itself turns it down.
    _free->GetGameObject()->SetActive(true);
    _free->GetTransform()->Parent()->GetGameObject()->SetActive(true);
    _driver.Click("Free");
    EXPECT_EQ(_boosters.boosts, 1) << "a free click after the first boost does nothing";
}

TEST_F(HudProgressTest, TheOneTimeWeaponBarEmptiesAndShowsAgainAfterAHide) {
    RunHud();
    EXPECT_FALSE(Shown(_oneTime)) << "hidden at the HUD's start";
    _presenter->SetOneTimeWeaponTime("Icon_Sword", 5.0f, 20.0f);
    ASSERT_TRUE(Shown(_oneTime));
    // Here the fill is the share that is left, 5/20 = 0.25, the opposite direction from the
    // booster timers.
    EXPECT_NEAR(_oneTimeTimer->GetGameObject()->GetComponentInChildren<Engine::Image>()->FillAmount(), 0.25f, 1e-4)
        << "5 s left of 20: the bar empties";
    _presenter->HideOneTimeWeapon();
    EXPECT_FALSE(Shown(_oneTime));
    _presenter->SetOneTimeWeaponTime("Icon_Sword", 4.0f, 20.0f);
    EXPECT_TRUE(Shown(_oneTime));
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud::HudTesting
