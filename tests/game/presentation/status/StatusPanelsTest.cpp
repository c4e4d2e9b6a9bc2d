#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

class CountingBlocker final : public IPlayerInputBlocker {
public:
    class Block final : public Engine::IDisposable {
    public:
        explicit Block(int& held) : _held(held) { ++_held; }
        void Dispose() override {
            if (!_done)
                --_held;
            _done = true;
        }

    private:
        int& _held;
        bool _done = false;
    };
    std::shared_ptr<Engine::IDisposable> BlockInput() override { return std::make_shared<Block>(held); }
    int held = 0;
};

class FakeCameraHandle final : public Hud::IHudCameraTargetHandle {
public:
    bool IsFocused() const override { return true; }
    void Finish() override { ++finished; }
    int finished = 0;
};

/// Focused at once, as the camera's least form.
class FakeCameras final : public Hud::IHudCameraTargeting {
public:
    std::shared_ptr<Hud::IHudCameraTargetHandle> Enqueue(Engine::Transform* target) override {
        targets.push_back(target);
        handles.push_back(std::make_shared<FakeCameraHandle>());
        return handles.back();
    }
    std::vector<Engine::Transform*> targets;
    std::vector<std::shared_ptr<FakeCameraHandle>> handles;
};

class FakeUpgradeBuilding final : public Hud::IHudUpgradeBuilding {
public:
    const Engine::IReadOnlyReactiveProperty<int>& UpgradeStateProperty() const override { return state; }
    const Engine::IReadOnlyReactiveProperty<double>& UpgradeTimeLeft() const override { return timeLeft; }
    int WeaponUpgradeLevel() const override { return level; }
    std::string WeaponId() const override { return "Axe"; }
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

class WeaponStatusPanelTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* root = _canvasRect->GetGameObject()->CreateChild("WeaponStatus");
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 120});
        root->AddComponent<Engine::Image>();
        _button = root->AddComponent<Engine::Button>();
        _icon = root->CreateChild("Icon")->AddComponent<Engine::Image>();
        _label = root->CreateChild("Level")->AddComponent<Engine::Text>();
        _label->SetText("Lv {0}");
        Engine::GameObject* timer = root->CreateChild("Timer");
        _timer = timer->AddComponent<TimeProgressPanel>();
        _fill = timer->CreateChild("Fill")->AddComponent<Engine::Image>();
        _timer->SetParts(_fill, nullptr);
        auto controller = std::make_shared<Engine::AnimatorController>("Status");
        controller->AddParameter("ProcessState", Engine::AnimatorParameterType::Int);
        controller->AddLayer("Base");
        controller->AddState(0, "Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true));
        _animator = root->AddComponent<Engine::Animator>();
        _animator->SetController(controller);
        _panel = root->AddComponent<WeaponUpgradeStatusPanel>();
        _panel->SetParts({root, _button, _timer, _icon, _label, _animator});
        _building.transform = _scene->CreateGameObject("WeaponBench")->GetTransform();
    }

    void TearDown() override {
        // The panel's run ends on its cancelled source at the next frame.
        _panel->Clear();
        _loop.Step();
    }

    void InitPanel() { _panel->Init(&_input, &_cameras, _sprites); }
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
    Engine::Animator* _animator = nullptr;
    WeaponUpgradeStatusPanel* _panel = nullptr;
};

struct StateRow {
    std::string name;
    int state;
    int processState;
    bool timerShown;
};

std::ostream& operator<<(std::ostream& os, const StateRow& row) { return os << row.name; }

class ProcessStateTable : public WeaponStatusPanelTest, public ::testing::WithParamInterface<StateRow> {};

TEST_P(ProcessStateTable, ThePanelsAnimatorFollowsTheBuildingsState) {
    _timer->GetGameObject()->SetActive(false);
    InitPanel();
    _panel->SetBuilding(_building);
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
    EXPECT_EQ(_label->GetText(), "Lv 3") << "the level the upgrade leads to";
    EXPECT_EQ(_icon->SpriteName(), "Axe_1") << "the weapon at its current level";
    _building.timeLeft.SetValue(30.0);
    EXPECT_NEAR(_fill->FillAmount(), 0.5f, 1e-4) << "30 s left of 60";
}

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
    _button->InvokeClick();
    _button->InvokeClick();
    _loop.Step(2);
    EXPECT_EQ(_cameras.targets, std::vector<Engine::Transform*>{_building.transform}) << "one focus";
    EXPECT_EQ(_input.held, 1) << "input is blocked for the focus";
    EXPECT_EQ(_building.popups, std::vector<bool>{true});
    _loop.Step(12);
    EXPECT_EQ(_building.popups, (std::vector<bool>{true, false})) << "hidden when the focus ends";
    EXPECT_EQ(_cameras.handles.front()->finished, 1);
    EXPECT_EQ(_input.held, 0);
    EXPECT_FALSE(_panel->IsFocused());
}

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
    ASSERT_EQ(_input.held, 1);
    _panel->Clear();
    _loop.Step();
    EXPECT_EQ(_input.held, 0);
    EXPECT_EQ(_cameras.handles.front()->finished, 1);
    EXPECT_FALSE(_panel->IsFocused());
    EXPECT_FALSE(_panel->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
