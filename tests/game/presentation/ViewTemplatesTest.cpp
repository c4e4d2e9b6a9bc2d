#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/ui/UiRegistration.h"
#include "game/localization/TimeData.h"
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
    ViewTemplatesTest() {
        Engine::RegisterUiTypes(_components);
        RegisterPresentationTypes(_components);
        fs::create_directories(_dir.Path() / "templates");
        for (const char* folder : {"screens", "widgets"})
            for (const auto& entry : fs::directory_iterator(Testing::SourceDir() / "content" / "templates" / folder))
                fs::copy_file(entry.path(), _dir.Path() / "templates" / entry.path().filename());
        // The time panels localize their suffixes from the shipped TimeData.
        _assets.Register<Localization::TimeData>(Localization::TimeData::kAssetTypeName);
        fs::create_directories(_dir.Path() / "data");
        fs::copy_file(Testing::SourceDir() / "content" / "data" / "localization" / "TimeData.asset.json",
                      _dir.Path() / "data" / "TimeData.asset.json");
        _content = std::make_unique<Engine::ContentDatabase>(_dir.Path(), _components, _assets, _scenes);
    }

    template <typename T>
    T* Load(const std::string& name) {
        Engine::GameObject* root = _content->LoadTemplate(name);
        T* view = root->GetComponent<T>();
        EXPECT_NE(view, nullptr) << name;
        return view;
    }

    Testing::TempDir _dir;
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    std::unique_ptr<Engine::ContentDatabase> _content;
};

TEST_F(ViewTemplatesTest, EveryTemplateLoads) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_dir.Path() / "templates"))
        names.push_back(entry.path().filename().string().substr(0, entry.path().filename().string().find('.')));
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names)
        EXPECT_NO_THROW(_content->LoadTemplate(name)) << name;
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
    Load<PickupPopup>("PickupPopup");
}

TEST_F(ViewTemplatesTest, SimplePopupRunsFromItsTemplateWithFingerSizedButtons) {
    auto* view = Load<SimplePopupScreen>("SimplePopup");
    _templates.push_back(view->GetGameObject());
    BuildPools();
    SimplePopupScreenPresenter presenter(*_factory);
    presenter.RunAsync(ScreenOpenType::Interactable, {}).Forget();
    SimplePopupScreen* shown = presenter.Screen();
    ASSERT_NE(shown, nullptr);
    shown->SetLabelText("The sawmill is ready");
    int presses = 0;
    auto sub = shown->OnButtonClickAsObservable().Subscribe([&](const Engine::Unit&) { ++presses; });

    for (Engine::Button* button : {shown->GetButton(), shown->CloseButton()}) {
        ASSERT_NE(button, nullptr);
        const Engine::Rect rect = static_cast<Engine::RectTransform*>(button->GetTransform())->GetRect();
        EXPECT_GE(rect.width, 96.0f);
        EXPECT_GE(rect.height, 96.0f);
    }
    EXPECT_GE(shown->Label()->FontSize(), 32);
    auto* buttonText = static_cast<Engine::RectTransform*>(shown->GetButton()->GetTransform()->GetChild(0));
    EXPECT_EQ(buttonText->AnchoredPosition(), glm::vec2(0, 0)) << "the button's text fills the button";
    EXPECT_EQ(shown->Label()->GetText(), "The sawmill is ready");

    _driver.Click("SimplePopup/Button");
    EXPECT_EQ(presses, 1);
    _driver.Click("SimplePopup/CloseButton");
    EXPECT_FALSE(presenter.IsRunning()) << "the authored close button closes it";
    sub->Dispose();
}

// Every child that fills its parent sits on the parent's centre once the view is placed.
TEST_F(ViewTemplatesTest, FilledChildrenStayCentredOnTheirParents) {
    auto centre = [](Engine::Transform* t) {
        const auto corners = static_cast<Engine::RectTransform*>(t)->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    };
    for (const char* name : {"SimplePopup", "ConsumablesAmountPanel", "ProgressView", "ConfirmationPopup",
                             "UiConsumableItemInfo", "ConsumablesButton"}) {
        // As the pools do it: made under a plain transform, then hung under the screen parent.
        Engine::GameObject* holder = _scene->CreateGameObject(std::string("Pool_") + name);
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*_content->LoadTemplate(name), holder->GetTransform());
        copy->GetTransform()->SetParent(_screenParent, false);
        copy->SetActive(true);
        std::vector<Engine::RectTransform*> rects;
        copy->GetComponentsInChildren(rects, true);
        for (Engine::RectTransform* rect : rects) {
            auto* parent = dynamic_cast<Engine::RectTransform*>(rect->Parent());
            if (!parent || rect->AnchorMin() != glm::vec2(0, 0) || rect->AnchorMax() != glm::vec2(1, 1) ||
                rect->SizeDelta() != glm::vec2(0, 0))
                continue;
            const glm::vec2 offset = centre(rect) - centre(parent);
            EXPECT_LT(glm::length(offset), 0.01f) << rect->GetGameObject()->Path();
        }
    }
}

TEST_F(ViewTemplatesTest, ConsumablesAmountPanelUsesItsAuthoredFormat) {
    auto* panel = Load<ConsumablesAmountPanel>("ConsumablesAmountPanel");
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*panel->GetGameObject(), _canvasRect);
    auto* live = copy->GetComponent<ConsumablesAmountPanel>();
    live->SetAmount(3, 10);
    auto* label = copy->GetTransform()->Find("Amount")->GetGameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(label->GetText(), "3/10");
    live->SetAmount(1200, 5000);
    EXPECT_EQ(label->GetText(), "1.2k/5k");
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
