/*
 * Checks how a localization binding finds its text and how that text reaches a label, including
 * lookups that are late, fail or outlive their label or binding. The fixture's Start has to come
 * first, since it makes the package current and runs the service. Tests of pending lookups hold
 * the Russian table before they select Russian, so the lookup stays open until Release or Fail. A
 * counter in the callback shows whether the fill reported its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/localization/DynamicLocalizedField.h"
#include "tests/game/localization/LocalizationFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Localization {
namespace {

using Testing::LocalizationFixture;

// The key path is separate from the table and entry: those two find the value, and the path then
// picks one text out of a JSON value.
DynamicLocalizationBinding Binding(const char* table, const char* entry, const char* keyPath = "") {
    return DynamicLocalizationBinding(Engine::LocalizedString(table, entry), keyPath);
}

// Adds nothing to the fixture and gives these tests their suite name.
class Bindings : public LocalizationFixture {};

TEST_F(Bindings, AKeyPathNarrowsTheEntryInTheSelectedLocale) {
    Start();
    // The index counts from 0, so items/1/name is the second item: Stone in English and Kamen in
    // Russian.
    auto stone = Binding("Items", "List", "items/1/name");
    EXPECT_EQ(stone.LocalizeText(), "Stone");
    package->SetSelectedLocale(Engine::Locale::FromCode("ru"));
    EXPECT_EQ(stone.LocalizeText(), "Kamen");
}

TEST_F(Bindings, TheCacheIsKeyedByTheLocaleCode) {
    Start();
    // The first lookup puts Hello into the cache under "en", which the rest of the test relies on.
    auto hi = Binding("UI", "Hi");
    EXPECT_EQ(hi.LocalizeText(), "Hello");

    // Another package with different English tables: a hit on "en" must not look up again.
    auto other = std::make_shared<Tarnvale::Testing::ControlledTableSource>();
    other->Table("en", "English").Set("UI", "Hi", "Howdy");
    other->Table("ru", "Russian").Set("UI", "Hi", "Zdravstvuy");
    Engine::LocalizationSettings otherPackage({Engine::Locale("en", "English"), Engine::Locale("ru", "Russian")}, other);
    otherPackage.SetSelectedLocale(Engine::Locale::FromCode("en"));
    Engine::LocalizationSettings::SetCurrent(&otherPackage);
    // Howdy here would mean that the binding had asked the new package instead of its cache.
    EXPECT_EQ(hi.LocalizeText(), "Hello");

    // Nothing has been cached for "ru" yet, so this lookup does reach the new package.
    otherPackage.SetSelectedLocale(Engine::Locale::FromCode("ru"));
    EXPECT_EQ(hi.LocalizeText(), "Zdravstvuy");
    EXPECT_EQ(hi.LocalizeTextAsync().GetResult(), "Zdravstvuy");
}

TEST_F(Bindings, DefaultTextStandsInForAnAbsentOrEmptyValue) {
    Start();
    // Three ways to have no text: the entry holds an empty value, the entry is absent, and the key
    // path points past a list with only items 0 and 1.
    EXPECT_EQ(Binding("UI", "Empty").LocalizeText("fallback"), "fallback");
    EXPECT_EQ(Binding("UI", "Missing").LocalizeText("fallback"), "fallback");
    EXPECT_EQ(Binding("Items", "List", "items/9/name").LocalizeText("fallback"), "fallback");
    EXPECT_EQ(DynamicLocalizationBinding().LocalizeText(), "");
}

TEST_F(Bindings, EnglishSafeValueIgnoresTheSelectedLocale) {
    Start("ru_RU");
    auto hi = Binding("UI", "Hi");
    EXPECT_EQ(hi.LocalizeText(), "Privet");
    EXPECT_EQ(hi.GetValueEnglishSafe("fallback"), "Hello");

    // The Russian table has Pusto for this entry, so getting the fallback proves that the English
    // table was read. The repeated call makes sure that a result kept from the first one is
    // replaced by the fallback too.
    auto empty = Binding("UI", "Empty");
    EXPECT_EQ(empty.GetValueEnglishSafe("fallback"), "fallback");
    EXPECT_EQ(empty.GetValueEnglishSafe("fallback"), "fallback");
}

TEST_F(Bindings, FallbackShowsWhileTheLookupIsPendingThenTheTranslation) {
    Start();
    // Held before the locale changes, otherwise the lookup could finish before the label shows its
    // fallback.
    source->Hold("ru");
    package->SetSelectedLocale(Engine::Locale::FromCode("ru"));
    Engine::Text* label = MakeLabel("Title", "old");
    auto hi = Binding("UI", "Hi");
    int callbacks = 0;

    DynamicLocalizationExtension::TryLocalizeAndAssignText(hi, label, "Hello (fallback)", {}, [&] { ++callbacks; });
    EXPECT_EQ(label->GetText(), "Hello (fallback)");
    // Showing the fallback doesn't count as the end of the fill, so the callback has to wait for
    // the translation.
    EXPECT_EQ(callbacks, 0);

    source->Release("ru");
    EXPECT_EQ(label->GetText(), "Privet");
    // FreeSans is the font of the "ru" row, so the font follows the locale together with the text.
    EXPECT_EQ(label->FontName(), "FreeSans");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(Bindings, AnEmptyReferenceLeavesTheFallbackShowing) {
    Start();
    Engine::Text* label = MakeLabel("Title");
    DynamicLocalizationBinding none;
    DynamicLocalizationExtension::TryLocalizeAndAssignText(none, label, "Plain title");
    EXPECT_EQ(label->GetText(), "Plain title");
    // A null label has nothing to check afterwards; the call only has to return.
    DynamicLocalizationExtension::TryLocalizeAndAssignText(none, nullptr, "Plain title");
}

TEST_F(Bindings, AFailedLookupPutsTheOldTextBackAndStillCallsBack) {
    Start();
    source->Hold("ru");
    package->SetSelectedLocale(Engine::Locale::FromCode("ru"));
    Engine::Text* label = MakeLabel("Title", "previous");
    int callbacks = 0;
    auto hi = Binding("UI", "Hi");
    hi.LocalizeAndAssignText(label, [&] { ++callbacks; });
    // Without a fallback the label is blank while the lookup is pending, so the old text must be
    // remembered for the failure below.
    EXPECT_EQ(label->GetText(), "");
    source->Fail("ru");
    EXPECT_EQ(label->GetText(), "previous");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(Bindings, AFontFailureStillFillsTheTextAndCallsBack) {
    // The list is emptied before Start builds and runs the service, so no locale has a font.
    fonts->SetLocaleFonts({});
    Start();
    // Created before the fill, so that it is there to catch the warning.
    Tarnvale::Testing::LogCapture log;
    Engine::Text* label = MakeLabel("Bubble");
    int callbacks = 0;
    auto hi = Binding("UI", "Hi");
    hi.LocalizeAndAssignText(label, [&] { ++callbacks; });
    EXPECT_EQ(label->GetText(), "Hello");
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "LocaleFontsList is null or empty"));
}

struct FormatRow {
    const char* name;
    const char* entry;
    const char* additional;
    const char* shown;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AdditionalText : public LocalizationFixture, public ::testing::WithParamInterface<FormatRow> {};

TEST_P(AdditionalText, IsFormattedIntoTheValueAndTheFillAlwaysCallsBack) {
    Start();
    Engine::Text* label = MakeLabel("Level");
    int callbacks = 0;
    auto binding = Binding("UI", GetParam().entry);
    binding.LocalizeAndAssignText(label, GetParam().additional, [&] { ++callbacks; });
    EXPECT_EQ(label->GetText(), GetParam().shown);
    EXPECT_EQ(callbacks, 1);
}

// With too few arguments nothing is filled in at all: "1" for "{0} of {1}" shows the raw value and
// not "1 of {1}".
INSTANTIATE_TEST_SUITE_P(Rows, AdditionalText,
                         ::testing::Values(FormatRow{"placeholder_filled", "LevelFormat", "3", "Level 3"},
                                           FormatRow{"no_additional_text", "LevelFormat", "", "Level {0}"},
                                           FormatRow{"too_few_arguments_shows_the_value", "TwoSlots", "1", "{0} of {1}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bindings, ALabelDestroyedWhileTheLookupIsPendingIsLeftAlone) {
    Start();
    source->Hold("ru");
    package->SetSelectedLocale(Engine::Locale::FromCode("ru"));
    Engine::Text* label = MakeLabel("Title");
    int callbacks = 0;
    auto hi = Binding("UI", "Hi");
    hi.LocalizeAndAssignText(label, [&] { ++callbacks; });
    // The label pointer must not be used after this, so the callback count is the one thing left
    // to check. Unlike a failed lookup, a destroyed label gets no callback.
    Engine::GameObject::Destroy(label->GetGameObject());
    source->Release("ru");
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Bindings, ABindingDestroyedWhileItsLookupIsPendingIsNotTouched) {
    Start();
    source->Hold("ru");
    package->SetSelectedLocale(Engine::Locale::FromCode("ru"));
    // Kept on the heap so that the test can destroy it while its task is still running.
    auto binding = std::make_unique<DynamicLocalizationBinding>(Binding("UI", "Hi"));
    auto pending = binding->LocalizeTextAsync();
    binding.reset();
    source->Release("ru");
    // The task still gives the translation, so what it needs after the wait can't live in the
    // binding.
    EXPECT_EQ(pending.GetResult(), "Privet");
}

TEST_F(Bindings, AFieldShowsTheTransformOfItsLocalizedText) {
    // Added only in English, which is enough because Start selects that locale by default.
    source->Table("en", "English").Set("UI", "Privacy", "Privacy policy");
    Start();
    DynamicLocalizedField field;
    field.Text = MakeLabel("Privacy");
    field.LocalizedText = Binding("UI", "Privacy");
    bool done = false;
    // The transform gets the localized text, and its result is what the label shows.
    field.SetLocalizedText([](const std::string& text) { return "<u>" + text + "</u>"; }, [&] { done = true; });
    EXPECT_EQ(field.Text->GetText(), "<u>Privacy policy</u>");
    EXPECT_TRUE(done);

    DynamicLocalizedField unset;
    // A field with neither a label nor a reference must not report a finished fill, so its
    // callback fails the test.
    unset.SetLocalizedText([](const std::string& text) { return text; }, [&] { FAIL(); });
}

} // namespace
} // namespace Tarnvale::Localization
