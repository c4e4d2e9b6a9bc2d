/*
 * Drives the pause screen through the whole booted game and checks what it holds, what it reports
 * and how it is left. Boot starts a level, and Attach then caches that level's services and
 * records the presenter's action names in _actions. Open clicks the HUD's pause button and hands
 * back the screen. The cached pointers belong to one loaded level, so a test that goes on working
 * after a reload has to dispose the subscription and attach again first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/services/prefs/IPrefsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/localization/ILocalizationService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/menus/CustomTextDropdown.h"
#include "game/presentation/menus/PauseScreen.h"
#include "game/presentation/menus/PauseScreenPresenter.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::GameplayScreenPresenter;
using Gameplay::Hud::HudScreenKind;
using Gameplay::Menus::PauseScreen;
using Gameplay::Menus::PauseScreenPresenter;

/// The shipped game booted headless on a fixed clock, in Level_1 or taken into the Mines, with the
/// HUD's pause screen at hand.
class LevelPauseTest : public ::testing::Test {
protected:
    void Boot(const std::string& level = "Level_1") {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        // The Mines are Level_1's expedition, entered as its building would.
        if (level == "Mines") {
            ASSERT_TRUE(_run.EnterExpedition());
        }
        ASSERT_EQ(_run.SceneName(), level);
        // Attach needs the pause presenter, which the HUD makes only when it runs, so a few frames
        // pass first.
        _run.Step(5);
        Attach();
    }
    /// Follows the level now loaded: its HUD, services and the pause presenter's actions.
    void Attach() {
        Engine::DiContainer* level = _run.LevelContainer();
        ASSERT_NE(level, nullptr);
        _hud = level->Resolve<GameplayScreenPresenter>().get();
        _time = level->Resolve<Core::TimeService>().get();
        _input = level->Resolve<Gameplay::Player::PlayerInputService>().get();
        _indicators = level->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>().get();
        // The cast gives null both when there is no presenter yet and when it is of another type,
        // so the one assert below covers both.
        auto* presenter = dynamic_cast<PauseScreenPresenter*>(_hud->Presenter(HudScreenKind::Pause).get());
        ASSERT_NE(presenter, nullptr) << "the HUD makes the pause presenter at its run";
        _pause = presenter;
        // Names are appended in the order they are reported, which lets tests compare whole
        // sequences. The callback captures this, so the subscription must end before the fixture
        // does.
        _actionsLife = presenter->OnActionAsObservable().Subscribe(
            [this](const Gameplay::Ui::ScreenActionInfo& info) { _actions.push_back(info.ActionName()); });
    }
    // Runs before the members are destroyed, so the subscription ends while _actions and the
    // running game still exist. The check covers a Boot that failed before Attach subscribed.
    void TearDown() override {
        if (_actionsLife)
            _actionsLife->Dispose();
    }

    /// Presses the HUD's pause button.
    PauseScreen* Open() {
        // The button is looked up afresh through the current level container, so this also works
        // after a reload. The checks here are EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        auto* button = _run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreen>()->GetPauseButton();
        EXPECT_NE(button, nullptr);
        button->GetButton()->InvokeClick();
        _run.Step(1);
        return _pause->Screen();
    }
    // True while at least one of the three holds remains: a time pause, blocked input or hidden
    // indicators. It is false only when all three have been given back.
    bool Held() const { return _time->PauseCount() > 0 || _input->IsBlocked() || !_indicators->IndicatorsVisible(); }
    // The fallback is true, so a key that was never written reads as on. A false result therefore
    // proves that the setting was really stored.
    bool Pref(const char* key) { return _run.Resolve<Core::IPrefsService>()->GetBool(key, true); }

    TempDir _data;
    // Built from _data's path, so _data has to be declared first. It then also outlives the
    // harness, because members are destroyed in reverse order.
    StartupHarness _run{_data.Path()};
    GameplayScreenPresenter* _hud = nullptr;
    PauseScreenPresenter* _pause = nullptr;
    Core::TimeService* _time = nullptr;
    Gameplay::Player::PlayerInputService* _input = nullptr;
    Gameplay::Indicators::OffscreenIndicatorsService* _indicators = nullptr;
    std::shared_ptr<Engine::IDisposable> _actionsLife;
    std::vector<std::string> _actions;
};

TEST_F(LevelPauseTest, OpeningHoldsTimeInputAndIndicatorsAndChangesNothing) {
    Boot();
    // Read before opening, to show that filling the language dropdown does not count as choosing a
    // language.
    const int locale = _run.Resolve<Localization::ILocalizationService>()->LocalizeIndex();
    PauseScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Exactly one pause: a second one taken by the same opening would need a second resume.
    EXPECT_EQ(_time->PauseCount(), 1);
    EXPECT_TRUE(_input->IsBlocked());
    EXPECT_FALSE(_indicators->IndicatorsVisible());
    // The toggles and the dropdown get their starting values during opening, and none of that may
    // look like a player's action.
    EXPECT_TRUE(_actions.empty()) << "opening reports nothing";
    EXPECT_TRUE(screen->MusicToggle()->IsOn());
    EXPECT_TRUE(screen->SfxToggle()->IsOn());
    EXPECT_TRUE(screen->VibrateToggle()->IsOn());
    EXPECT_EQ(_run.Resolve<Localization::ILocalizationService>()->LocalizeIndex(), locale);
    EXPECT_EQ(screen->LangDropdown()->Options(), _run.Resolve<Localization::ILocalizationService>()->Options());
    EXPECT_FALSE(screen->LeaveButtonActive()) << "no leave outside an expedition";
    EXPECT_FALSE(screen->Restore()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->VersionText()->GetText(), "v" + _run.Application().Version());
}

struct ToggleCase {
    const char* name;
    // A pointer to the screen's getter rather than to a toggle, because the test opens the screen
    // again for each case and asks for the toggle then.
    Engine::Toggle* (PauseScreen::*toggle)() const;
    const char* pref;
    const char* off;
    const char* on;
};

TEST_F(LevelPauseTest, EachToggleWritesItsSettingAndReportsBothWays) {
    Boot();
    const ToggleCase cases[] = {
        {"music", &PauseScreen::MusicToggle, "MusicEnabled", "music_disabled", "music_enabled"},
        {"sound", &PauseScreen::SfxToggle, "SfxEnabled", "sound_disabled", "sound_enabled"},
        {"vibration", &PauseScreen::VibrateToggle, "Vibro", "vibration_disabled", "vibration_enabled"},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // _actions gathers over the whole test, so without this the sound case would also see
        // music_disabled and music_enabled.
        _actions.clear();
        PauseScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        (screen->*c.toggle)()->SetIsOn(false);
        EXPECT_FALSE(Pref(c.pref));
        (screen->*c.toggle)()->SetIsOn(true);
        EXPECT_TRUE(Pref(c.pref));
        // The full sequence is compared, so a doubled report, a missing one or a swapped order
        // fails.
        EXPECT_EQ(_actions, (std::vector<std::string>{c.off, c.on}));
        screen->CloseButton()->InvokeClick();
        _run.Step(2);
        EXPECT_FALSE(_pause->IsRunning());
    }
}

TEST_F(LevelPauseTest, EveryWayOutGivesBackWhatTheScreenHeldOnce) {
    Boot();
    // The close button, then the background; the second opening listens to each toggle once.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        PauseScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        _actions.clear();
        screen->MusicToggle()->SetIsOn(false);
        // The list must hold one entry. Had the first opening's listener survived, the second
        // opening would give music_disabled twice.
        EXPECT_EQ(_actions, (std::vector<std::string>{"music_disabled"}));
        screen->MusicToggle()->SetIsOn(true);
        (opening == 0 ? screen->CloseButton() : screen->BackgroundButton())->InvokeClick();
        _run.Step(2);
        EXPECT_FALSE(_pause->IsRunning());
        EXPECT_FALSE(Held());
        // Held only asks whether the count is above zero, so this exact check also catches a count
        // driven below zero by one resume too many.
        EXPECT_EQ(_time->PauseCount(), 0);
    }

    // A second Hide of one run (a leave, then the level's teardown) must not end another pause.
    PauseScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Stands in for another owner. The count goes from 1 to 2 here, the first Hide brings it back
    // to 1, and the second must leave it there.
    _time->Pause();
    screen->Hide().Forget();
    screen->Hide().Forget();
    EXPECT_EQ(_time->PauseCount(), 1) << "the other owner's pause holds";
    // Gives back the pause this test took itself.
    _time->Resume();
}

TEST_F(LevelPauseTest, LeaveIsIgnoredOutsideAnExpedition) {
    Boot();
    PauseScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The button is not offered in Level_1, but the click is invoked from code, so this checks
    // that the action itself is refused. The screen must stay open and report nothing.
    screen->LeaveButton()->InvokeClick();
    _run.Step(2);
    EXPECT_TRUE(_pause->IsRunning());
    EXPECT_TRUE(_actions.empty());
    EXPECT_EQ(_run.SceneName(), "Level_1");
}

TEST_F(LevelPauseTest, LeaveInTheMinesReportsItAndLoadsTheBaseLevel) {
    Boot("Mines");
    PauseScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->LeaveButtonActive());
    Core::TimeService* time = _time;
    screen->LeaveButton()->InvokeClick();
    // No frame is stepped between the click and these two checks, so both the report and the
    // resume have to happen within the click itself.
    EXPECT_EQ(_actions, (std::vector<std::string>{"leave"}));
    EXPECT_EQ(time->PauseCount(), 0) << "time resumed once";
    ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == "Level_1" && _run.LevelContainer() != nullptr; }, 600));
}

TEST_F(LevelPauseTest, ChoosingTheSecondLanguageReloadsTheLevelInIt) {
    Boot();
    auto localization = _run.Resolve<Localization::ILocalizationService>();
    ASSERT_GE(localization->Options().size(), 2u);
    PauseScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->LangDropdown()->SetValue(1);
    ASSERT_TRUE(_run.RunUntil([&] {
        // The index may change while the old level is still up, and there may be no level
        // container during the load, so neither condition alone means that the reload is done.
        if (localization->LocalizeIndex() != 1 || _run.LevelContainer() == nullptr)
            return false;
        auto hud = _run.LevelContainer()->TryResolve<GameplayScreenPresenter>();
        // A HUD different from the cached one shows that the new level is in place. Its pause
        // presenter must exist too, because Attach asserts it.
        return hud && hud.get() != _hud && hud->Presenter(HudScreenKind::Pause) != nullptr;
    })) << "a reload reads its level on the pool: a loaded machine needs more frames";
    _run.Step(5);
    // Ends the subscription to the old level's presenter before Attach overwrites the handle and
    // all cached pointers.
    _actionsLife->Dispose();
    _actionsLife.reset();
    Attach();
    screen = Open();
    ASSERT_NE(screen, nullptr);
    Engine::Transform* title = screen->GetTransform()->Find("Card/Title");
    ASSERT_NE(title, nullptr);
    // The title is read from the reopened screen, so it shows that the new level's interface was
    // built in the chosen language, here Russian.
    EXPECT_EQ(title->GetGameObject()->GetComponent<Engine::Text>()->GetText(), "Настройки");
}

} // namespace
} // namespace Tarnvale::Testing
