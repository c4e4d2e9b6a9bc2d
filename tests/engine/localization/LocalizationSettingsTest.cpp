/*
 * Checks how the localization settings choose a locale, load its tables and answer lookups, both
 * at once and through tasks. Make builds the settings over in-memory tables and makes them
 * current, which is how a LocalizedString, given just a table name and a key, finds them. Tests
 * must keep the pointer it returns, since settings stop being current when they die. Holding a
 * locale shows the state in the middle of a load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "tests/engine/localization/ControlledTableSource.h"
#include "tests/support/LogCapture.h"

namespace Engine {
namespace {

using Tarnvale::Testing::ControlledTableSource;

/// An English and a Russian table; Russian lacks "OnlyEnglish".
class LocalizationPackage : public ::testing::Test {
protected:
    LocalizationPackage() {
        auto& en = source->Table("en", "English");
        en.Set("UI", "Hi", "Hello");
        en.Set("UI", "OnlyEnglish", "Only in English");
        source->Table("ru", "Russian").Set("UI", "Hi", "Privet");
    }

    std::shared_ptr<LocalizationSettings> Make(std::vector<Locale> locales = {Locale("en", "English"),
                                                                             Locale("ru", "Russian")}) {
        auto settings = std::make_shared<LocalizationSettings>(std::move(locales), source);
        // Receives a raw pointer, so being current does not keep the settings alive.
        LocalizationSettings::SetCurrent(settings.get());
        return settings;
    }

    std::shared_ptr<ControlledTableSource> source = std::make_shared<ControlledTableSource>();
};

struct StartupRow {
    const char* name;
    const char* systemLanguage;
    const char* expected;
};

class StartupLocale : public LocalizationPackage, public ::testing::WithParamInterface<StartupRow> {};

// Only the language part counts, in any case: "ru_RU.UTF-8", "RU" and "ru-RU" all select "ru".
// German has no locale here and an empty string names none, so both end at "en".
TEST_P(StartupLocale, FollowsTheDeviceLanguageElseEnglish) {
    auto settings = Make();
    settings->SelectStartupLocale(GetParam().systemLanguage);
    ASSERT_NE(settings->SelectedLocale(), nullptr);
    EXPECT_EQ(settings->SelectedLocale()->Code(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupLocale,
                         ::testing::Values(StartupRow{"russian_device", "ru_RU.UTF-8", "ru"},
                                           StartupRow{"upper_case_code", "RU", "ru"},
                                           StartupRow{"dashed_tag", "ru-RU", "ru"},
                                           StartupRow{"unknown_language", "de_DE.UTF-8", "en"},
                                           StartupRow{"no_language", "", "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither "de" nor the fallback "en" is on offer, so the first available locale is taken rather
// than none.
TEST_F(LocalizationPackage, WithoutTheFallbackLocaleTheStartupChoiceIsTheFirst) {
    auto settings = Make({Locale("ru", "Russian")});
    settings->SelectStartupLocale("de_DE");
    EXPECT_EQ(settings->SelectedLocale()->Code(), "ru");
}

TEST_F(LocalizationPackage, SelectingALocaleThatIsNotAvailableIsRefused) {
    auto settings = Make();
    EXPECT_THROW(settings->SetSelectedLocale(Locale::FromCode("fr")), ArgumentException);
    // A refused choice must leave the selection untouched, here still null.
    EXPECT_EQ(settings->SelectedLocale(), nullptr);
}

TEST_F(LocalizationPackage, MissingEntriesComeFromTheFallbackLocale) {
    auto settings = Make();
    settings->SetSelectedLocale(Locale::FromCode("ru"));
    auto& db = settings->StringDatabase();
    EXPECT_EQ(db.GetLocalizedString("UI", "Hi", Locale::FromCode("ru")), "Privet");
    EXPECT_EQ(db.GetLocalizedString("UI", "OnlyEnglish", Locale::FromCode("ru")), "Only in English");
    // An entry missing from both tables is an empty result, not an error.
    EXPECT_EQ(db.GetLocalizedString("UI", "Nowhere", Locale::FromCode("ru")), std::nullopt);
    auto async = db.GetLocalizedStringAsync("UI", "OnlyEnglish", Locale::FromCode("ru"));
    EXPECT_EQ(async.GetResult(), "Only in English");
}

TEST_F(LocalizationPackage, TablesLoadOncePerLocale) {
    auto settings = Make();
    settings->SetSelectedLocale(Locale::FromCode("en"));
    LocalizedString hi("UI", "Hi");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hi.GetLocalizedString(), "Hello");
    // One load serves the selection and all three lookups.
    EXPECT_EQ(source->Loads("en"), 1);
}

TEST_F(LocalizationPackage, LookupsWaitWhileTheTablesLoad) {
    source->Hold("ru");
    auto settings = Make();
    settings->SetSelectedLocale(Locale::FromCode("ru"));
    LocalizedString hi("UI", "Hi");
    auto ready = settings->SelectedLocaleAsync();
    auto value = hi.GetLocalizedStringAsync();

    // English does have this entry, but while the selected tables are still loading the direct
    // lookup gives no value rather than the fallback text.
    EXPECT_EQ(hi.GetLocalizedString(), std::nullopt);
    EXPECT_FALSE(ready.IsCompleted());
    EXPECT_FALSE(value.IsCompleted());

    // Settling the load resumes the waiting tasks before this call returns, so their results can
    // be read straight away.
    source->Release("ru");
    EXPECT_EQ(ready.GetResult().Code(), "ru");
    EXPECT_EQ(value.GetResult(), "Privet");
    EXPECT_EQ(hi.GetLocalizedString(), "Privet");
}

TEST_F(LocalizationPackage, ReadinessFollowsASelectionMadeWhileWaiting) {
    source->Hold("ru");
    source->Hold("en");
    auto settings = Make();
    settings->SetSelectedLocale(Locale::FromCode("ru"));
    auto ready = settings->SelectedLocaleAsync();
    settings->SetSelectedLocale(Locale::FromCode("en"));
    // Finishes a load that no longer matters: the selection has moved on to "en", so the waiter
    // must go on waiting instead of reporting "ru".
    source->Release("ru");
    EXPECT_FALSE(ready.IsCompleted());
    source->Release("en");
    EXPECT_EQ(ready.GetResult().Code(), "en");
}

TEST_F(LocalizationPackage, ATableThatFailsToLoadIsLoggedAndGivesNoValue) {
    Tarnvale::Testing::LogCapture log;
    source->Hold("ru");
    auto settings = Make();
    settings->SetSelectedLocale(Locale::FromCode("ru"));
    LocalizedString hi("UI", "Hi");
    auto value = hi.GetLocalizedStringAsync();
    source->Fail("ru");

    // The two lookups differ on failure: the task carries the loader's exception, while the direct
    // lookup falls back to English.
    EXPECT_EQ(value.Status(), TaskStatus::Faulted);
    EXPECT_THROW(value.GetResult(), FormatException);
    EXPECT_EQ(hi.GetLocalizedString(), "Hello") << "the fallback table still serves";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The string tables of 'ru' failed to load"));
}

TEST_F(LocalizationPackage, ReferencesWithoutAPackageOrATableGiveNoValue) {
    LocalizedString hi("UI", "Hi");
    // With no current settings the direct lookup gives no value, but the task fails, so a caller
    // that awaits it learns why.
    EXPECT_EQ(hi.GetLocalizedString(), std::nullopt);
    auto withoutPackage = hi.GetLocalizedStringAsync();
    EXPECT_THROW(withoutPackage.GetResult(), InvalidOperationException);

    auto settings = Make();
    settings->SetSelectedLocale(Locale::FromCode("en"));
    LocalizedString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetLocalizedString(), std::nullopt);
    // An empty reference is valid and completes without a value, unlike a lookup without settings.
    EXPECT_EQ(empty.GetLocalizedStringAsync().GetResult(), std::nullopt);
}

TEST_F(LocalizationPackage, APackageStopsBeingCurrentWhenItDies) {
    // Drops the returned pointer at once, so the settings die while current; Current must then
    // give null and not a dangling address.
    Make().reset();
    EXPECT_EQ(LocalizationSettings::Current(), nullptr);
}

} // namespace
} // namespace Engine
