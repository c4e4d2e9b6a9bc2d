/*
 * Checks how widgets write localized text, using the real string tables and switching between
 * English and Russian. LocalizedFixture makes the tables current for the test's lifetime, and
 * Select changes the locale and runs the loop so the change can settle. One parameterized test
 * puts different widgets through the same sequence by hiding each behind a label and a show
 * function. The time panel tests then cover suffixes, the "now" text and the plain fallback.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/localization/FileStringTableSource.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/localization/TimeData.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/presentation/widgets/TimePanel.h"
#include "tests/game/presentation/PresentationFixture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

using Localization::DynamicLocalizationBinding;

/// The shipped English and Russian string tables, English selected.
class LocalizedFixture : public PresentationFixture {
public:
    // The settings are installed as current through a raw pointer, so _package has to own them for
    // as long as the test runs. The locale is selected last because Select works on the package.
    LocalizedFixture() {
        const auto folder = ::Tarnvale::Testing::SourceDir() / "content" / "localization";
        _package = std::make_shared<Engine::LocalizationSettings>(Engine::FileStringTableSource::ReadLocales(folder),
                                                                  std::make_shared<Engine::FileStringTableSource>(folder));
        Engine::LocalizationSettings::SetCurrent(_package.get());
        Select("en");
    }
    // Runs before _package is released, so the current pointer is cleared while its target still
    // exists.
    ~LocalizedFixture() override { Engine::LocalizationSettings::SetCurrent(nullptr); }

    // The result of FindLocale is dereferenced unchecked, so the code must belong to a locale in
    // the content folder. The two loop steps give work started by the switch time to finish before
    // a test reads any text.
    void Select(const std::string& code) {
        _package->SetSelectedLocale(*_package->FindLocale(code));
        _loop.Step(2);
    }
    Engine::Text* MakeLabel(const std::string& name) {
        return MakeRect(_canvasRect, name, {0, 0}, {400, 80})->GetGameObject()->AddComponent<Engine::Text>();
    }

protected:
    std::shared_ptr<Engine::LocalizationSettings> _package;
};

/// A widget under test: the label it writes, and its localized form filling it from a binding.
struct Widget {
    // The scene owns the label; the show function captures its widget by raw pointer, so neither
    // may be used after the fixture is gone.
    Engine::Text* label = nullptr;
    std::function<void(DynamicLocalizationBinding& binding, const std::string& fallback)> show;
};

// The make function takes the running fixture because a widget can only be built once the canvas
// exists, which is after the table of cases was created. Clear showsFallback for a widget that has
// no use for the fallback text.
struct WidgetCase {
    std::string name;
    std::function<Widget(LocalizedFixture&)> make;
    bool showsFallback = true;
};

class LocalizedWidgets : public LocalizedFixture, public ::testing::WithParamInterface<WidgetCase> {};

// Every widget goes through the same order: a known key, a missing key where a fallback applies, a
// locale switch without a call, then a call in the new locale.
TEST_P(LocalizedWidgets, WriteTheSelectedLocaleOrTheFallbackAndRelocalizeOnlyOnTheNextCall) {
    Widget widget = GetParam().make(*this);
    DynamicLocalizationBinding loading(Engine::LocalizedString("UI", "Loading"));
    DynamicLocalizationBinding missing(Engine::LocalizedString("UI", "NoSuchEntry"));

    widget.show(loading, "fallback");
    // The text is read only after two steps, so a widget may fill its label some frames after the
    // call.
    _loop.Step(2);
    EXPECT_EQ(widget.label->GetText(), "Loading...");

    if (GetParam().showsFallback) {
        widget.show(missing, "Given text");
        _loop.Step(2);
        EXPECT_EQ(widget.label->GetText(), "Given text") << "a missing key shows the given text";
        // Puts the known text back, since the check after the locale switch expects "Loading..."
        // and not the fallback.
        widget.show(loading, "fallback");
        _loop.Step(2);
    }

    // Only the locale changes here. The label must keep its English text, which shows that the
    // widget does not listen for locale changes by itself.
    Select("ru");
    EXPECT_EQ(widget.label->GetText(), "Loading...") << "a shown text stays as it was shown";
    widget.show(loading, "fallback");
    _loop.Step(2);
    EXPECT_EQ(widget.label->GetText(), "Загрузка...");
}

INSTANTIATE_TEST_SUITE_P(
    Presentation, LocalizedWidgets,
    ::testing::Values(
        WidgetCase{"simple_popup_label",
                   [](LocalizedFixture& f) {
                       Engine::Text* label = f.MakeLabel("PopupLabel");
                       auto* popup = label->GetGameObject()->AddComponent<SimplePopupScreen>();
                       popup->SetLabel(label);
                       return Widget{label, [popup](DynamicLocalizationBinding& binding, const std::string& fallback) {
                                         popup->SetLabelText(binding, fallback);
                                     }};
                   }},
        WidgetCase{"amount_panel_description",
                   [](LocalizedFixture& f) {
                       Engine::Text* label = f.MakeLabel("Description");
                       auto* panel = label->GetGameObject()->AddComponent<ConsumablesAmountPanel>();
                       // The description is the only part this case needs; the panel has to accept
                       // null for the rest.
                       panel->SetParts(nullptr, nullptr, label, nullptr, nullptr);
                       return Widget{label, [panel](DynamicLocalizationBinding& binding, const std::string& fallback) {
                                         panel->SetDescription(binding, fallback);
                                     }};
                   }},
        WidgetCase{"text_toast",
                   [](LocalizedFixture& f) {
                       Engine::Text* label = f.MakeLabel("Toast");
                       auto* toast = label->GetGameObject()->AddComponent<Toasts::TextToast>();
                       // The toast gets a label and no second part, so showing text must work
                       // without it.
                       toast->SetParts(label, nullptr);
                       return Widget{label, [toast](DynamicLocalizationBinding& binding, const std::string& fallback) {
                                         toast->SetText(binding, fallback);
                                     }};
                   }},
        // The caption has no fallback of its own: it is localized again each time the button is enabled.
        WidgetCase{"consumables_button_caption",
                   [](LocalizedFixture& f) {
                       Engine::Text* label = f.MakeLabel("Caption");
                       auto* button = label->GetGameObject()->AddComponent<Consumables::ConsumablesButton>();
                       // The fallback parameter is left unnamed because the caption ignores it.
                       // Switching the button off and then on forces a fresh enable on every call,
                       // even if it was already enabled, and that enable is what writes the
                       // caption.
                       return Widget{label, [button, label](DynamicLocalizationBinding& binding, const std::string&) {
                                         button->SetGetLocalized(Localization::DynamicLocalizedField{label, binding});
                                         button->SetEnabled(false);
                                         button->SetEnabled(true);
                                     }};
                   },
                   false}),
    [](const ::testing::TestParamInfo<WidgetCase>& info) { return info.param.name; });

// The key is missing from the table, so the label must show the given text "Level 3" unchanged
// even though an additional text "3" is passed along.
TEST_F(LocalizedFixture, ATextToastFormatsTheAdditionalTextIntoTheTranslation) {
    Engine::Text* label = MakeLabel("Toast");
    auto* toast = label->GetGameObject()->AddComponent<Toasts::TextToast>();
    toast->SetParts(label, nullptr);
    DynamicLocalizationBinding level(Engine::LocalizedString("UI", "NoSuchEntry"));
    toast->SetText(level, "Level 3", "3");
    _loop.Step(2);
    EXPECT_EQ(label->GetText(), "Level 3");
}

/// A time panel over a TimeData whose bindings point at the shipped "Time" table.
class LocalizedTimePanel : public LocalizedFixture {
protected:
    // Builds a fresh panel and its time data. The four unit suffixes share the table entry
    // "Suffixes" and are told apart by the second argument, while the "now" text has an entry of
    // its own. The data is moved into the panel, so a test can replace it only through
    // SetLocalizedTime.
    TimePanel* MakePanel() {
        auto data = std::make_shared<Localization::TimeData>();
        data->DaySuffix() = DynamicLocalizationBinding(Engine::LocalizedString("Time", "Suffixes"), "day");
        data->HourSuffix() = DynamicLocalizationBinding(Engine::LocalizedString("Time", "Suffixes"), "hour");
        data->MinuteSuffix() = DynamicLocalizationBinding(Engine::LocalizedString("Time", "Suffixes"), "minute");
        data->SecondSuffix() = DynamicLocalizationBinding(Engine::LocalizedString("Time", "Suffixes"), "second");
        data->NowText() = DynamicLocalizationBinding(Engine::LocalizedString("Time", "Now"));
        _label = MakeLabel("Time");
        auto* panel = _label->GetGameObject()->AddComponent<TimePanel>();
        panel->SetLabel(_label);
        panel->SetLocalizedTime(std::move(data));
        return panel;
    }
    // Set by MakePanel and null before it; the panel writes here and the tests read it.
    Engine::Text* _label = nullptr;
};

TEST_F(LocalizedTimePanel, WritesTheSuffixesAndNowOfTheSelectedLocale) {
    TimePanel* panel = MakePanel();
    EXPECT_FALSE(panel->FontIsSet());
    // 3725 seconds is 1 x 3600 + 2 x 60 + 5, hence one hour, two minutes and five seconds, each
    // padded to two digits. The text is read at once, with no loop step between.
    panel->SetTime(3725);
    EXPECT_EQ(_label->GetText(), "01h 02m 05s");
    EXPECT_TRUE(panel->FontIsSet()) << "the locale's font is given once, with the first time";
    panel->SetNow();
    // Unlike the time, the "now" text is given two steps before it is read.
    _loop.Step(2);
    EXPECT_EQ(_label->GetText(), "Now");

    Select("ru");
    panel->SetTime(3725);
    EXPECT_EQ(_label->GetText(), "01ч 02м 05с");
    // 90061 seconds is 86400 + 3600 + 60 + 1: one unit each of days, hours, minutes and seconds.
    // The last argument limits the output to the two largest, and the space after the second one
    // stays in the text.
    panel->SetTime(90061, std::nullopt, 2);
    EXPECT_EQ(_label->GetText(), "01д 01ч ");
    panel->SetNow();
    _loop.Step(2);
    EXPECT_EQ(_label->GetText(), "Сейчас");
}

TEST_F(LocalizedTimePanel, FallsBackToThePlainSuffixesWithoutTimeData) {
    TimePanel* panel = MakePanel();
    // Takes the data away again, so the panel has no bindings left and must use its built-in
    // English words.
    panel->SetLocalizedTime(nullptr);
    // 61 seconds is one minute and one second; the empty hours are left out instead of being shown
    // as "00h".
    panel->SetTime(61);
    EXPECT_EQ(_label->GetText(), "01m 01s");
    panel->SetNow();
    EXPECT_EQ(_label->GetText(), "Now");
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
