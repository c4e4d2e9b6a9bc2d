/*
 * Tests the HUD's status panels, for weapon upgrades and for crafting, and the screen that lists
 * the craft rows, against hand-written fakes. The fixtures build the panels in code and hand them
 * a counting input blocker, a camera that is focused at once and buildings whose state is a
 * reactive property. A test sets a building's state or clicks a button, steps the loop so that the
 * panel's asynchronous work can run, and then reads the labels, active flags and fake counters.
 * The fakes are fixture members, so each TearDown ends the running work by clearing or cancelling
 * and stepping before they are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Exceptions.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/hud/HudRegistration.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/status/CraftStatusPanel.h"
#include "game/presentation/status/CraftStatusScreen.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

// Counts the input blocks held at the moment: 1 while a focus or an open screen blocks input, 0
// once it has let go. The blocks refer back to this counter, so the blocker has to outlive them.
class CountingBlocker final : public IPlayerInputBlocker {
public:
    class Block final : public Engine::IDisposable {
    public:
        // The block counts from its construction, so BlockInput takes effect as soon as it is
        // called.
        explicit Block(int& held) : _held(held) { ++_held; }
        void Dispose() override {
            // Only the first Dispose counts. Without the flag a second one would take held to -1
            // and hide a block still held elsewhere.
            if (!_done)
                --_held;
            _done = true;
        }

    private:
        int& _held;
        bool _done = false;
    };
    // A block has no destructor that releases it, so a handle dropped without Dispose leaves held
    // at 1 and the test sees it.
    std::shared_ptr<Engine::IDisposable> BlockInput() override { return std::make_shared<Block>(held); }
    int held = 0;
};

// Reports focus from the first question on, so code waiting for the camera does not wait for a
// flight. Finish is counted instead of flagged, so that a second call would show as 2.
class FakeCameraHandle final : public Hud::IHudCameraTargetHandle {
public:
    bool IsFocused() const override { return true; }
    void Finish() override { ++finished; }
    int finished = 0;
};

/// Focused at once, as the camera's least form.
class FakeCameras final : public Hud::IHudCameraTargeting {
public:
    // Keeps a share of the handle it gives out, so a test can still read finished after the panel
    // has dropped its own.
    std::shared_ptr<Hud::IHudCameraTargetHandle> Enqueue(Engine::Transform* target) override {
        targets.push_back(target);
        handles.push_back(std::make_shared<FakeCameraHandle>());
        return handles.back();
    }
    std::vector<Engine::Transform*> targets;
    std::vector<std::shared_ptr<FakeCameraHandle>> handles;
};

// An upgrade building driven from the test: state and timeLeft are reactive, so setting them
// notifies the panel, while level and playerThere are plain values read when asked for. The calls
// to show and hide the popup go into one list as true and false, which keeps their order
// checkable.
class FakeUpgradeBuilding final : public Hud::IHudUpgradeBuilding {
public:
    const Engine::IReadOnlyReactiveProperty<int>& UpgradeStateProperty() const override { return state; }
    const Engine::IReadOnlyReactiveProperty<double>& UpgradeTimeLeft() const override { return timeLeft; }
    int WeaponUpgradeLevel() const override { return level; }
    std::string WeaponId() const override { return "Axe"; }
    // The whole of the timer: with 30 s left of 60 the fill is expected at 0.5.
    float RunningLevelDuration() const override { return 60.0f; }
    bool HasAgentAtInteractable() const override { return playerThere; }
    void ShowPopup() override { popups.push_back(true); }
    void HidePopup() override { popups.push_back(false); }
    Engine::Transform* BuildingTransform() const override { return transform; }

    Engine::ReactiveProperty<int> state{0};
    Engine::ReactiveProperty<double> timeLeft{-1.0};
    int level = 2;
    bool playerThere = false;
    std::vector<bool> popups;
    Engine::Transform* transform = nullptr;
};

// Builds the sprite name from its arguments, so the name on the icon reveals which weapon and
// level the panel asked for: "Axe_1" means level 1 of "Axe". The other queries return nothing of
// use to these tests.
class FakeWeaponSprites final : public Inventory::IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return std::string("Blade"); }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string&) const override {
        return std::nullopt;
    }
    std::string GetWeaponLevelSprite(const std::string& weaponId, int level) const override {
        return weaponId + "_" + std::to_string(level);
    }
    std::vector<Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }
};

// Builds one weapon panel with its button, icon, label, timer and animator. Init and SetBuilding
// are left to the tests, so that they can change the building or the timer beforehand.
class WeaponStatusPanelTest : public PresentationFixture {
protected:
    void SetUp() override {
        // The base goes first, as the lines below already use its canvas and scene.
        PresentationFixture::SetUp();
        Engine::GameObject* root = _canvasRect->GetGameObject()->CreateChild("WeaponStatus");
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 120});
        root->AddComponent<Engine::Image>();
        _button = root->AddComponent<Engine::Button>();
        _icon = root->CreateChild("Icon")->AddComponent<Engine::Image>();
        _label = root->CreateChild("Level")->AddComponent<Engine::Text>();
        // The label's text is the pattern the level is put into: level 3 gives "Lv 3".
        _label->SetText("Lv {0}");
        Engine::GameObject* timer = root->CreateChild("Timer");
        _timer = timer->AddComponent<TimeProgressPanel>();
        _fill = timer->CreateChild("Fill")->AddComponent<Engine::Image>();
        Engine::GameObject* time = timer->CreateChild("Time");
        _timeLabel = time->AddComponent<Engine::Text>();
        auto* timePanel = time->AddComponent<TimePanel>();
        timePanel->SetLabel(_timeLabel);
        _timer->SetParts(_fill, timePanel);
        auto controller = std::make_shared<Engine::AnimatorController>("Status");
        // The parameter has to exist under this name for the panel's state to be readable. The
        // controller has a single state and no transitions, since the tests look at the
        // parameter's value and not at what is played.
        controller->AddParameter("ProcessState", Engine::AnimatorParameterType::Int);
        controller->AddLayer("Base");
        controller->AddState(0, "Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true));
        _animator = root->AddComponent<Engine::Animator>();
        _animator->SetController(controller);
        _panel = root->AddComponent<WeaponUpgradeStatusPanel>();
        // Comes last because the parts are passed as pointers and have to exist by then.
        _panel->SetParts({root, _button, _timer, _icon, _label, _animator});
        // The place the camera should fly to; tests compare this pointer with the recorded
        // targets.
        _building.transform = _scene->CreateGameObject("WeaponBench")->GetTransform();
    }

    void TearDown() override {
        // The panel's run ends on its cancelled source at the next frame.
        _panel->Clear();
        // The cancelled run gets its frame here, while the blocker, cameras and building it uses
        // still exist.
        _loop.Step();
    }

    void InitPanel() { _panel->Init(&_input, &_cameras, _sprites); }
    // Reads the animator through the key the panel class itself exposes, so test and panel cannot
    // disagree about the parameter.
    int State() const { return _animator->GetInteger(UIStatusPanelBase::ProcessState()); }

    CountingBlocker _input;
    FakeCameras _cameras;
    FakeWeaponSprites _sprites;
    FakeUpgradeBuilding _building;
    Engine::Button* _button = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _label = nullptr;
    TimeProgressPanel* _timer = nullptr;
    Engine::Image* _fill = nullptr;
    Engine::Text* _timeLabel = nullptr;
    Engine::Animator* _animator = nullptr;
    WeaponUpgradeStatusPanel* _panel = nullptr;
};

// One case of the state table: the building's state number and the value the animator should then
// hold. The name becomes the suffix of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct StateRow {
    std::string name;
    int state;
    int processState;
    bool timerShown;
};

// Lets a failing case print its name; gtest finds the operator because it shares the namespace of
// StateRow.
std::ostream& operator<<(std::ostream& os, const StateRow& row) { return os << row.name; }

class ProcessStateTable : public WeaponStatusPanelTest, public ::testing::WithParamInterface<StateRow> {};

TEST_P(ProcessStateTable, ThePanelsAnimatorFollowsTheBuildingsState) {
    _timer->GetGameObject()->SetActive(false);
    InitPanel();
    _panel->SetBuilding(_building);
    // Every case passes through work first, so the idle case proves a return to 0 and not just the
    // value the animator started with.
    _building.state.SetValue(1);
    _loop.Step(2);
    _building.state.SetValue(GetParam().state);
    _loop.Step(2);
    EXPECT_TRUE(_panel->GetGameObject()->ActiveSelf()) << "shown in every state";
    EXPECT_EQ(State(), GetParam().processState);
    if (GetParam().state == 1) {
        EXPECT_TRUE(_timer->GetGameObject()->ActiveSelf()) << "the timer comes on with the work";
    }
}

INSTANTIATE_TEST_SUITE_P(States, ProcessStateTable,
                         ::testing::Values(StateRow{"idle", 0, 0, false}, StateRow{"work", 1, 1, true},
                                           StateRow{"done", 2, 2, false}),
                         [](const auto& info) { return info.param.name; });

// Calls ChangeState directly with 3, the first number above the valid 0 to 2. The exception's text
// has to be exactly the argument's name; an exception of another type is not caught here and fails
// the test.
TEST_F(WeaponStatusPanelTest, AStateOutsideTheThreeThrowsForState) {
    InitPanel();
    try {
        _panel->ChangeState(3, {});
        FAIL() << "no throw";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "state");
    }
}

TEST_F(WeaponStatusPanelTest, WhileWorkingItShowsTheNextLevelWithTheCurrentIconAndAFillingTimer) {
    _building.level = 2;
    InitPanel();
    _panel->SetBuilding(_building);
    _building.state.SetValue(1);
    _loop.Step(2);
    // The building is at level 2, so the label shows 2 + 1 = 3, while the icon is asked for with 2
    // - 1 = 1.
    EXPECT_EQ(_label->GetText(), "Lv 3") << "the level the upgrade leads to";
    EXPECT_EQ(_icon->SpriteName(), "Axe_1") << "the weapon at its current level";
    _building.timeLeft.SetValue(30.0);
    // There is no loop step after the time is set: the fill and the text have to follow within the
    // SetValue call.
    EXPECT_NEAR(_fill->FillAmount(), 0.5f, 1e-4) << "30 s left of 60";
    EXPECT_EQ(_timeLabel->GetText(), "30s");
}

// The second building is at level 7, so if it had taken over, the label would read "Lv 8" instead
// of "Lv 3".
TEST_F(WeaponStatusPanelTest, ASecondUpgradeBuildingNeverReplacesTheFirst) {
    FakeUpgradeBuilding second;
    second.level = 7;
    InitPanel();
    _panel->SetBuilding(_building);
    _panel->SetBuilding(second);
    _building.state.SetValue(1);
    second.state.SetValue(1);
    _loop.Step(2);
    EXPECT_EQ(_label->GetText(), "Lv 3");
}

TEST_F(WeaponStatusPanelTest, TwoQuickPressesRunOneFocusWithTheBuildingsPopupShownDuringIt) {
    InitPanel();
    _panel->SetBuilding(_building);
    _loop.Step();
    // Both clicks arrive before the loop steps, so the second one has to be refused while the
    // first focus has hardly begun. A second focus would add a second target.
    _button->InvokeClick();
    _button->InvokeClick();
    _loop.Step(2);
    EXPECT_EQ(_cameras.targets, std::vector<Engine::Transform*>{_building.transform}) << "one focus";
    EXPECT_EQ(_input.held, 1) << "input is blocked for the focus";
    EXPECT_EQ(_building.popups, std::vector<bool>{true});
    // Enough frames for the focus to run out by itself; the popup, the camera and the input block
    // must then be given back, each once.
    _loop.Step(12);
    EXPECT_EQ(_building.popups, (std::vector<bool>{true, false})) << "hidden when the focus ends";
    EXPECT_EQ(_cameras.handles.front()->finished, 1);
    EXPECT_EQ(_input.held, 0);
    EXPECT_FALSE(_panel->IsFocused());
}

// With the player already at the building the focus must neither show nor hide the popup: hiding
// it at the end would take away one the player had open. The 14 frames match the 2 + 12 of the
// test above, so a late hide would be noticed as well.
TEST_F(WeaponStatusPanelTest, ThePlayerAtTheBuildingKeepsItsPopupAsItIs) {
    _building.playerThere = true;
    InitPanel();
    _panel->SetBuilding(_building);
    _loop.Step();
    _button->InvokeClick();
    _loop.Step(14);
    EXPECT_TRUE(_building.popups.empty());
}

TEST_F(WeaponStatusPanelTest, ClearDuringAFocusReleasesTheBlockAndFinishesTheCamera) {
    InitPanel();
    _panel->SetBuilding(_building);
    _loop.Step();
    _button->InvokeClick();
    _loop.Step(2);
    // Makes sure that a focus is really under way; otherwise the zero after Clear would prove
    // nothing.
    ASSERT_EQ(_input.held, 1);
    // Clear cancels the focus in the middle, and one frame later the block and the camera have to
    // be back, as after a normal end. The panel also hides itself.
    _panel->Clear();
    _loop.Step();
    EXPECT_EQ(_input.held, 0);
    EXPECT_EQ(_cameras.handles.front()->finished, 1);
    EXPECT_FALSE(_panel->IsFocused());
    EXPECT_FALSE(_panel->GetGameObject()->ActiveSelf());
}

// The craft rows.

/// A craft building batching 3 units of 2 planks, 20 s each.
class CraftBuildingDouble final : public Hud::IHudCraftBuilding {
public:
    bool HasCraftBuildingView() const override { return view; }
    // Read from the same property that notifies, so a panel that asks and one that listens see the
    // same state.
    Hud::CraftBuildingStates CraftState() const override { return state.Value(); }
    const Engine::IReadOnlyReactiveProperty<Hud::CraftBuildingStates>& CraftStateProperty() const override { return state; }
    const Engine::IReadOnlyReactiveProperty<double>& CraftTimeLeft() const override { return timeLeft; }
    const Consumables::RewardAmountConfig& CraftResult() const override { return result; }
    float CraftDuration() const override { return 20.0f; }
    int CraftAmount() const override { return 3; }
    std::string CraftResultSprite() const override { return "Icon_Plank"; }
    Engine::Transform* CraftBuildingTransform() const override { return transform; }

    bool view = true;
    Engine::ReactiveProperty<Hud::CraftBuildingStates> state{Hud::CraftBuildingStates::Idle};
    Engine::ReactiveProperty<double> timeLeft{-1.0};
    // 2 planks a unit and 3 units make the 6 that the rows are expected to show.
    Consumables::RewardAmountConfig result{"Plank", 2};
    Engine::Transform* transform = nullptr;
};

// Gives the screen its list of craft buildings and leaves the rest of the world empty. The
// pointers are not owned, so whoever fills the list keeps the buildings alive.
class CraftWorld final : public Hud::IHudWorld {
public:
    bool AnyCraftBuildingWorkingOrDone() const override { return false; }
    std::vector<Hud::IHudCraftBuilding*> CraftBuildings() const override { return buildings; }
    std::vector<Hud::IHudTradeBuilding*> TradeBuildings() const override { return {}; }
    Engine::Observable<Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override {
        return _trades.AsObservable();
    }
    Hud::IHudPlayer* FindPlayer() const override { return nullptr; }
    std::vector<Hud::IHudCraftBuilding*> buildings;

private:
    // Nothing is ever sent through it; it is there because the interface has to return an
    // observable.
    Engine::Subject<Hud::IHudTradeBuilding*> _trades;
};

// SetUp calls this before every test, but the registration must happen once per process. The
// initialiser of a function's static runs on the first call only, and the registry is static too,
// so it outlives the single tests.
void EnsureCraftRowTypesRegistered() {
    static Engine::ComponentTypeRegistry registry;
    static const bool done = [] {
        Hud::RegisterHudTypes(registry);
        return true;
    }();
    (void)done;
}

/// A craft row built as the HUD authors it: icon, amount "{0}", a timer with its time text, and
/// the complete container with its done button.
class CraftRowFixture : public PresentationFixture {
protected:
    // The parts of one built row, kept so that tests can look at them directly. The pointers own
    // nothing.
    struct Row {
        CraftStatusPanel* panel = nullptr;
        Engine::Image* icon = nullptr;
        Engine::Text* amount = nullptr;
        TimeProgressPanel* timer = nullptr;
        Engine::Image* fill = nullptr;
        Engine::Text* time = nullptr;
        Engine::GameObject* complete = nullptr;
        Engine::Button* done = nullptr;
    };

    void SetUp() override {
        // Types are registered before the base fixture and the rows create any components.
        EnsureCraftRowTypesRegistered();
        PresentationFixture::SetUp();
        _building.transform = _scene->CreateGameObject("Sawmill")->GetTransform();
    }

    // Adds the parts of a row to the given root and connects them. Without an animator the panel
    // is handed null in its place, and the screen tests use that form, so the panel has to work
    // without one.
    Row MakeRow(Engine::GameObject* root, bool withAnimator) {
        Row row;
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 120});
        root->AddComponent<Engine::Image>();
        auto* button = root->AddComponent<Engine::Button>();
        row.icon = root->CreateChild("Icon")->AddComponent<Engine::Image>();
        row.amount = root->CreateChild("Amount")->AddComponent<Engine::Text>();
        // The pattern for the amount: a batch of 6 makes it "6".
        row.amount->SetText("{0}");
        Engine::GameObject* timer = root->CreateChild("Timer");
        row.timer = timer->AddComponent<TimeProgressPanel>();
        row.fill = timer->CreateChild("Fill")->AddComponent<Engine::Image>();
        Engine::GameObject* time = timer->CreateChild("Time");
        row.time = time->AddComponent<Engine::Text>();
        auto* timePanel = time->AddComponent<TimePanel>();
        timePanel->SetLabel(row.time);
        row.timer->SetParts(row.fill, timePanel);
        row.complete = root->CreateChild("Complete");
        // The button is a child of the container but has an active flag of its own, which is why
        // the state table checks both.
        row.done = row.complete->CreateChild("DoneButton")->AddComponent<Engine::Button>();
        Engine::Animator* animator = nullptr;
        if (withAnimator) {
            auto controller = std::make_shared<Engine::AnimatorController>("CraftStatus");
            controller->AddParameter("ProcessState", Engine::AnimatorParameterType::Int);
            controller->AddLayer("Base");
            controller->AddState(0, "Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true));
            animator = root->AddComponent<Engine::Animator>();
            animator->SetController(controller);
        }
        row.panel = root->AddComponent<CraftStatusPanel>();
        row.panel->SetParts({root, button, row.timer, row.icon, row.amount, animator});
        // The craft parts are set apart from those a weapon panel has as well, and both calls are
        // needed before Init.
        row.panel->SetCraftParts(row.complete, row.done);
        return row;
    }

    CountingBlocker _input;
    FakeCameras _cameras;
    CraftBuildingDouble _building;
};

// One row with an animator, initialised in SetUp. A test chooses the building's state and then
// calls Follow, which stands in for the screen's subscription.
class CraftStatusPanelTest : public CraftRowFixture {
protected:
    void SetUp() override {
        CraftRowFixture::SetUp();
        _row = MakeRow(_canvasRect->GetGameObject()->CreateChild("CraftRow"), true);
        _row.panel->Init(&_input, &_cameras);
    }
    void TearDown() override {
        // The subscription goes first, so that no state change can reach a panel that is already
        // cleared. It is null when a test never called Follow.
        if (_subscription)
            _subscription->Dispose();
        _row.panel->Clear();
        _loop.Step();
    }
    /// Follows the building as the screen does.
    void Follow() {
        // Subscribing also delivers the present state, so a state set before Follow shows on the
        // row without another change. The callback captures the fixture, hence the Dispose in
        // TearDown.
        _subscription = _building.state.AsObservable().Subscribe(
            [this](const Hud::CraftBuildingStates&) { _row.panel->StateChanged(_building); });
    }
    int State() const { return _row.panel->GetAnimator()->GetInteger(CraftStatusPanel::State()); }

    Row _row;
    Engine::DisposablePtr _subscription;
};

// Like StateRow, but with the building's state as an enum and the complete container's visibility
// added, since a done row swaps its timer for that container.
struct CraftStateRow {
    std::string name;
    Hud::CraftBuildingStates state;
    int processState;
    bool timerShown;
    bool completeShown;
};

std::ostream& operator<<(std::ostream& os, const CraftStateRow& row) { return os << row.name; }

class CraftRowStateTable : public CraftStatusPanelTest, public ::testing::WithParamInterface<CraftStateRow> {};

TEST_P(CraftRowStateTable, TheRowsPartsFollowTheBuildingsState) {
    // The row starts out working with its timer on, so the idle and done cases have to switch the
    // timer off and do not just find it that way.
    _building.state.SetValue(Hud::CraftBuildingStates::Work);
    Follow();
    _loop.Step(2);
    _building.state.SetValue(GetParam().state);
    _loop.Step(2);
    EXPECT_TRUE(_row.panel->GetGameObject()->ActiveSelf()) << "a row shows in every state";
    EXPECT_EQ(State(), GetParam().processState);
    EXPECT_EQ(_row.timer->GetGameObject()->ActiveSelf(), GetParam().timerShown);
    EXPECT_EQ(_row.complete->ActiveSelf(), GetParam().completeShown);
    EXPECT_EQ(_row.done->GetGameObject()->ActiveSelf(), GetParam().completeShown);
}

INSTANTIATE_TEST_SUITE_P(
    States, CraftRowStateTable,
    ::testing::Values(CraftStateRow{"idle", Hud::CraftBuildingStates::Idle, 0, false, false},
                      CraftStateRow{"work", Hud::CraftBuildingStates::Work, 1, true, false},
                      CraftStateRow{"done", Hud::CraftBuildingStates::Done, 2, false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(CraftStatusPanelTest, AWorkingRowShowsTheBatchsProductAndFillsOverTheWholeBatch) {
    _building.state.SetValue(Hud::CraftBuildingStates::Work);
    Follow();
    _loop.Step(2);
    EXPECT_EQ(_row.amount->GetText(), "6") << "2 planks a unit, 3 units";
    EXPECT_EQ(_row.icon->SpriteName(), "Icon_Plank");
    _building.timeLeft.SetValue(30.0);
    // The timer covers the whole batch: 3 units of 20 s make 60 s, and with 30 s left the fill is
    // half. Measured against a single unit it would be wrong.
    EXPECT_NEAR(_row.fill->FillAmount(), 0.5f, 1e-4) << "30 s left of 20 x 3";
    EXPECT_EQ(_row.time->GetText(), "30s");
}

TEST_F(CraftStatusPanelTest, ADoneRowsButtonsFlyTheCameraToTheBuildingOnce) {
    _building.state.SetValue(Hud::CraftBuildingStates::Done);
    Follow();
    _loop.Step();
    EXPECT_EQ(_row.amount->GetText(), "6");
    // Clicks the done button and then the row's own button before the loop steps. Both lead to the
    // same focus, so just one target may be recorded and one block held.
    _row.done->InvokeClick();
    _row.panel->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    _loop.Step(2);
    EXPECT_EQ(_cameras.targets, std::vector<Engine::Transform*>{_building.transform}) << "one focus";
    EXPECT_EQ(_input.held, 1);
    _loop.Step(12);
    EXPECT_EQ(_input.held, 0);
    EXPECT_EQ(_cameras.handles.front()->finished, 1);
}

// Same click on the row as in the done test, but while the building works: the camera must stay
// where it is.
TEST_F(CraftStatusPanelTest, AWorkingRowsButtonDoesNotFocus) {
    _building.state.SetValue(Hud::CraftBuildingStates::Work);
    Follow();
    _loop.Step(2);
    _row.panel->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    _loop.Step(2);
    EXPECT_TRUE(_cameras.targets.empty());
}

/// The screen over a code-built template with its own row pool, run by its presenter.
class CraftStatusScreenTest : public CraftRowFixture {
protected:
    // Builds the row template, the screen template and the pool first, then the pools, and the
    // presenter last, once the factory has something to open. The pool gets a row without an
    // animator as its template.
    void SetUp() override {
        CraftRowFixture::SetUp();
        Engine::GameObject* rowTemplate = _scene->CreateGameObject("CraftStatusPanel");
        MakeRow(rowTemplate, false);
        // The template lies in the scene like any other object, so it is switched off to keep it
        // from appearing as a row.
        rowTemplate->SetActive(false);
        auto* screen = MakeViewTemplate<CraftStatusScreen>("CraftStatus", true);
        Engine::GameObject* root = screen->GetGameObject();
        Engine::RectTransform* background = MakeRect(root->GetTransform(), "Background", {0, 0}, {1000, 2000});
        background->GetTransform()->SetAsFirstSibling();
        background->GetGameObject()->AddComponent<Engine::Image>();
        auto* backgroundButton = background->GetGameObject()->AddComponent<Engine::Button>();
        Engine::RectTransform* rows = MakeRect(root->GetTransform(), "Rows", {0, 0}, {600, 400});
        Engine::GameObject* poolObject = root->CreateChild("RowsPool");
        auto* pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        pool->SetTemplate(rowTemplate);
        screen->SetParts({backgroundButton, pool, rows});
        BuildPools();
        _presenter = std::make_unique<CraftStatusScreenPresenter>(*_factory, _input, _world, _cameras);
    }
    void TearDown() override {
        // Cancelling ends a run that is still open, and the steps let it unwind while the world,
        // buildings and cameras are alive. After a test that closed the screen itself this has no
        // run left to end.
        _close.Cancel();
        _loop.Step(2);
    }

    // Adds a building to the world in call order, which is the order the rows are expected in.
    // Each one is allocated separately, so the returned reference stays valid when the vector
    // grows.
    CraftBuildingDouble& AddBuilding(Hud::CraftBuildingStates state, bool view = true) {
        _buildings.push_back(std::make_unique<CraftBuildingDouble>());
        _buildings.back()->state.SetValue(state);
        _buildings.back()->view = view;
        _world.buildings.push_back(_buildings.back().get());
        return *_buildings.back();
    }
    // Starts the presenter and gives it two frames to open. The task is kept in _run and not
    // awaited, since it lasts until the screen closes; a test may call this again once the former
    // run has ended.
    void Open() {
        _run = _presenter->RunAsync(ScreenOpenType::RequiredClick, _close.Token());
        _loop.Step(2);
    }
    CraftStatusScreen* Screen() const { return _presenter->Screen(); }

    // Members are destroyed in reverse order, so the run and the presenter go before the world and
    // the buildings they use.
    CraftWorld _world;
    std::vector<std::unique_ptr<CraftBuildingDouble>> _buildings;
    std::unique_ptr<CraftStatusScreenPresenter> _presenter;
    Engine::CancellationTokenSource _close;
    Engine::Task<> _run;
};

TEST_F(CraftStatusScreenTest, ListsTheBuildingsWithAViewThatAreNotIdleWhenItOpens) {
    AddBuilding(Hud::CraftBuildingStates::Idle);
    CraftBuildingDouble& working = AddBuilding(Hud::CraftBuildingStates::Work);
    AddBuilding(Hud::CraftBuildingStates::Done, false);
    CraftBuildingDouble& done = AddBuilding(Hud::CraftBuildingStates::Done);
    Open();
    ASSERT_NE(Screen(), nullptr);
    // Of four buildings two are left out for different reasons: one is idle, the other is done but
    // has no view. The rest keep the world's order.
    ASSERT_EQ(Screen()->Items().size(), 2u) << "no row for the idle building nor the one without a view";
    CraftStatusPanel* first = Screen()->Items()[0];
    CraftStatusPanel* second = Screen()->Items()[1];
    EXPECT_TRUE(first->ProgressPanel()->GetGameObject()->ActiveSelf()) << "the working one first, with its timer";
    EXPECT_TRUE(second->CompleteContainer()->ActiveSelf());
    EXPECT_EQ(first->GetTransform()->Parent()->GetGameObject()->Name(), "Rows");
    EXPECT_EQ(_input.held, 1) << "input is blocked while it is open";

    // A building going back to Idle keeps its row, with the idle look.
    done.state.SetValue(Hud::CraftBuildingStates::Idle);
    // The idle filter applies when the screen opens and not afterwards, so the count stays at 2.
    // No step is needed, as the row changes within SetValue.
    EXPECT_EQ(Screen()->Items().size(), 2u);
    EXPECT_FALSE(second->CompleteContainer()->ActiveSelf());
    (void)working;
}

TEST_F(CraftStatusScreenTest, TheBackgroundClosesItGivingTheRowsAndTheBlockBack) {
    AddBuilding(Hud::CraftBuildingStates::Work);
    Open();
    ASSERT_NE(Screen(), nullptr);
    Engine::Button* background = Screen()->GetGameObject()->GetTransform()->Find("Background")->GetGameObject()->GetComponent<Engine::Button>();
    // Remembered before closing, so that the test can tell later whether the same object comes
    // back.
    CraftStatusPanel* row = Screen()->Items().front();
    // Closes the screen from the inside: the token in _close is not cancelled, which is why the
    // second Open can still use it.
    background->InvokeClick();
    _loop.Step(2);
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_EQ(_input.held, 0);
    EXPECT_FALSE(row->GetGameObject()->ActiveSelf()) << "back in its pool";

    // Opened again, the row is reused and shows the current state.
    _buildings.front()->state.SetValue(Hud::CraftBuildingStates::Done);
    Open();
    ASSERT_NE(Screen(), nullptr);
    ASSERT_EQ(Screen()->Items().size(), 1u);
    // Pointer equality proves that the pool gave the old row out again instead of making a new
    // one. The row last showed work, so its timer has to be off and the complete container on for
    // the new state.
    EXPECT_EQ(Screen()->Items().front(), row);
    EXPECT_TRUE(row->CompleteContainer()->ActiveSelf());
    EXPECT_FALSE(row->ProgressPanel()->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
