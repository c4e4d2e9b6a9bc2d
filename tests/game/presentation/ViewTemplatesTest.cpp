/*
 * Checks the shipped view templates as data: that they load, carry the expected component on their
 * root object, and behave as authored once a view is made from them. The fixture registers the
 * component and asset types, copies the template files into a temporary folder and opens a content
 * database on it. Some tests read the loaded template directly or instantiate a copy under the
 * canvas. Others add the template to _templates, call BuildPools and let a presenter or the
 * factory produce the live view. That order matters, because the pools are built from the
 * templates listed by then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/ui/UiRegistration.h"
#include "engine/core/Exceptions.h"
#include "engine/ui/Slider.h"
#include "game/localization/TimeData.h"
#include "game/presentation/health/HealthBarScreen.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/popups/ResourcePopupScreen.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/popups/SpeechScreenAnimation.h"
#include "game/presentation/popups/TimeSkipPopupScreen.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "game/presentation/ui/PickupPopupView.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/presentation/widgets/AmountPanel.h"
#include "game/presentation/widgets/AmountProgressPanel.h"
#include "game/presentation/widgets/ConfirmationPopup.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "game/presentation/widgets/ProgressView.h"
#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/core/pools/PoolsRegistration.h"
#include "tests/game/presentation/PresentationFixture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

namespace fs = std::filesystem;

/// The shipped view templates, read through the content database. The loader reads
/// templates/<Name>.template.json only, so the screens/ and widgets/ files are copied flat into
/// a temporary content folder first.
class ViewTemplatesTest : public PresentationFixture {
protected:
    // Prepares everything a template load needs: component types, template files, the one data
    // asset and finally the database. A template names its components by type string, as the
    // BrokenBubble text below does with "SpeechScreen", so the registries have to be filled before
    // the first load.
    ViewTemplatesTest() {
        Engine::RegisterUiTypes(_components);
        RegisterPresentationTypes(_components);
        // The reward-code screen keeps its item views in a pool of its own.
        Pools::RegisterPoolTypes(_components);
        // This also creates the parent folder if needed. The copies below would throw if the
        // target folder did not exist. They would also throw if screens and widgets both held a
        // file of the same name, since copy_file does not overwrite by default; template file
        // names must therefore be unique across the two folders.
        fs::create_directories(_dir.Path() / "templates");
        for (const char* folder : {"screens", "widgets"})
            for (const auto& entry : fs::directory_iterator(Testing::SourceDir() / "content" / "templates" / folder))
                // Sub-folders hold other subsystems' screens.
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), _dir.Path() / "templates" / entry.path().filename());
        // The time panels localize their suffixes from the shipped TimeData.
        _assets.Register<Localization::TimeData>(Localization::TimeData::kAssetTypeName);
        // The asset goes straight into data, without the localization sub-folder it has in the
        // source tree, and keeps its file name.
        fs::create_directories(_dir.Path() / "data");
        fs::copy_file(Testing::SourceDir() / "content" / "data" / "localization" / "TimeData.asset.json",
                      _dir.Path() / "data" / "TimeData.asset.json");
        // Built last, when both registries are filled and the files are in place. The scenes
        // object comes from the base fixture.
        _content = std::make_unique<Engine::ContentDatabase>(_dir.Path(), _components, _assets, _scenes);
    }

    // Loads a template and returns the T on its root object; a T on a child object would not
    // satisfy the check. The expectation is non-fatal, since the ASSERT macros work only in
    // functions returning void. A missing component therefore records a failure with the
    // template's name and returns null to the caller.
    template <typename T>
    T* Load(const std::string& name) {
        Engine::GameObject* root = _content->LoadTemplate(name);
        T* view = root->GetComponent<T>();
        EXPECT_NE(view, nullptr) << name;
        return view;
    }

    // Members are destroyed in reverse order, so the database goes first, then the registries, and
    // the temporary folder last. Keep _content below the objects it was built from.
    Testing::TempDir _dir;
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    std::unique_ptr<Engine::ContentDatabase> _content;
};

// Two passes: first whatever files were copied must load without throwing, so a newly added
// template is covered with no change here. Then selected templates must carry a particular
// component type on their root.
TEST_F(ViewTemplatesTest, EveryTemplateLoads) {
    std::vector<std::string> names;
    // The template name is the file name up to its first dot: "SimplePopup.template.json" gives
    // "SimplePopup". A name that itself contains a dot would be cut short.
    for (const auto& entry : fs::directory_iterator(_dir.Path() / "templates"))
        names.push_back(entry.path().filename().string().substr(0, entry.path().filename().string().find('.')));
    // Guards against an empty or nearly empty folder, with which the loop below would pass without
    // checking much.
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names)
        EXPECT_NO_THROW(_content->LoadTemplate(name)) << name;
    // Results are ignored from here on because Load reports a missing root component itself. A new
    // widget class needs its own line here to have its type checked.
    Load<SimplePopupScreen>("SimplePopup");
    Load<ConsumablesAmountPanel>("ConsumablesAmountPanel");
    Load<AmountPanel>("AmountPanel");
    Load<AmountProgressPanel>("AmountProgressPanel");
    Load<TimePanel>("TimePanel");
    Load<TimeProgressPanel>("TimeProgressPanel");
    Load<ProgressView>("ProgressView");
    Load<Consumables::ConsumablesButton>("ConsumablesButton");
    Load<ConfirmationPopup>("ConfirmationPopup");
    Load<Ollavine::Ui::LoadingSpinnerView>("LoadingSpinner");
    Load<UiConsumableItemInfo>("UiConsumableItemInfo");
    Load<UIItemInfoWithCheckMark>("UIItemInfoWithCheckMark");
    Load<UiWorldItemConsumablesInfo>("UiWorldItemConsumablesInfo");
    Load<UiWorldItemInfo>("UiWorldItemInfo");
    Load<PickupPopup>("PickupPopup");
}

// Runs the popup the way the game does, from template to pool to presenter, and then drives it
// with clicks on the authored buttons. No buttons or labels are wired by hand, so a broken
// reference in the template shows up here.
TEST_F(ViewTemplatesTest, SimplePopupRunsFromItsTemplateWithFingerSizedButtons) {
    auto* view = Load<SimplePopupScreen>("SimplePopup");
    // The template has to be listed before BuildPools, and the pools have to exist before the
    // presenter asks the factory for a screen.
    _templates.push_back(view->GetGameObject());
    BuildPools();
    SimplePopupScreenPresenter presenter(*_factory);
    // The returned task is dropped rather than awaited, as the run lasts until the popup closes.
    // The screen is expected to exist as soon as this call returns, with no frame stepped in
    // between.
    presenter.RunAsync(ScreenOpenType::Interactable, {}).Forget();
    SimplePopupScreen* shown = presenter.Screen();
    ASSERT_NE(shown, nullptr);
    shown->SetLabelText("The sawmill is ready");
    int presses = 0;
    auto sub = shown->OnButtonClickAsObservable().Subscribe([&](const Engine::Unit&) { ++presses; });

    // Both buttons must be at least 96 by 96. The size is taken from the resulting rectangle and
    // not from the authored size delta, so anchors count too.
    for (Engine::Button* button : {shown->GetButton(), shown->CloseButton()}) {
        ASSERT_NE(button, nullptr);
        const Engine::Rect rect = static_cast<Engine::RectTransform*>(button->GetTransform())->GetRect();
        EXPECT_GE(rect.width, 96.0f);
        EXPECT_GE(rect.height, 96.0f);
    }
    EXPECT_GE(shown->Label()->FontSize(), 32);
    // Relies on the text being the button's first child. An object placed before it in the
    // template would be the one measured here.
    auto* buttonText = static_cast<Engine::RectTransform*>(shown->GetButton()->GetTransform()->GetChild(0));
    EXPECT_EQ(buttonText->AnchoredPosition(), glm::vec2(0, 0)) << "the button's text fills the button";
    EXPECT_EQ(shown->Label()->GetText(), "The sawmill is ready");

    // The driver finds its target by object path, so renaming the root or a button in the template
    // breaks these clicks.
    _driver.Click("SimplePopup/Button");
    EXPECT_EQ(presses, 1);
    _driver.Click("SimplePopup/CloseButton");
    EXPECT_FALSE(presenter.IsRunning()) << "the authored close button closes it";
    // The handler writes to the local presses by reference, so the subscription ends before that
    // variable goes out of scope.
    sub->Dispose();
}

// Every child that fills its parent sits on the parent's centre once the view is placed.
TEST_F(ViewTemplatesTest, FilledChildrenStayCentredOnTheirParents) {
    // The midpoint of two opposite corners is the centre whatever the pivot is. Narrowing to vec2
    // drops the depth, which plays no part in this comparison.
    auto centre = [](Engine::Transform* t) {
        const auto corners = static_cast<Engine::RectTransform*>(t)->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    };
    // Template names are listed by hand, so a new template with stretched children is covered once
    // its name is added.
    for (const char* name : {"SimplePopup", "ConsumablesAmountPanel", "ProgressView", "ConfirmationPopup",
                             "UiConsumableItemInfo", "ConsumablesButton"}) {
        // As the pools do it: made under a plain transform, then hung under the screen parent.
        Engine::GameObject* holder = _scene->CreateGameObject(std::string("Pool_") + name);
        // Starting under a plain transform matters: there is no parent rectangle to stretch to, so
        // any offset picked up at this stage would still be there after the move to the screen
        // parent.
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*_content->LoadTemplate(name), holder->GetTransform());
        // With false the local values are kept instead of the world placement. Anchored positions
        // and sizes then get their meaning from the new parent.
        copy->GetTransform()->SetParent(_screenParent, false);
        copy->SetActive(true);
        std::vector<Engine::RectTransform*> rects;
        copy->GetComponentsInChildren(rects, true);
        for (Engine::RectTransform* rect : rects) {
            // A rectangle hanging under a plain transform gives null here and is skipped, as it
            // has no parent rectangle to be centred on.
            auto* parent = dynamic_cast<Engine::RectTransform*>(rect->Parent());
            // Keeps the rectangles whose anchors span the parent from (0,0) to (1,1) with no size
            // difference. Such a rectangle is exactly as large as its parent, so differing centres
            // mean a leftover offset. Anything with margins or fixed anchors is allowed to sit off
            // centre.
            if (!parent || rect->AnchorMin() != glm::vec2(0, 0) || rect->AnchorMax() != glm::vec2(1, 1) ||
                rect->SizeDelta() != glm::vec2(0, 0))
                continue;
            const glm::vec2 offset = centre(rect) - centre(parent);
            EXPECT_LT(glm::length(offset), 0.01f) << rect->GetGameObject()->Path();
        }
    }
}

// Amounts go through the format text authored on the label and are shortened from the thousands
// up: 1200 becomes 1.2k, and 5000 becomes 5k without a trailing ".0".
TEST_F(ViewTemplatesTest, ConsumablesAmountPanelUsesItsAuthoredFormat) {
    auto* panel = Load<ConsumablesAmountPanel>("ConsumablesAmountPanel");
    // Works on a copy, so the amounts are not written into the loaded template's own label.
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*panel->GetGameObject(), _canvasRect);
    auto* live = copy->GetComponent<ConsumablesAmountPanel>();
    live->SetAmount(3, 10);
    auto* label = copy->GetTransform()->Find("Amount")->GetGameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(label->GetText(), "3/10");
    live->SetAmount(1200, 5000);
    EXPECT_EQ(label->GetText(), "1.2k/5k");
}

// One row of the table below: the template to load, the screen name its component must report and
// its authored size.
struct WorldPopupTemplate {
    std::string name;
    // A view does not own its characters, so rows must point at text that outlives the tests, such
    // as the ScreenName constants.
    std::string_view screenName;
    glm::vec2 size;
};

class WorldPopupTemplates : public ViewTemplatesTest, public ::testing::WithParamInterface<WorldPopupTemplate> {};

// Looks the component up through its ScreenBase type, so one test body serves screens of different
// classes and the reported name tells them apart.
TEST_P(WorldPopupTemplates, LoadAsTheirScreenAtTheirAuthoredSize) {
    const WorldPopupTemplate& row = GetParam();
    Engine::GameObject* root = _content->LoadTemplate(row.name);
    auto* view = root->GetComponent<ScreenBase>();
    ASSERT_NE(view, nullptr) << row.name;
    EXPECT_EQ(view->Name(), row.screenName);
    // Read from the template before it is placed under any parent, so this is the authored value
    // and not a result of layout.
    EXPECT_EQ(static_cast<Engine::RectTransform*>(root->GetTransform())->SizeDelta(), row.size);
    EXPECT_FALSE(root->ActiveSelf()) << "views wait in the pool inactive";
}

// The lambda turns the row's name into the test name suffix, for example "/HealthBar". GoogleTest
// accepts letters, digits and underscores there and requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Popups, WorldPopupTemplates,
                         ::testing::Values(WorldPopupTemplate{"SpeechBubble", ScreenName::Speech, {640, 120}},
                                           WorldPopupTemplate{"HealthPopup", ScreenName::HealthPopup, {160, 18}},
                                           WorldPopupTemplate{"ProgressPopup", ScreenName::ProgressPopup, {96, 96}},
                                           WorldPopupTemplate{"ResourcePopup", ScreenName::ResourcePopup, {96, 96}},
                                           WorldPopupTemplate{"TimeSkipPopup", ScreenName::TimeSkipPopup, {560, 320}},
                                           WorldPopupTemplate{"HealthBar", ScreenName::Health, {700, 36}}),
                         [](const ::testing::TestParamInfo<WorldPopupTemplate>& info) { return info.param.name; });

// Covers the authored values (fade, font) as well as the layout and timing they lead to when a
// line is spoken.
TEST_F(ViewTemplatesTest, TheSpeechBubbleFitsItsPanelToItsLabelAndFadesAQuarterSecond) {
    auto* view = Load<SpeechScreen>("SpeechBubble");
    _templates.push_back(view->GetGameObject());
    BuildPools();
    SpeechScreenPresenter presenter(*_factory);
    presenter.RunAsync(ScreenOpenType::Interactable, {}).Forget();
    SpeechScreen* shown = presenter.Screen();
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->Animation()->FadeDuration(), 0.25f);
    EXPECT_EQ(shown->Label()->FontSize(), 36);
    EXPECT_EQ(shown->Label()->FontName(), "DejaVuSans");
    int ended = 0;
    // The layout is expected to be up to date as soon as Show returns, since the widths below are
    // read without stepping a frame.
    shown->Show(3.0f, "Bring wood to the sawmill", [&] { ++ended; });
    auto* label = static_cast<Engine::RectTransform*>(shown->Label()->GetTransform());
    auto* bubble = static_cast<Engine::RectTransform*>(label->Parent());
    EXPECT_GT(label->GetRect().width, 300.0f) << "the label takes its text's width";
    // The 64 is the padding of both sides together: a label 400 wide needs a panel 464 wide.
    EXPECT_FLOAT_EQ(bubble->GetRect().width, label->GetRect().width + 64.0f) << "the panel wraps it with its padding";
    // Frames are 0.1 s, so 31 of them make 3.1 s, just past the 3 s asked for. The callback must
    // have run exactly once by then.
    _loop.Step(31);
    EXPECT_EQ(ended, 1);
    presenter.Stop();
}

TEST_F(ViewTemplatesTest, TheHealthPopupBarHidesItsShieldUntilThereIsOneAndShowsNoAmount) {
    auto* view = Load<HealthPopupScreenScreen>("HealthPopup");
    _templates.push_back(view->GetGameObject());
    BuildPools();
    HealthPopupScreenPresenter presenter(*_factory);
    presenter.RunAsync(ScreenOpenType::Interactable, {}).Forget();
    HealthBarView* bar = presenter.Screen()->GetHealthBarView();
    ASSERT_NE(bar, nullptr);
    // This template has no amount label, so the SetHealth call below also proves that the bar
    // works when HealthText is null.
    EXPECT_EQ(bar->HealthInfo().HealthText, nullptr);
    EXPECT_FLOAT_EQ(bar->ProcessDuration(), 0.5f);
    EXPECT_FALSE(bar->ShieldInfo().Root->ActiveSelf());
    // The fill is the first argument over the third, 70 / 100 = 0.7. The second argument, 20, is a
    // non-zero shield, which makes the shield root and its image appear.
    bar->SetHealth(70, 20, 100, 40, false, false);
    // No frame is stepped after SetHealth, so with these flags the slider must take its value at
    // once in spite of the 0.5 s process duration.
    EXPECT_FLOAT_EQ(bar->HealthInfo().FillSlider->Value(), 0.7f);
    EXPECT_TRUE(bar->ShieldInfo().Root->ActiveSelf());
    EXPECT_TRUE(bar->ShieldInfo().ShieldImage->GetGameObject()->ActiveSelf());
    auto* fill = static_cast<Engine::RectTransform*>(bar->HealthInfo().FillSlider->FillRect());
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.7f) << "the fill's rectangle follows the value";
    presenter.Stop();
}

// Checks the placement twice: as the authored anchored position and as world corners measured
// against the screen parent, which catches an offset gained while moving out of the pool.
TEST_F(ViewTemplatesTest, TheBossBarHangsAtTheTopCentreOfTheScreenParent) {
    auto* view = Load<HealthBarScreen>("HealthBar");
    _templates.push_back(view->GetGameObject());
    BuildPools();
    // Made in the pool under a plain transform, then hung under the screen parent.
    HealthBarScreen* shown = _factory->Create<HealthBarScreen>();
    Engine::RectTransform* rect = shown->GetRectTransform();
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0, -150));
    // Corner 1 lies on the top edge, and corners 0 and 2 are opposite each other, so their mean x
    // is the horizontal centre.
    const auto bar = rect->GetWorldCorners();
    const auto screen = _screenParent->GetWorldCorners();
    EXPECT_NEAR(bar[1].y, screen[1].y - 150.0f, 0.01f) << "150 below the top edge";
    EXPECT_NEAR((bar[0].x + bar[2].x) * 0.5f, (screen[0].x + screen[2].x) * 0.5f, 0.01f) << "centred";
    _factory->Destroy(shown);
}

// The written amount is health plus shield, 420 + 50 = 470, and leaves out the maximum.
TEST_F(ViewTemplatesTest, TheBossBarWritesItsAmount) {
    auto* view = Load<HealthBarScreen>("HealthBar");
    ASSERT_NE(view->View(), nullptr);
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*view->GetGameObject(), _canvasRect);
    HealthBarView* bar = copy->GetComponent<HealthBarScreen>()->View();
    bar->SetHealth(420, 50, 600, 100, false, true);
    ASSERT_NE(bar->HealthInfo().HealthText, nullptr);
    EXPECT_EQ(bar->HealthInfo().HealthText->GetText(), "470");
}

// Compares the localization keys and not the displayed words, so the result does not depend on the
// language in use.
TEST_F(ViewTemplatesTest, TheTimeSkipPopupLocalizesItsCollectAndSkipLabels) {
    auto* view = Load<TimeSkipPopupScreen>("TimeSkipPopup");
    EXPECT_EQ(view->CollectField().LocalizedText.LocalizedString().EntryReference(), "Collect");
    EXPECT_EQ(view->SkipField().LocalizedText.LocalizedString().EntryReference(), "Skip");
    ASSERT_NE(view->ProgressPanel(), nullptr);
    ASSERT_NE(view->SkipButton(), nullptr);
}

// The type is valid and the JSON is well formed, so the one thing wrong is the path in _label,
// which matches no object in the template. The error must name both the file and the field, so
// that an author can find the mistake.
TEST_F(ViewTemplatesTest, AReferenceToNoObjectFailsAtLoadNamingTheFileAndTheField) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the load. It is written after the database was made, so the database has to look for the
    // file when it is asked.
    std::ofstream(_dir.Path() / "templates" / "BrokenBubble.template.json") << R"({
      "name": "BrokenBubble",
      "components": [{"type": "RectTransform"}, {"type": "SpeechScreen", "_label": "BrokenBubble/NoSuchLabel"}]
    })";
    try {
        _content->LoadTemplate("BrokenBubble");
        // Reached when nothing was thrown. FAIL records the failure and returns from the test; an
        // exception of another type would not be caught here and would also fail it.
        FAIL() << "a dangling reference loaded";
    } catch (const Engine::FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("BrokenBubble.template.json"), std::string::npos) << message;
        EXPECT_NE(message.find("_label"), std::string::npos) << message;
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
