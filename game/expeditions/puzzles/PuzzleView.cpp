/*
 * Turns the player's coming and going at a puzzle's interaction point into a popup, and the
 * popup's button into a click stream. OnInit subscribes to the interactable's enter and exit
 * events, ShowPopup passes the button press back to OnPopupButtonClick, and works such as the
 * lever wait on the resulting values. The subscriptions capture this, so OnClear has to dispose
 * them before the view goes.
 */
#include "game/expeditions/puzzles/PuzzleView.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/SimplePopupScreen.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

Gameplay::Ui::SimplePopupScreen* PuzzleView::SimplePopupScreen() const { return _popup.Screen(); }

void PuzzleView::OnInit() {
    _flow = GetFlow<PuzzleFlow>();
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _puzzleInteractable = _flow->Get<PuzzleInteractable>();
    if (!_puzzleInteractable) {
        Engine::Log::Error("On " + GetGameObject()->Name() + " PuzzleInteractable is missing");
        // Returning here leaves _disposable null, which is why OnClear tests it.
        return;
    }
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    PuzzleFlow* flow = _flow;
    // IsSolved is asked at each interaction, so a puzzle solved after OnInit stops opening its
    // popup.
    _disposable->Add(_puzzleInteractable->OnInteractAsObservable()
                         .Where([flow](Interaction::IInteractAgent* const&) { return !flow->IsSolved(); })
                         .Subscribe([this](Interaction::IInteractAgent* const&) { ShowPopup(_puzzleInteractable->GetTransform()); }));
    // Leaving is not filtered by IsSolved: a popup still open when the puzzle gets solved must
    // close too.
    _disposable->Add(_puzzleInteractable->OnExitInteractAsObservable().Subscribe([this](Interaction::IInteractAgent* const&) { HidePopup(); }));
}

void PuzzleView::ShowPopup(Engine::Transform* popupPoint) {
    _popup.Show(_gameplayScreenPresenter.get(), popupPoint, _labelText, _popupLabelText, [this] { OnPopupButtonClick(); });
}

void PuzzleView::OnPopupButtonClick() {
    // The value goes out before the popup closes, so a waiting work gets its press first.
    _onPopupClick.OnNext(Engine::Unit{});
    HidePopup();
}

void PuzzleView::HidePopup() { _popup.Hide(); }

void PuzzleView::OnClear() {
    // The interaction subscriptions go first, so that no late event can open the popup again after
    // its reset.
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
    _popup.Reset();
    _gameplayScreenPresenter.reset();
}

const Engine::FieldList<PuzzleView>& PuzzleView::Fields() {
    static const Engine::FieldList<PuzzleView> fields = Engine::FieldList<PuzzleView>("PuzzleView")
                                                            .Field("_popupLabelText", &PuzzleView::_popupLabelText)
                                                            .Field("_labelText", &PuzzleView::_labelText);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
