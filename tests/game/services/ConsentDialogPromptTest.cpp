/*
 * Exercises the consent question from the dialog on screen up to the start-up flow that waits for
 * its answer. The base fixture loads the real template into a live scene and clicks through the
 * event system, so layout, raycasts and button wiring are all involved. A derived fixture puts the
 * consent manager and OskelService on top, where the answer travels from the click to the ad
 * mediation flag and to a state file read by the next run. The last tests check which prompt the
 * installer binds. Time advances only when a test steps the loop.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/FileStringTableSource.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdMediationStandIn.h"
#include "engine/sdk/ConsentManagerStandIn.h"
#include "engine/sdk/IdentityStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/sdk/SettingConsentPrompt.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTestDriver.h"
#include "game/services/consent/ConsentDialogPrompt.h"
#include "game/services/consent/OskelService.h"
#include "game/services/installers/ServicesInstallers.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

namespace fs = std::filesystem;
using Services::Consent::ConsentDialogPrompt;
using Services::Consent::OskelService;

// Paths run from the dialog's root object down through its children, so renaming an object in the
// template breaks these lookups.
constexpr const char* kAccept = "ConsentDialog/Card/AcceptButton";
constexpr const char* kDecline = "ConsentDialog/Card/DeclineButton";
constexpr const char* kTitle = "ConsentDialog/Card/Title";

/// The shipped consent dialog template on a live scene manager of a loop of its own, a portrait
/// screen of 1080 x 1920, and the UI driven through the event system.
class ConsentDialog : public ::testing::Test {
protected:
    // Order matters here: component types are registered and the template is copied before the
    // database is built over both, and the prompt comes last because it takes the finished
    // database.
    ConsentDialog() {
        Engine::RegisterUiTypes(components);
        // The screen size is static state of Canvas, so each test sets it again instead of relying
        // on what ran before.
        Engine::Canvas::SetScreenSize({1080, 1920});
        fs::create_directories(dir / "templates");
        fs::copy_file(SourceDir() / "content" / "templates" / "screens" / "ConsentDialog.template.json",
                      dir / "templates" / "ConsentDialog.template.json");
        content = std::make_shared<Engine::ContentDatabase>(dir.Path(), components, assets, *scenes);
        scenes->CreateScene("Level");
        prompt = std::make_shared<ConsentDialogPrompt>(content, scenes);
    }

    /// Asks, recording the answers.
    void Ask(Engine::CancellationToken close = {}) {
        prompt->Ask(
            [this](bool given) {
                answer = given;
                ++answers;
            },
            close);
    }

    TempDir dir;
    LoopStepper loop;
    std::shared_ptr<Engine::SceneManager> scenes = std::make_shared<Engine::SceneManager>();
    // Built from loop and scenes, so it has to be declared after both; the same holds for driver
    // and events below.
    Engine::SceneLoopSystem sceneLoop{loop.Loop(), *scenes};
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    std::shared_ptr<Engine::ContentDatabase> content;
    Engine::EventSystem events;
    Engine::UiTestDriver driver{events};
    std::shared_ptr<ConsentDialogPrompt> prompt;
    // Empty means nobody has answered, which a plain bool could not tell apart from a decline.
    std::optional<bool> answer;
    // Counted separately from the value, because a repeated answer would leave the optional
    // looking the same.
    int answers = 0;
};

struct ClickRow {
    const char* name;
    const char* button;
    bool consentGiven;
};

class ConsentDialogClick : public ConsentDialog, public ::testing::WithParamInterface<ClickRow> {};

// Both buttons share one contract: the click answers once and hides the dialog at once, while the
// open count is read only after another frame.
TEST_P(ConsentDialogClick, AClickAnswersOnceAndTheDialogGoes) {
    Ask();
    ASSERT_TRUE(driver.Exists(kAccept));
    EXPECT_EQ(prompt->OpenCount(), 1);
    // Taken before the click, since the button can no longer be found by path once the dialog is
    // gone.
    const glm::vec2 where = driver.ScreenPoint(GetParam().button);
    Engine::GameObject* button = &driver.Find(GetParam().button);
    // Comparing with the object found beforehand proves that the button itself received the click
    // and that nothing lay over it.
    EXPECT_EQ(driver.Click(GetParam().button), button);
    EXPECT_EQ(answer, GetParam().consentGiven);
    EXPECT_FALSE(driver.Exists(kAccept)) << "off the screen in the frame of the click";
    // A quick second click at the same point must hit nothing, otherwise it could answer again.
    EXPECT_EQ(driver.ClickAt(where), nullptr);
    EXPECT_EQ(answers, 1);
    loop.Step();
    EXPECT_EQ(prompt->OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialog, ConsentDialogClick,
                         ::testing::Values(ClickRow{"accept", kAccept, true}, ClickRow{"decline", kDecline, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Puts a full-screen button under the dialog and clicks near a screen corner, away from the card.
// The dialog has to absorb that click without passing it down or taking it as an answer.
TEST_F(ConsentDialog, CoversTheScreensBelowItAndAClickBesideTheCardAnswersNothing) {
    Engine::GameObject* hud = scenes->GetSceneByName("Level")->CreateGameObject("Hud");
    hud->AddComponent<Engine::RectTransform>();
    // A raised sorting order makes the case meaningful: the dialog has to sort above a screen that
    // is itself above the default.
    hud->AddComponent<Engine::Canvas>()->SetSortingOrder(10);
    hud->AddComponent<Engine::GraphicRaycaster>();
    Engine::GameObject* shop = hud->CreateChild("ShopButton");
    auto* rect = shop->AddComponent<Engine::RectTransform>();
    // Anchors from 0 to 1 with a zero size delta stretch the button over its whole parent, so the
    // point (40, 40) lies on it.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    shop->AddComponent<Engine::Image>();
    int shopClicks = 0;
    auto clicks = shop->AddComponent<Engine::Button>()->OnClickAsObservable().Subscribe([&](const Engine::Unit&) {
        ++shopClicks;
    });
    driver.ClickAt({40, 40});
    ASSERT_EQ(shopClicks, 1) << "the screen below takes clicks while no dialog is up";
    Ask();
    driver.ClickAt({40, 40});
    EXPECT_EQ(shopClicks, 1);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(prompt->OpenCount(), 1);
    // The handler captures the local shopClicks by reference, so the subscription ends before that
    // variable does.
    clicks->Dispose();
}

// Closing is not a decline: the callback stays silent, so the asker can tell a withdrawn question
// from a refused one.
TEST_F(ConsentDialog, ClosingTheQuestionTakesTheDialogAwayUnanswered) {
    Engine::CancellationTokenSource close;
    Ask(close.Token());
    close.Cancel();
    loop.Step();
    EXPECT_FALSE(driver.Exists(kAccept));
    EXPECT_EQ(prompt->OpenCount(), 0);
    EXPECT_EQ(answers, 0);
    // The same source is already cancelled here, which covers the check made before a dialog is
    // created.
    Ask(close.Token());
    EXPECT_FALSE(driver.Exists(kAccept)) << "a question closed before it is asked is not shown";
}

TEST_F(ConsentDialog, ADialogDestroyedFromOutsideNeverAnswersAndTheNextAskStillWorks) {
    Ask();
    // Removes the object behind the prompt's back. A frame is stepped before the count is read so
    // that the destruction can take effect.
    Engine::GameObject::Destroy(&driver.Find("ConsentDialog"));
    loop.Step();
    EXPECT_EQ(prompt->OpenCount(), 0);
    // The prompt must not keep treating the lost dialog as open, or this second question would
    // never appear.
    Ask();
    driver.Click(kDecline);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(answers, 1);
}

TEST_F(ConsentDialog, AMissingTemplateIsLoggedByNameAndLeavesTheQuestionOpen) {
    fs::remove(dir / "templates" / "ConsentDialog.template.json");
    // The fixture's database was built while the template existed, so a new one is made over the
    // folder after the file is removed.
    auto empty = std::make_shared<Engine::ContentDatabase>(dir.Path(), components, assets, *scenes);
    ConsentDialogPrompt broken(empty, scenes);
    LogCapture log;
    int calls = 0;
    broken.Ask([&](bool) { ++calls; }, {});
    // Extra frames give a late answer the chance to show up before the count is checked.
    loop.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(broken.OpenCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ConsentDialog"));
}

struct LanguageRow {
    const char* name;
    const char* locale; ///< "" : no localization package at all
    const char* title;
    const char* accept;
};

class ConsentDialogLanguage : public ConsentDialog, public ::testing::WithParamInterface<LanguageRow> {};

// The dialog is opened first and its labels are then polled, because localized text may arrive
// some frames after the dialog appears.
TEST_P(ConsentDialogLanguage, TextsComeInTheSelectedLanguage) {
    std::unique_ptr<Engine::LocalizationSettings> package;
    if (*GetParam().locale) {
        const fs::path folder = SourceDir() / "content" / "localization";
        package = std::make_unique<Engine::LocalizationSettings>(Engine::FileStringTableSource::ReadLocales(folder),
                                                                 std::make_shared<Engine::FileStringTableSource>(folder));
        package->SetSelectedLocale(*package->FindLocale(GetParam().locale));
        // SetCurrent() receives a raw pointer while package keeps ownership, so the global must be
        // cleared before package goes out of scope.
        Engine::LocalizationSettings::SetCurrent(package.get());
    }
    Ask();
    auto* title = driver.Find(kTitle).GetComponent<Engine::Text>();
    auto* accept = driver.Find(std::string(kAccept) + "/Label").GetComponent<Engine::Text>();
    // Waits up to 20 frames for the title; the button label is then expected to be ready without
    // further waiting.
    EXPECT_TRUE(loop.StepUntil([&] { return title->GetText() == GetParam().title; }, 20)) << title->GetText();
    EXPECT_EQ(accept->GetText(), GetParam().accept);
    EXPECT_FALSE(driver.Find("ConsentDialog/Card/Body").GetComponent<Engine::Text>()->GetText().empty());
    Engine::LocalizationSettings::SetCurrent(nullptr);
}

// Without a package the dialog is expected to show the same texts as in English, so the template's
// own wording has to match that table.
INSTANTIATE_TEST_SUITE_P(Dialog, ConsentDialogLanguage,
                         ::testing::Values(LanguageRow{"english", "en", "Your privacy", "Accept"},
                                           LanguageRow{"russian", "ru", "Ваша конфиденциальность", "Принять"},
                                           LanguageRow{"no_package", "", "Your privacy", "Accept"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The dialog behind the consent-manager stand-in and the bridge, as a run with a window has them.
class ConsentDialogFlow : public ConsentDialog {
protected:
    // Every manager made here uses the same state file, so a second call behaves like the next run
    // of the game and sees what the first one remembered.
    std::shared_ptr<Engine::ConsentManagerStandIn> Manager() {
        return std::make_shared<Engine::ConsentManagerStandIn>(logs.Open("consent"), prompt, Borrow(loop.Loop()),
                                                               dir / "sdk" / "consent_state.json");
    }
    std::shared_ptr<OskelService> Bridge(std::shared_ptr<Engine::ConsentManagerStandIn> manager) {
        auto identity = std::make_shared<Engine::IdentityStandIn>(logs.Open("identity"), Borrow(loop.Loop()),
                                                                  dir / "sdk" / "identity_state.json");
        // The time-out is 3 seconds, which is 30 frames at a tenth of a second each; the step
        // counts in the tests below depend on it.
        return std::make_shared<OskelService>(manager, identity, privacy, prefs, Borrow(loop.Loop()), 3.0);
    }

    // Declared before privacy, which opens its log from it during initialisation.
    Engine::SdkCallLogs logs{dir / "sdk"};
    std::shared_ptr<Engine::PlayerPrefs> prefs = std::make_shared<Engine::PlayerPrefs>(dir / "prefs.json");
    std::shared_ptr<Engine::AdMediationStandIn> privacy =
        std::make_shared<Engine::AdMediationStandIn>(logs.Open("ad_mediation"), Borrow(loop.Loop()));
};

// Covers two runs: the first waits for the click and stores the answer, the second completes from
// the stored answer.
TEST_F(ConsentDialogFlow, TheAnswerIsRememberedSoTheNextRunDoesNotAsk) {
    auto manager = Manager();
    auto bridge = Bridge(manager);
    auto flow = bridge->UserConsentManagerStartFlow({});
    loop.Step();
    EXPECT_FALSE(flow.IsCompleted()) << "start-up waits while the dialog is up; frames go on";
    driver.Click(kAccept);
    ASSERT_TRUE(loop.StepUntil([&] { return flow.IsCompleted(); }, 3));
    EXPECT_TRUE(privacy->HasUserConsent());
    EXPECT_EQ(manager->RememberedAnswer(), true);

    // Both manager and bridge are new, so the state file is the only place the consent answer can
    // come from.
    auto nextBridge = Bridge(Manager());
    auto again = nextBridge->UserConsentManagerStartFlow({});
    EXPECT_FALSE(driver.Exists(kAccept));
    ASSERT_TRUE(loop.StepUntil([&] { return again.IsCompleted(); }, 3));
    // Checked again after completion, since a dialog could also have been opened during the frames
    // just stepped.
    EXPECT_FALSE(driver.Exists(kAccept));
    EXPECT_TRUE(privacy->HasUserConsent());
    loop.Step(); // the cancelled time-outs unwind
}

TEST_F(ConsentDialogFlow, TheTimeOutGoesOnWithoutConsentClosesTheDialogAndAsksAgainNextRun) {
    // Starts at true so that the false expected later must have been written by the time-out.
    privacy->SetHasUserConsent(true);
    auto manager = Manager();
    auto bridge = Bridge(manager);
    auto flow = bridge->UserConsentManagerStartFlow({});
    // 25 frames are 2.5 of the 3 seconds, so the dialog must still be up; the following wait
    // allows up to 3.5.
    loop.Step(25);
    EXPECT_TRUE(driver.Exists(kAccept));
    ASSERT_TRUE(loop.StepUntil([&] { return flow.IsCompleted(); }, 10));
    // A time-out is a normal end of the flow, so start-up that awaits it carries on without
    // handling an exception.
    EXPECT_NO_THROW(flow.GetResult());
    EXPECT_FALSE(privacy->HasUserConsent());
    loop.Step();
    EXPECT_FALSE(driver.Exists(kAccept));
    EXPECT_EQ(prompt->OpenCount(), 0);
    // Tests that the optional is empty. A remembered decline would hold false, count as present
    // and fail here.
    EXPECT_FALSE(manager->RememberedAnswer()) << "nobody answered";

    auto nextBridge = Bridge(Manager());
    auto nextRun = nextBridge->UserConsentManagerStartFlow({});
    loop.Step();
    // Nothing was stored after the time-out, so the next run has to put the question again.
    EXPECT_TRUE(driver.Exists(kAccept));
    driver.Click(kDecline);
    ASSERT_TRUE(loop.StepUntil([&] { return nextRun.IsCompleted(); }, 3));
    EXPECT_FALSE(privacy->HasUserConsent());
    loop.Step(); // the cancelled time-out unwinds
}

struct WindowRow {
    const char* name;
    bool hasWindow;
    bool dialog;
};

class ConsentPromptChoice : public ConsentDialog, public ::testing::WithParamInterface<WindowRow> {};

// Resolves the prompt through the real installer. The window setting is put in place before the
// bindings are installed and resolved, so the choice can depend on it.
TEST_P(ConsentPromptChoice, TheDialogOnlyWhereThereIsAWindow) {
    auto application = std::make_shared<Engine::Application>();
    application->SetPersistentDataPath(dir.Path());
    application->SetHasWindow(GetParam().hasWindow);
    Engine::DiContainer container;
    container.Bind<Engine::Application>().FromInstance(application);
    container.Bind<Engine::PlayerLoop>().FromInstance(Borrow(loop.Loop()));
    container.Bind<Engine::ContentDatabase>().FromInstance(content);
    container.Bind<Engine::SceneManager>().FromInstance(scenes);
    Services::SdkInstaller().InstallBindings(container);
    auto chosen = container.Resolve<Engine::IConsentPrompt>();
    // The two casts are checked as opposites, so a third kind of prompt would fail in either row.
    EXPECT_EQ(dynamic_cast<ConsentDialogPrompt*>(chosen.get()) != nullptr, GetParam().dialog);
    EXPECT_EQ(dynamic_cast<Engine::SettingConsentPrompt*>(chosen.get()) != nullptr, !GetParam().dialog);
    container.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Installer, ConsentPromptChoice,
                         ::testing::Values(WindowRow{"window", true, true}, WindowRow{"headless", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Testing
