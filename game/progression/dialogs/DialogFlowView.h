#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/dialogs/IDialogueFlowView.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class CopyMap;
class GameObject;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesService;
}

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Ui {
class SpeechScreenPresenter;
}

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::DialogRequests {

class CraftBuildingDialogInteractable;
class DialogFlow;
class DialogPopupScreenPresenter;
class DialogView;

/// An NPC's talk point with a request. A visit before the first talk opens the talk popup (it
/// stays open after the player leaves, until the end of the next visit); once talked to, the NPC
/// asks for the product of its craft building, shown in the building's popup under the dialog's
/// title. The request is completed when the player holds at least one unit of the product: the
/// NPC says its final words and, with `DeactiveOnFinish`, goes once the player is 25 units away.
/// Main thread.
class DialogFlowView : public World::WorldObjectComponentBase, public IDialogueFlowView {
public:
    static constexpr float DEACTIVE_DISTANCE = 25.0f;

    DialogFlowView() = default;
    /// The authored fields only.
    DialogFlowView(const DialogFlowView& other);
    ~DialogFlowView() override;

    /// Puts the NPC away for good.
    void Hide();
    Gameplay::Buildings::CraftBuildingFlow* CraftBuildingFlow() const override { return _craftBuildingFlow; }
    bool IsFirstInteraction() const override;
    bool IsCompleted() const override;

    DialogView* View() const { return _dialogView; }
    CraftBuildingDialogInteractable* Trigger() const { return _trigger; }
    /// The open talk popup, or null.
    DialogPopupScreenPresenter* TalkPopup() const { return _dialogPopupScreenPresenter.get(); }
    /// The final words' bubble, or null before any.
    Gameplay::Ui::SpeechScreenPresenter* SpeechPopup() const { return _speechScreenPresenter.get(); }

    /// Authoring, for objects built by code.
    void SetParts(Gameplay::Buildings::CraftBuildingFlow* building, CraftBuildingDialogInteractable* trigger,
                  Engine::GameObject* uiBuildingLines, DialogView* dialogView) {
        _craftBuildingFlow = building;
        _trigger = trigger;
        _uiBuildingLines = uiBuildingLines;
        _dialogView = dialogView;
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<DialogFlowView>& Fields();

protected:
    /// Throws InvalidOperationException without a DialogFlow owner, a dialog record, two icons, a
    /// craft building or a zone.
    void OnInit() override;
    void OnRun() override;
    void OnStop() override;

private:
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct);
    Engine::Task<> WaitEnter(Engine::CancellationToken ct);
    Engine::Task<> PopupCheckAsync(Engine::CancellationToken ct);
    Engine::Task<> CheckOutOfDistance(Engine::CancellationToken ct);
    void AfterTalk();
    bool CheckCompleted() const;
    void SetCompleted(bool value);
    void ShowFinalWords();
    void StopTalkPopup();
    void DestroyCraftPopup();
    const std::string& Title() const;
    const std::string& Icon() const;

    Gameplay::Buildings::CraftBuildingFlow* _craftBuildingFlow = nullptr;
    CraftBuildingDialogInteractable* _trigger = nullptr;
    Engine::GameObject* _uiBuildingLines = nullptr;
    DialogView* _dialogView = nullptr;

    DialogFlow* _dialogFlow = nullptr;
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<World::WorldObjectsService> _worldObjectsService;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CancellationTokenSource> _popupCheck;
    std::shared_ptr<DialogPopupScreenPresenter> _dialogPopupScreenPresenter;
    std::shared_ptr<Gameplay::Ui::SpeechScreenPresenter> _speechScreenPresenter;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::DialogRequests
