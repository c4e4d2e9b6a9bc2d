#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
}

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// The expedition's objectives overlay, a scene object of the expedition's UI: objective panels
/// and the leave button that takes the player home once the expedition is done.
class ExpeditionTutorialScreen : public Engine::Component {
public:
    ExpeditionTutorialScreen() = default;
    ExpeditionTutorialScreen(const ExpeditionTutorialScreen& other) = default;

    /// Activates the overlay; `hideAllPanels` also hides the panels' root for good.
    void Show(bool hideAllPanels);
    void Hide();
    /// On show the caption is localized again.
    void ShowLeaveButton(bool active);
    bool LeaveButtonShown() const;
    Engine::Observable<Engine::Unit> OnLeaveButtonClickAsObservable() const;

    Gameplay::Ui::ConsumablesAmountPanel* EnemiesPanel() const { return _enemiesPanel; }
    Gameplay::Ui::ConsumablesAmountPanel* ChestsPanel() const { return _chestsPanel; }
    Gameplay::Ui::ConsumablesAmountPanel* AssistantPanel() const { return _assistantPanel; }
    const std::vector<Gameplay::Ui::ConsumablesAmountPanel*>& PickupsPanels() const { return _pickupsPanels; }
    Engine::GameObject* PanelsRoot() const { return _panelsRoot; }
    Engine::Button* LeaveButton() const { return _leaveButton; }

    /// Authoring, for overlays made by code.
    void SetParts(Engine::GameObject* panelsRoot, Engine::Button* leaveButton) {
        _panelsRoot = panelsRoot;
        _leaveButton = leaveButton;
    }
    static const Engine::FieldList<ExpeditionTutorialScreen>& Fields();

protected:
    void Awake() override;

private:
    Gameplay::Ui::ConsumablesAmountPanel* _enemiesPanel = nullptr;
    Gameplay::Ui::ConsumablesAmountPanel* _chestsPanel = nullptr;
    Gameplay::Ui::ConsumablesAmountPanel* _assistantPanel = nullptr;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _pickupsPanels;
    Engine::GameObject* _panelsRoot = nullptr;
    Engine::Button* _leaveButton = nullptr;
    Localization::DynamicLocalizedField _leaveLocalized;
};

/// Runs the overlay for one completion step: shown from Run until the leave button's first click
/// after RunLeaveButton (which leaves the expedition as completed) or until Stop.
class ExpeditionTutorialScreenPresenter {
public:
    ExpeditionTutorialScreenPresenter(ExpeditionTutorialScreen& screen, std::shared_ptr<ExpeditionsService> expeditionsService);
    ExpeditionTutorialScreenPresenter(const ExpeditionTutorialScreenPresenter&) = delete;
    ExpeditionTutorialScreenPresenter& operator=(const ExpeditionTutorialScreenPresenter&) = delete;
    ~ExpeditionTutorialScreenPresenter();

    void Run();
    void RunLeaveButton();
    void Stop();

private:
    ExpeditionTutorialScreen& _screen;
    std::shared_ptr<ExpeditionsService> _expeditionsService;
    Engine::CompositeDisposable _disposable;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
