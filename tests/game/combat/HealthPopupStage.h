#pragma once

#include <memory>
#include <vector>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat::Testing {

/// The level's world popups over a canvas, with a health popup view (a bar of health and
/// shield) in a screens pool, bound in `container` for the target views to open.
class HealthPopupStage {
public:
    HealthPopupStage(Engine::GameObject& root, Engine::DiContainer& container)
        : _previousTweens(Engine::TweenManager::SetCurrent(&Tweens())) {
        static Engine::ComponentTypeRegistry registry;
        static const bool registered = [] {
            Ui::RegisterPresentationTypes(registry);
            return true;
        }();
        (void)registered;
        Engine::GameObject* canvas = root.CreateChild("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* screens = canvas->CreateChild("Screens");
        auto* parent = screens->AddComponent<Engine::RectTransform>();

        Engine::GameObject* popup = root.CreateChild("HealthPopup");
        popup->AddComponent<Engine::RectTransform>();
        auto* screen = popup->AddComponent<Ui::HealthPopupScreenScreen>();
        Engine::GameObject* bar = popup->CreateChild("Bar");
        bar->AddComponent<Engine::RectTransform>();
        Ui::HealthBarHealthInfo health;
        Ui::HealthBarShieldInfo shield;
        shield.Root = bar->CreateChild("Shield");
        for (Engine::Slider** slider : {&health.FillSlider, &health.ProcessSlider, &shield.FillSlider, &shield.ProcessSlider}) {
            Engine::GameObject* object = bar->CreateChild("Slider");
            object->AddComponent<Engine::RectTransform>();
            *slider = object->AddComponent<Engine::Slider>();
        }
        auto* view = bar->AddComponent<Ui::HealthBarView>();
        view->SetParts(health, shield);
        screen->SetHealthBarView(view);
        popup->SetActive(false);

        Engine::GameObject* poolsObject = root.CreateChild("Pools");
        pools = poolsObject->AddComponent<World::GameplayPoolsService>();
        auto* screensPool = poolsObject->CreateChild("Screens")->AddComponent<Pools::ScreensPool>();
        screensPool->SetBindings({popup});
        screensPool->Construct(container);
        factory = std::make_unique<Ui::ScreenFactory>(*pools, parent);
        popups = std::make_shared<Ui::GameplayScreenPopups>(*factory, [] { return nullptr; });
        container.Bind<Ui::GameplayScreenPopups>().FromInstance(popups);
    }
    ~HealthPopupStage() {
        popups->Clear();
        Engine::TweenManager::SetCurrent(_previousTweens);
    }

    /// The tweens of the stage's time: they outlive every fixture, since a bar kills its tween
    /// when it is destroyed, which the fixtures' teardown does after their own tweens are gone.
    static Engine::TweenManager& Tweens() {
        static Engine::TweenManager tweens;
        return tweens;
    }

    /// The bar of a shown popup: its health and shield fill.
    static float Fill(Ui::HealthPopupScreenPresenter& presenter) {
        return presenter.Screen()->GetHealthBarView()->HealthInfo().FillSlider->Value();
    }
    static float ShieldFill(Ui::HealthPopupScreenPresenter& presenter) {
        return presenter.Screen()->GetHealthBarView()->ShieldInfo().FillSlider->Value();
    }

    World::GameplayPoolsService* pools = nullptr;
    std::unique_ptr<Ui::ScreenFactory> factory;
    std::shared_ptr<Ui::GameplayScreenPopups> popups;

private:
    Engine::TweenManager* _previousTweens = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat::Testing
