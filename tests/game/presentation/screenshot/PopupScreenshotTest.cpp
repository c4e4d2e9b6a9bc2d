#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/app/demo/DemoGame.h"
#include "tests/app/demo/DemoHud.h"
#include "tests/game/presentation/screenshot/PortraitScreenshot.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui {
namespace {

namespace fs = std::filesystem;

/// The demo level with the simple popup over its player, an amount panel inside the popup.
class PopupOverLevel : public App::IGame {
public:
    explicit PopupOverLevel(const fs::path& flatContent) : _flatContent(flatContent) {}

    void Start(App::AppHost& host) override {
        _host = &host;
        RegisterPresentationTypes(host.Components());
        host.Components().Register<App::DemoHud>("DemoHud");
        _level = std::make_unique<Engine::ContentDatabase>(App::DemoContent(), host.Components(), host.Assets(), host.Scenes());
        _views = std::make_unique<Engine::ContentDatabase>(_flatContent, host.Components(), host.Assets(), host.Scenes());
        host.Scenes().AddSceneSource(_level.get());
        host.Scenes().LoadSceneNow("Demo", Engine::LoadSceneMode::Single);
        Engine::Scene* scene = host.Scenes().GetSceneByName("Demo");

        Engine::GameObject* canvasObject = scene->CreateGameObject("PopupCanvas");
        auto* canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
        auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
        scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        canvasObject->AddComponent<Engine::Canvas>()->SetSortingOrder(50);
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* parentObject = canvasObject->CreateChild("Screens");
        auto* parent = parentObject->AddComponent<Engine::RectTransform>();
        parent->SetAnchors({0, 0}, {1, 1});
        parent->SetSizeDelta({0, 0});

        Engine::GameObject* poolsObject = scene->CreateGameObject("Pools");
        _pools = poolsObject->AddComponent<World::GameplayPoolsService>();
        auto* screens = poolsObject->CreateChild("Screens")->AddComponent<Pools::ScreensPool>();
        screens->SetBindings({_views->LoadTemplate("SimplePopup")});
        screens->Construct(_container);
        (void)canvasRect;

        _factory = std::make_unique<ScreenFactory>(*_pools, parent);
        _popups = std::make_unique<GameplayScreenPopups>(*_factory, [] { return Engine::Camera::Main(); });
        Engine::Transform* player = scene->Find("Player")->GetTransform();
        _presenter = _popups->ShowScreen<SimplePopupScreenPresenter, SimplePopupScreen>(player, ScreenOpenType::Interactable, 1.0f);
        SimplePopupScreen* view = _presenter->Screen();
        view->SetLabelText("Bring wood to the sawmill");

        Engine::GameObject* panelObject =
            Engine::GameObject::Instantiate(*_views->LoadTemplate("ConsumablesAmountPanel"), view->GetTransform());
        auto* panelRect = static_cast<Engine::RectTransform*>(panelObject->GetTransform());
        panelRect->SetAnchoredPosition({0, 0});
        panelObject->GetComponent<ConsumablesAmountPanel>()->SetAmount(3, 10);
        panelObject->GetComponent<ConsumablesAmountPanel>()->SetIcon("Icon_Wood");
        button = view->GetButton();
        panel = panelObject;
    }

    void Stop() override {
        _popups.reset();
        // NOTE: the cancelled anchoring loop unwinds at its next frame; one more step of the
        // loop lets it end before the host goes.
        _host->Loop().Step(0.0f);
        if (_host)
            _host->Scenes().RemoveSceneSource(_level.get());
    }

    Engine::Button* button = nullptr;
    Engine::GameObject* panel = nullptr;

private:
    fs::path _flatContent;
    App::AppHost* _host = nullptr;  // set in Start
    std::unique_ptr<Engine::ContentDatabase> _level;
    std::unique_ptr<Engine::ContentDatabase> _views;
    Engine::DiContainer _container;
    World::GameplayPoolsService* _pools = nullptr;
    std::unique_ptr<ScreenFactory> _factory;
    std::unique_ptr<GameplayScreenPopups> _popups;
    std::shared_ptr<SimplePopupScreenPresenter> _presenter;
};

using ::Tarnvale::Testing::Pixel;

class PopupScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<PopupOverLevel> {
protected:
    void SetUp() override {
        fs::create_directories(_dir.Path() / "flat" / "templates");
        for (const char* folder : {"screens", "widgets"})
            for (const auto& entry : fs::directory_iterator(Testing::SourceDir() / "content" / "templates" / folder))
                // Sub-folders hold other subsystems' screens.
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), _dir.Path() / "flat" / "templates" / entry.path().filename());
        Shoot(std::make_unique<PopupOverLevel>(_dir.Path() / "flat"), 8, "popup.png");
        ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "popup.png");
        if (Engine::GameObject* player = _host->Scenes().GetSceneByName("Demo")->Find("Player"))
            _playerPosition = player->GetTransform()->Position();
    }

    glm::vec3 _playerPosition{0.0f};
};

TEST_F(PopupScreenshot, ShowsThePopupWithItsAmountPanelAndButtonOverTheLevel) {
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_picture->Loaded());
    ASSERT_NE(_game->button, nullptr);
    // Where the popup stands: above the player by one popup height (400 canvas units), on a canvas
    // scaled to half the 1080 x 1920 reference. The button's centre is 175 units below the popup's.
    const float scale = float(_picture->Width()) / 1080.0f;
    const glm::vec2 player = glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(_playerPosition));
    const glm::vec2 popup = player + glm::vec2(0, 400 * scale);
    // The positive colour of the button, #64D772 (the level's colour grading tints it a little).
    const Pixel button = At(popup + glm::vec2(0, -175 * scale));
    EXPECT_GT(button.g, 150);
    EXPECT_GT(button.g, button.r + 50);
    EXPECT_GT(button.g, button.b + 50);
    // The amount panel's dark backing, left of its icon, in the middle of the popup.
    const Pixel panel = At(popup + glm::vec2(-176 * scale, 0));
    EXPECT_LT(panel.r + panel.g + panel.b, 200);
    // The Wood icon on the panel's left: the log's brown bark, where a letter box had one flat colour.
    const Pixel bark = At(popup + glm::vec2(-130, -2) * scale);
    EXPECT_GT(bark.r, bark.g + 20) << bark.r << "," << bark.g << "," << bark.b;
    EXPECT_GT(bark.g, bark.b + 10) << bark.r << "," << bark.g << "," << bark.b;
    // Its drawing's clear corner shows the panel's dark backing.
    const Pixel clear = At(popup + glm::vec2(-166, 46) * scale);
    EXPECT_LT(clear.r + clear.g + clear.b, 200);
    // The level shows beside the popup.
    const Pixel level = At(popup + glm::vec2(-420 * scale, 0));
    EXPECT_GT(level.r + level.g + level.b, 200);
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui
