/*
 * Checks how a DialogView puts its dialog together: it reads a config record by id, lets a
 * localized text replace parts of it, and binds to the flags saved under the object's id. Make
 * builds the object and initialises its flow, then the test calls the view's Init to see the
 * result or the exception. Select swaps the process-wide localization settings while the string
 * tables are shared between swaps, so a test can fill a table and then choose its language.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/GameObject.h"
#include "game/core/ids/Guid.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/progression/dialogs/DialogContainer.h"
#include "game/progression/dialogs/DialogView.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/engine/localization/ControlledTableSource.h"
#include "tests/game/buildings/BuildingsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::DialogRequests::Testing {
namespace {

// Has one line and neither final words nor rewards, so it shows which parts of the config record
// survive a localized text.
constexpr const char* kWardenRu =
    R"({"Title": "Смотритель", "Primary": [{"Title": "Смотритель", "UserId": 1, "Text": "Привет"}]})";

/// A talking world object with a DialogView over the fixture's configs, string tables in English
/// and Russian, and the Warden's record: two lines, final words and a reward.
class DialogViewTest : public Gameplay::Buildings::Testing::BuildingsFixture {
protected:
    DialogViewTest() {
        configs->records["Dialog_Warden"] = nlohmann::json::parse(R"({
            "Title": "The Warden",
            "Rewards": [{"Name": "Coins", "Amount": 20}],
            "Primary": [{"Title": "Warden", "UserId": 1, "Text": "Halt."}, {"Title": "You", "UserId": 0, "Text": "Hi."}],
            "FinalWords": {"Title": "Good work.", "Duration": 3}
        })");
        // Both tables exist before the first Select, so either language has a source.
        tables->Table("en", "English");
        tables->Table("ru", "Russian");
        Select("en");
    }
    // The global holds a plain pointer to settings this fixture owns, so it is cleared before the
    // members are destroyed.
    ~DialogViewTest() override { Engine::LocalizationSettings::SetCurrent(nullptr); }

    void Select(const std::string& code) {
        auto fresh = std::make_shared<Engine::LocalizationSettings>(
            std::vector<Engine::Locale>{Engine::Locale("en", "English"), Engine::Locale("ru", "Russian")}, tables);
        fresh->SetSelectedLocale(Engine::Locale::FromCode(code));
        // The global is moved to the new settings before the assignment below releases the old
        // ones; the other order would leave it pointing at a destroyed object for a moment.
        Engine::LocalizationSettings::SetCurrent(fresh.get());
        _localization = std::move(fresh);
    }

    /// A world object named "Warden" with a new id, a view reading `configId` (none: no provider)
    /// with two icons and the text "Dialogs/Dialog_Warden".
    DialogView* Make(const std::string& configId, bool withId = true) {
        Engine::GameObject* object = root->CreateChild("Warden");
        // Each Make overwrites `_flow`, so a test must pass it to the view's Init before making
        // another object.
        _flow = object->AddComponent<World::WorldObjectFlow>();
        if (withId) {
            auto* id = object->AddComponent<World::WorldObjectIdProvider>();
            id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            _flow->SetIdProvider(id);
        }
        auto* view = object->AddComponent<DialogView>();
        if (!configId.empty()) {
            auto* provider = object->AddComponent<World::ConfigIdProvider>();
            provider->SetId(configId);
            view->SetConfigIdProvider(provider);
        }
        // Two icons allow the speakers 0 and 1; a line naming a higher one fails the view's Init.
        view->SetIcons({"Icon_Player", "Icon_Warden"});
        view->SetText(Localization::DynamicLocalizationBinding(Engine::LocalizedString("Dialogs", "Dialog_Warden")));
        // The flow is initialised after its id provider is set and before the view's Init, which
        // takes this flow.
        _flow->Init(*container);
        return view;
    }

    // Shared by each settings object that Select creates, so texts set here remain when the
    // language changes.
    std::shared_ptr<Tarnvale::Testing::ControlledTableSource> tables =
        std::make_shared<Tarnvale::Testing::ControlledTableSource>();
    std::shared_ptr<Engine::LocalizationSettings> _localization;
    World::WorldObjectFlow* _flow = nullptr;
};

TEST_F(DialogViewTest, ReadsTheRecordAndBindsTheFlagsOfTheObjectsId) {
    DialogView* view = Make("Dialog_Warden");
    view->Init(*_flow);
    ASSERT_TRUE(view->Config().has_value());
    EXPECT_TRUE(view->Exist());
    EXPECT_EQ(view->Config()->Title, "The Warden");
    ASSERT_EQ(view->Config()->Primary.size(), 2u);
    EXPECT_EQ(view->Config()->Primary[0].Text, "Halt.");
    ASSERT_TRUE(view->Config()->FinalWords.has_value());
    EXPECT_FLOAT_EQ(view->Config()->FinalWords->Duration, 3.0f);
    ASSERT_NE(view->DialogPersistence(), nullptr);
    view->DialogPersistence()->FirstInteraction = true;
    // A second Init finds the flag written above, so the view is bound to the saved record and
    // does not start a new one.
    view->Init(*_flow);
    EXPECT_TRUE(view->DialogPersistence()->FirstInteraction) << "one record per id";
}

TEST_F(DialogViewTest, TheLocalizedTextReplacesTitleLinesAndFinalWordsButNeverTheRewards) {
    tables->Table("ru", "Russian").Set("Dialogs", "Dialog_Warden", kWardenRu);
    tables->Table("en", "English").Set("Dialogs", "Dialog_Warden", "");
    struct Case {
        const char* locale;
        const char* title;
        std::size_t lines;
        bool finalWords;
    };
    // The Russian text replaces the lines as a whole: one line instead of the config's two, and no
    // final words because it has none. The English case keeps the config's title, both lines and
    // the final words.
    for (const Case& c : {Case{"ru", "Смотритель", 1, false}, Case{"en", "The Warden", 2, true}}) {
        Select(c.locale);
        DialogView* view = Make("Dialog_Warden");
        view->Init(*_flow);
        EXPECT_EQ(view->Config()->Title, c.title) << c.locale;
        EXPECT_EQ(view->Config()->Primary.size(), c.lines) << c.locale;
        EXPECT_EQ(view->Config()->FinalWords.has_value(), c.finalWords) << c.locale << ": absent final words leave none";
        ASSERT_EQ(view->Config()->Rewards.size(), 1u) << c.locale;
        // The reward stays the config's 20 Coins in both languages, so a translation can't change
        // what is paid.
        EXPECT_EQ(view->Config()->Rewards[0].Amount, 20) << c.locale;
    }
}

TEST_F(DialogViewTest, ABadLocalizedTextLogsAndKeepsTheConfigsLines) {
    // The text is not valid JSON, so it can't be parsed as a dialog.
    tables->Table("en", "English").Set("Dialogs", "Dialog_Warden", "Halt! {");
    // Selecting again creates new settings, so the text just set is read through a fresh object.
    Select("en");
    DialogView* view = Make("Dialog_Warden");
    // Created after Make, so it captures the messages of the view's Init and not those of building
    // the object.
    Tarnvale::Testing::LogCapture log;
    view->Init(*_flow);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, DialogView::kLocalizedTextError));
    EXPECT_EQ(view->Config()->Primary[0].Text, "Halt.");
}

TEST_F(DialogViewTest, AViewWithoutAConfigIdHasNoRecordAndCompletesAtOnce) {
    // Neither a config id provider nor a world id is attached, so there is no record to read and
    // no saved flags to bind.
    DialogView* view = Make("", false);
    view->Init(*_flow);
    EXPECT_FALSE(view->Exist());
    EXPECT_FALSE(view->Config().has_value());
    EXPECT_EQ(view->DialogPersistence(), nullptr);
    Tarnvale::Testing::LogCapture log;
    int completed = 0;
    // The callback must run before RunDialog returns, or whoever waits for the dialog would be
    // stuck; no loop step follows.
    view->RunDialog([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    // Without a record, the name in the warning can only be that of the object built by Make.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Warden"));
}

TEST_F(DialogViewTest, BadRecordsFailTheInitWithTheirMessage) {
    configs->records["Dialog_Silent"] = nlohmann::json::parse(R"({"Title": "Silent", "Primary": []})");
    configs->records["Dialog_Stranger"] =
        nlohmann::json::parse(R"({"Primary": [{"UserId": 0, "Text": "a"}, {"UserId": 2, "Text": "b"}]})");
    struct Case {
        const char* id;
        const char* message;
    };
    for (const Case& c : {Case{"Dialog_Missing", "Can not resolve ID = Dialog_Missing"},
                          Case{"Dialog_Silent", "Dialog 'Dialog_Silent' has no lines."},
                          Case{"Dialog_Stranger", "Dialog 'Dialog_Stranger' line 1 names speaker 2"}}) {
        // Make stays outside the try block: it initialises the flow alone, and the failure is
        // expected from the view's Init.
        DialogView* view = Make(c.id);
        try {
            view->Init(*_flow);
            ADD_FAILURE() << c.id << " did not fail";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace Tarnvale::DialogRequests::Testing
