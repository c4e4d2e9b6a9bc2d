#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/expeditions/puzzles/PuzzlePopup.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Ui {
class SimplePopupScreen;
class SimplePopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

class PuzzleFlow;
class PuzzleInteractable;

/// The popup of a puzzle at its interaction point: opened when the player comes while the puzzle
/// is unsolved, closed when the player leaves or presses its button. Lever works wait on the
/// presses. The view owns its subscriptions; subscribers of OnPopupClickAsObservable dispose theirs.
class PuzzleView : public World::WorldObjectComponentBase {
public:
    PuzzleView() = default;
    PuzzleView(const PuzzleView& other)
        : World::WorldObjectComponentBase(other), _popupLabelText(other._popupLabelText), _labelText(other._labelText) {}

    /// One value per press of the popup's button.
    Engine::Observable<Engine::Unit> OnPopupClickAsObservable() const { return _onPopupClick.AsObservable(); }
    /// Opens the popup over `popupPoint`; nothing while one is open or without a HUD.
    void ShowPopup(Engine::Transform* popupPoint);
    void HidePopup();

    const std::shared_ptr<Gameplay::Ui::SimplePopupScreenPresenter>& SimplePopupScreenPresenter() const { return _popup.Presenter(); }
    /// The open popup, or null.
    Gameplay::Ui::SimplePopupScreen* SimplePopupScreen() const;

    /// Authoring, for levels built by code.
    void SetPopupLabelText(std::string text) { _popupLabelText = std::move(text); }

    static const Engine::FieldList<PuzzleView>& Fields();

protected:
    /// Logs "On <name> PuzzleInteractable is missing" and shows no popup when the puzzle has none.
    void OnInit() override;
    void OnClear() override;
    /// The popup's button: one value on the click stream, then the popup closes.
    void OnPopupButtonClick();

private:
    std::string _popupLabelText;
    Localization::DynamicLocalizationBinding _labelText;
    PuzzleFlow* _flow = nullptr;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    PuzzleInteractable* _puzzleInteractable = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<Engine::Unit> _onPopupClick;
    PuzzlePopup _popup;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
