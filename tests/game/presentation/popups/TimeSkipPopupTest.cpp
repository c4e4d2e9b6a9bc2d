/*
 * Checks the time-skip popup's progress display, localized labels, title fallback and skip button.
 * The fixture reads the game's own string tables from the source tree, makes them the current
 * localization and selects English, then builds the popup from scene objects and hands it its
 * parts. Language changes go through one helper that also steps the loop, as the texts are checked
 * only after frames have passed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/localization/FileStringTableSource.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/popups/TimeSkipPopupScreen.h"
#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "tests/game/presentation/PresentationFixture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

using Localization::DynamicLocalizationBinding;
using Localization::DynamicLocalizedField;

/// A time-skip popup built by code over the shipped English and Russian string tables.
class TimeSkipPopupTest : public PresentationFixture {
protected:
    // The locales and the tables come from the same folder, so each locale offered has its files
    // there. The package must be current before Select runs and before the popup is built.
    TimeSkipPopupTest() {
        const auto folder = ::Tarnvale::Testing::SourceDir() / "content" / "localization";
        _package = std::make_shared<Engine::LocalizationSettings>(Engine::FileStringTableSource::ReadLocales(folder),
                                                                  std::make_shared<Engine::FileStringTableSource>(folder));
        Engine::LocalizationSettings::SetCurrent(_package.get());
        Select("en");
    }
    // The current pointer does not own the package, so it is cleared before the member is
    // released.
    ~TimeSkipPopupTest() override { Engine::LocalizationSettings::SetCurrent(nullptr); }

    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* root = MakeRect(_canvasRect, "TimeSkipPopup", {0, 0}, {560, 320})->GetGameObject();
        _popup = root->AddComponent<TimeSkipPopupScreen>();
        _title = Label(root, "Title");
        Engine::RectTransform* progress = MakeRect(root->GetTransform(), "Progress", {0, 20}, {500, 72});
        auto* panel = progress->GetGameObject()->AddComponent<TimeProgressPanel>();
        _fill = MakeRect(progress, "Fill", {0, 0}, {488, 60})->GetGameObject()->AddComponent<Engine::Image>();
        _time = Label(progress->GetGameObject(), "Time");
        // The time panel sits on the label's own object and writes into that label, so the tests
        // can read the time straight from `_time`.
        auto* timePanel = _time->GetGameObject()->AddComponent<TimePanel>();
        timePanel->SetLabel(_time);
        panel->SetParts(_fill, timePanel);
        _collect = Label(root, "Collect");
        Engine::RectTransform* skip = MakeRect(root->GetTransform(), "Skip", {150, -100}, {240, 100});
        skip->GetGameObject()->AddComponent<Engine::Image>();
        auto* button = skip->GetGameObject()->AddComponent<Engine::Button>();
        _skip = Label(skip->GetGameObject(), "Label");
        // Collect and Skip carry their bindings from here on, while the title is a bare label that
        // gets its text through SetTitle.
        _popup->SetParts(_title, panel, button,
                         DynamicLocalizedField{_collect, DynamicLocalizationBinding(Engine::LocalizedString("UI", "Collect"))},
                         DynamicLocalizedField{_skip, DynamicLocalizationBinding(Engine::LocalizedString("UI", "Skip"))});
    }

    Engine::Text* Label(Engine::GameObject* parent, const std::string& name) {
        return MakeRect(parent->GetTransform(), name, {0, 0}, {300, 60})->GetGameObject()->AddComponent<Engine::Text>();
    }
    // Selects a locale and steps two frames so that look-ups can finish. The code must be one
    // found in the folder, because the result of FindLocale is dereferenced unchecked.
    void Select(const std::string& code) {
        _package->SetSelectedLocale(*_package->FindLocale(code));
        _loop.Step(2);
    }

    std::shared_ptr<Engine::LocalizationSettings> _package;
    TimeSkipPopupScreen* _popup = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Image* _fill = nullptr;
    Engine::Text* _time = nullptr;
    Engine::Text* _collect = nullptr;
    Engine::Text* _skip = nullptr;
};

// The first argument is the time left and the second the total: 30 of 120 left means 90 elapsed, a
// fill of 0.75. 3725 s is 3600 + 120 + 5, hence one hour, two minutes and five seconds; with 30 s
// the empty hours and minutes are dropped.
TEST_F(TimeSkipPopupTest, InProgressShowsTheElapsedShareAndTheTimeLeft) {
    _popup->SetInProgress(30, 120);
    EXPECT_FLOAT_EQ(_fill->FillAmount(), 0.75f);
    EXPECT_EQ(_time->GetText(), "30s");
    _popup->SetInProgress(3725, 7200);
    EXPECT_EQ(_time->GetText(), "01h 02m 05s") << "every unit is shown";
}

// Labels are looked up when Show is called, not when the locale changes. The Russian texts
// therefore appear only after the second Show, which works on a popup that is already open.
TEST_F(TimeSkipPopupTest, ShowRefreshesBothLocalizedLabelsInTheSelectedLocale) {
    _popup->Show(ScreenOpenType::Interactable);
    _loop.Step(2);
    EXPECT_EQ(_collect->GetText(), "Collect");
    EXPECT_EQ(_skip->GetText(), "Skip");

    Select("ru");
    EXPECT_EQ(_skip->GetText(), "Skip") << "a shown label waits for the next Show";
    _popup->Show(ScreenOpenType::Interactable);
    _loop.Step(2);
    EXPECT_EQ(_collect->GetText(), "Собрать");
    EXPECT_EQ(_skip->GetText(), "Пропустить");
}

TEST_F(TimeSkipPopupTest, TheTitleIsLocalizedWithItsFallback) {
    // The key is in no table, so the look-up fails and the title must fall back to the text passed
    // beside it.
    DynamicLocalizationBinding missing(Engine::LocalizedString("UI", "NoSuchEntry"));
    _popup->SetTitle(missing, "Sawmill");
    _loop.Step(2);
    EXPECT_EQ(_title->GetText(), "Sawmill");
}

// Clicks go through the UI driver by object path, so renaming the popup or its button in SetUp
// breaks this test. Two clicks with a check after each catch both a lost click and a doubled one.
TEST_F(TimeSkipPopupTest, TheSkipStreamFiresOncePerClick) {
    int clicks = 0;
    auto subscription = _popup->OnSkipButtonClickAsObserver().Subscribe([&](const Engine::Unit&) { ++clicks; });
    _driver.Click("TimeSkipPopup/Skip");
    EXPECT_EQ(clicks, 1);
    _driver.Click("TimeSkipPopup/Skip");
    EXPECT_EQ(clicks, 2);
    // The handler refers to the local counter, so the subscription ends before the counter does.
    subscription->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
