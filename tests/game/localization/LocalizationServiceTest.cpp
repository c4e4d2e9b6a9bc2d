/*
 * Drives the localization service through a first run, a later run and a change of language,
 * checking the selected locale, the stored index, the level reloads and the texts and fonts on
 * labels. The fixture's Start takes the device language and brings the service up, so anything the
 * service should find there, such as a stored index or other font rows, has to be set before it. A
 * locale is known by its position in the options, and that same number is stored and passed to
 * LocaleSelected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/localization/LocalizationPersistentComponent.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "tests/game/localization/LocalizationFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Localization {
namespace {

using Testing::LocalizationFixture;

class LocalizationServiceTest : public LocalizationFixture {
protected:
    // The stored component lives under an id that comes from the font data, so the helpers below
    // must use the same fonts object as the service.
    Persistence::PersistenceId Id() const { return fonts->LocalizationId(); }

    /// The stored component, as a later run finds it.
    void StoreIndex(int index) {
        // Creates the component if there is none yet, which lets a test call this before Start.
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::LocalizationPersistentComponent>(*shared, Id())
            ->LocalizationId = index;
    }
    // Dereferences the component without a check, so it must exist already: call this only after
    // Start or StoreIndex.
    int StoredIndex() {
        return Persistence::PersistenceServiceExtension::GetComponent<Persistence::LocalizationPersistentComponent>(*shared, Id())
            ->LocalizationId;
    }
};

struct FirstRunRow {
    const char* name;
    const char* deviceLanguage;
    int storedIndex;
};

// Uses WithParamInterface because the fixture is already a gtest Test; TestWithParam would bring
// in a second Test base.
class FirstRun : public LocalizationServiceTest, public ::testing::WithParamInterface<FirstRunRow> {};

TEST_P(FirstRun, StoresTheIndexOfTheDeviceLanguageOrEnglish) {
    // Must be capturing before Start, since the expected warnings are logged while the service
    // comes up.
    Tarnvale::Testing::LogCapture log;
    auto& service = Start(GetParam().deviceLanguage);
    EXPECT_EQ(StoredIndex(), GetParam().storedIndex);
    EXPECT_EQ(service.LocalizeIndex(), GetParam().storedIndex);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "AvailableLocalesCount : 2"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "SelectedIndex : " + std::to_string(GetParam().storedIndex)));
}

// "ru_RU.UTF-8" finds the locale "ru" at index 1, so region and encoding do not stand in the way.
// "ja_JP.UTF-8" matches neither locale and gets index 0, English, as does an empty device
// language.
INSTANTIATE_TEST_SUITE_P(Rows, FirstRun,
                         ::testing::Values(FirstRunRow{"russian_device", "ru_RU.UTF-8", 1},
                                           FirstRunRow{"english_device", "en_GB.UTF-8", 0},
                                           FirstRunRow{"unknown_language_gets_english", "ja_JP.UTF-8", 0},
                                           FirstRunRow{"no_language_gets_english", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationServiceTest, BuildsOneOptionPerLocaleInOrder) {
    auto& service = Start();
    // The order matters as much as the texts, because a position in this list is what gets stored:
    // reordering the locales would give a saved index another meaning.
    EXPECT_EQ(service.Options(), (std::vector<std::string>{"English (en)", "Russian (ru)"}));
}

TEST_F(LocalizationServiceTest, ALaterRunRestoresTheStoredLocaleWhateverTheDeviceSays) {
    StoreIndex(1);
    // An English device would lead to index 0 on a first run, so ending on "ru" shows that the
    // stored 1 wins.
    Start("en_US.UTF-8");
    EXPECT_EQ(package->SelectedLocale()->Code(), "ru");
    EXPECT_EQ(StoredIndex(), 1);
}

class StoredIndexOutOfRange : public LocalizationServiceTest, public ::testing::WithParamInterface<int> {};

// The device is set to Russian on purpose: ending on "en" proves that a bad index leads to the
// first locale and not to the device's language. The value 2 is the nearest one past the end, as
// the valid indices are 0 and 1.
TEST_P(StoredIndexOutOfRange, FallsBackToTheFirstLocale) {
    StoreIndex(GetParam());
    Tarnvale::Testing::LogCapture log;
    auto& service = Start("ru_RU");
    EXPECT_EQ(package->SelectedLocale()->Code(), "en");
    EXPECT_EQ(service.LocalizeIndex(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "outside the 2 available locales"));
}

// A minus sign is not allowed in a gtest name, hence the word for the negative row.
INSTANTIATE_TEST_SUITE_P(Rows, StoredIndexOutOfRange, ::testing::Values(2, 7, -1),
                         [](const auto& info) { return info.param < 0 ? std::string("negative") : "index_" + std::to_string(info.param); });

TEST_F(LocalizationServiceTest, ChoosingALanguageStoresItAndReloadsTheLevelEveryTime) {
    auto& service = Start();
    service.LocaleSelected(1).GetResult();
    EXPECT_EQ(package->SelectedLocale()->Code(), "ru");
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(reloader->reloads, 1);

    service.LocaleSelected(1).GetResult();
    EXPECT_EQ(reloader->reloads, 2) << "the same language reloads all the same";
}

TEST_F(LocalizationServiceTest, AnIndexOutsideTheOptionsChangesNothing) {
    auto& service = Start();
    // The call itself stands outside EXPECT_THROW, so the exception must stay in the returned task
    // until GetResult brings it out. The checks that follow show that the index is refused before
    // anything is selected, stored or reloaded.
    auto choice = service.LocaleSelected(2);
    EXPECT_THROW(choice.GetResult(), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(package->SelectedLocale()->Code(), "en");
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(reloader->reloads, 0);
}

TEST_F(LocalizationServiceTest, ALanguageChangeReloadsTheLevelAndEveryLabelShowsTheNewLanguage) {
    auto& service = Start();
    auto greeting = DynamicLocalizationBinding(Engine::LocalizedString("UI", "Hi"));
    // The entry "List" is JSON, and the key path picks the name of its first item.
    auto wood = DynamicLocalizationBinding(Engine::LocalizedString("Items", "List"), "items/0/name");
    auto level = DynamicLocalizationBinding(Engine::LocalizedString("UI", "LevelFormat"));
    std::vector<Engine::Text*> labels;
    // The level's screens, built anew by every load.
    auto buildLevel = [&] {
        // Each build makes new labels and replaces the old pointers, so after a reload the checks
        // look at labels that were filled in the new language, not at old ones brought up to date.
        labels = {MakeLabel("Greeting"), MakeLabel("Wood"), MakeLabel("Level")};
        DynamicLocalizationExtension::TryLocalizeAndAssignText(greeting, labels[0], "Hello");
        DynamicLocalizationExtension::TryLocalizeAndAssignText(wood, labels[1], "Wood");
        DynamicLocalizationExtension::TryLocalizeAndAssignText(level, labels[2], "Level", "2");
    };
    // The callback refers to locals of this test, so the reloader must not run it after the test's
    // body has ended.
    reloader->rebuildLevel = buildLevel;
    buildLevel();
    // Fixes the English starting point; without it the final texts would not prove a change.
    ASSERT_EQ(labels[0]->GetText(), "Hello");

    service.LocaleSelected(1).GetResult();

    EXPECT_EQ(reloader->reloads, 1);
    std::vector<std::string> shown;
    for (auto* label : labels) {
        shown.push_back(label->GetText());
        EXPECT_EQ(label->FontName(), "FreeSans") << label->GetGameObject()->Name();
    }
    // Comparing the three texts at once shows them all on a failure. The last one also checks that
    // the argument "2" is still filled in after the change of language.
    EXPECT_EQ(shown, (std::vector<std::string>{"Privet", "Derevo", "Uroven 2"}));
}

/// The start-up engineer's loading screen as far as localization sees it: it re-localizes its
/// text on every Show.
struct FakeLoadingScreen {
    DynamicLocalizedField field;
    void Show() { field.SetLocalizedText(); }
};

TEST_F(LocalizationServiceTest, TheLoadingTextIsLocalizedAgainOnEveryShow) {
    auto& service = Start();
    FakeLoadingScreen loading;
    // The label starts as "Loading" without dots, so the "Loading..." expected later can only come
    // from the localized entry.
    loading.field.Text = MakeLabel("LoadingText", "Loading");
    loading.field.LocalizedText = DynamicLocalizationBinding(Engine::LocalizedString("UI", "Loading"));
    // Stands in for the loading screen being shown during a reload, so the change of language
    // below localizes the text again without a direct call to Show.
    reloader->rebuildLevel = [&] { loading.Show(); };

    loading.Show();
    EXPECT_EQ(loading.field.Text->GetText(), "Loading...");

    service.LocaleSelected(1).GetResult();
    EXPECT_EQ(loading.field.Text->GetText(), "Zagruzka...");
    EXPECT_EQ(loading.field.Text->FontName(), "FreeSans");
}

TEST_F(LocalizationServiceTest, ALocaleWithoutAFontRowGetsTheFirstRowWithAWarning) {
    fonts->SetLocaleFonts({{"en", "DejaVuSans"}});
    auto& service = Start("ru_RU");
    // Starts after the service is up, so the warning found below comes from the font request
    // itself.
    Tarnvale::Testing::LogCapture log;
    EXPECT_EQ(service.CurrentLocaleFont().Font, "DejaVuSans");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No font found for locale ru. Using default font."));
    // A null locale is accepted and gets the first row too.
    EXPECT_EQ(service.GetLocaleFont(nullptr).Font, "DejaVuSans");
}

TEST_F(LocalizationServiceTest, NoFontRowsIsAnErrorOnEveryRequest) {
    // With no rows there is no first row to fall back on, so the request throws instead of
    // warning.
    fonts->SetLocaleFonts({});
    auto& service = Start();
    try {
        service.CurrentLocaleFont();
        FAIL() << "no exception";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "LocaleFontsList is null or empty");
    }
}

TEST_F(LocalizationServiceTest, TheFontOfTheSelectedLocaleGoesToTextsSetWithoutABinding) {
    Start("ru_RU");
    ASSERT_EQ(LocalizationService::Instance(), service.get());
    Engine::Text* bubble = MakeLabel("Bubble", "Privet");
    DynamicLocalizationBinding::ManualSetLocalizedFont(bubble);
    EXPECT_EQ(bubble->FontName(), "FreeSans");
    // Destroying the service must also clear the static instance, or later callers would be left
    // with a dangling pointer.
    service.reset();
    EXPECT_EQ(LocalizationService::Instance(), nullptr);
    // There is no expectation here: the call passes by returning normally although no service
    // exists.
    DynamicLocalizationBinding::ManualSetLocalizedFont(bubble);
}

} // namespace
} // namespace Tarnvale::Localization
