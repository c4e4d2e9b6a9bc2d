#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {

/// Ten screen pixels per world unit, the world origin at the screen centre.
class FlatCamera : public Engine::ICanvasCamera {
public:
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override {
        return {500 + world.x * 10, 1000 + world.y * 10, 5 + world.z};
    }
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const override {
        origin = {(screen.x - 500) / 10, (screen.y - 1000) / 10, -5};
        direction = {0, 0, 1};
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const override { return {v.x * 100 - 50, v.y * 200 - 100, v.z}; }
    glm::quat Rotation() const override { return glm::quat(1, 0, 0, 0); }
    glm::vec2 PixelSize() const override { return {1000, 2000}; }
};

/// A plain screen with a close button.
class TestScreen : public ScreenBase {
public:
    std::string_view Name() const override { return "test_screen"; }
};

/// A screen without a close button.
class TestBareScreen : public ScreenBase {
public:
    std::string_view Name() const override { return "test_bare"; }
};

/// A popup screen with a close button and an animation.
class TestPopupScreen : public PopupScreenBase {
public:
    std::string_view Name() const override { return "test_popup"; }
};

/// Counts the hooks of its runs; can be told to fail in OnRun.
template <typename T>
class RecordingPresenter : public ScreenPresenterBase<T> {
public:
    explicit RecordingPresenter(ScreenFactory& factory) : ScreenPresenterBase<T>(factory) {}

    int onRunCount = 0;
    int onStopCount = 0;
    bool failInRun = false;

protected:
    void OnRun(Engine::CancellationToken) override {
        ++onRunCount;
        if (failInRun)
            throw Engine::InvalidOperationException("The view could not be filled");
    }
    void OnStop() override { ++onStopCount; }
};

/// Registers this folder's types (and the test views) once per test program, so that copies of
/// code-built templates remap their references.
inline void EnsureTypesRegistered() {
    static Engine::ComponentTypeRegistry registry;
    static const bool done = [] {
        RegisterPresentationTypes(registry);
        registry.Register<TestScreen>("TestScreen");
        registry.Register<TestBareScreen>("TestBareScreen");
        registry.Register<TestPopupScreen>("TestPopupScreen");
        return true;
    }();
    (void)done;
}

/// A live level scene on a loop of its own, with tweens, an overlay canvas of 1000 x 2000
/// pixels, a screen parent under it, and a screens pool over code-built view templates.
class PresentationFixture : public ::testing::Test {
protected:
    explicit PresentationFixture(float frameTime = ::Tarnvale::Testing::LoopStepper::kDefaultFrameTime)
        : _loop(frameTime), _sceneLoop(_loop.Loop(), _scenes), _scene(_scenes.CreateScene("Level")), _driver(_events) {
        EnsureTypesRegistered();
        Engine::Canvas::SetScreenSize({1000, 2000});
        _previousTweens = Engine::TweenManager::SetCurrent(&_tweens);
        _tweens.Attach(_loop.Loop());
        _previousAnimators = Engine::AnimatorSystem::SetCurrent(&_animators);
        _animators.Attach(_loop.Loop());
    }
    ~PresentationFixture() override {
        _tweens.Detach();
        Engine::TweenManager::SetCurrent(_previousTweens);
        _animators.Detach();
        Engine::AnimatorSystem::SetCurrent(_previousAnimators);
    }

    void SetUp() override {
        Engine::GameObject* canvasObject = _scene->CreateGameObject("Canvas");
        _canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
        _canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        _screenParent = MakeRect(_canvasRect, "Screens", {0, 0}, {0, 0});
        _screenParent->SetAnchors({0, 0}, {1, 1});
        _screenParent->SetSizeDelta({0, 0});
    }

    /// A child rectangle of `parent`, centred at `centre`, `size` big.
    static Engine::RectTransform* MakeRect(Engine::Transform* parent, const std::string& name, glm::vec2 centre,
                                           glm::vec2 size) {
        Engine::GameObject* object = parent->GetGameObject()->CreateChild(name);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return rect;
    }

    /// An inactive template root (kept in the scene, away from the canvas) with a view of type T.
    template <typename T>
    T* MakeViewTemplate(const std::string& name, bool withCloseButton) {
        Engine::GameObject* root = _scene->CreateGameObject(name);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 400});
        auto* view = root->AddComponent<T>();
        root->AddComponent<Engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
        if (withCloseButton) {
            Engine::RectTransform* close = MakeRect(root->GetTransform(), "CloseButton", {250, 150}, {96, 96});
            close->GetGameObject()->AddComponent<Engine::Image>();
            view->SetCloseButton(close->GetGameObject()->AddComponent<Engine::Button>());
        }
        root->SetActive(false);
        _templates.push_back(root);
        return view;
    }

    /// Makes the level's pools service with a screens pool over the templates made so far.
    void BuildPools() {
        Engine::GameObject* poolsObject = _scene->CreateGameObject("Pools");
        _pools = poolsObject->AddComponent<World::GameplayPoolsService>();
        Engine::GameObject* screensObject = poolsObject->CreateChild("Screens");
        _screensPool = screensObject->AddComponent<Pools::ScreensPool>();
        _screensPool->SetBindings(_templates);
        _screensPool->Construct(_container);
        _factory = std::make_unique<ScreenFactory>(*_pools, _screenParent);
    }

    /// The standard set: a plain screen, a bare screen and a popup with an animation.
    void BuildStandardViews() {
        MakeViewTemplate<TestScreen>("TestScreen", true);
        MakeViewTemplate<TestBareScreen>("TestBareScreen", false);
        auto* popup = MakeViewTemplate<TestPopupScreen>("TestPopupScreen", true);
        popup->SetAnimation(popup->GetGameObject()->AddComponent<PopupAnimation>());
        BuildPools();
    }

    // The tweens outlive the scenes: objects destroyed with the scenes still kill their tweens.
    ::Tarnvale::Testing::LoopStepper _loop;
    Engine::TweenManager _tweens;
    Engine::TweenManager* _previousTweens = nullptr;
    Engine::AnimatorSystem _animators;
    Engine::AnimatorSystem* _previousAnimators = nullptr;
    Engine::SceneManager _scenes;
    Engine::SceneLoopSystem _sceneLoop;
    Engine::Scene* _scene;
    Engine::EventSystem _events;
    Engine::UiTestDriver _driver;
    Engine::DiContainer _container;
    Engine::RectTransform* _canvasRect = nullptr;
    Engine::Canvas* _canvas = nullptr;
    Engine::RectTransform* _screenParent = nullptr;
    std::vector<Engine::GameObject*> _templates;
    World::GameplayPoolsService* _pools = nullptr;
    Pools::ScreensPool* _screensPool = nullptr;
    std::unique_ptr<ScreenFactory> _factory;
};

} // namespace Tarnvale::Gameplay::Ui::UiTesting
