/*
 * Keeps one popup screen and the subscription to its button together. Show opens the screen and
 * then subscribes, Hide drops the subscription and then stops the screen, and Reset also lets the
 * presenter go. The presenter outlives Hide, so whether a popup is open is judged by Screen().
 */
#include "game/expeditions/puzzles/PuzzlePopup.h"

#include <utility>

#include "engine/rx/IDisposable.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/presentation/ui/SimplePopupScreen.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

Gameplay::Ui::SimplePopupScreen* PuzzlePopup::Screen() const { return _presenter ? _presenter->Screen() : nullptr; }

void PuzzlePopup::Show(Hud::GameplayScreenPresenter* screens, Engine::Transform* at, Localization::DynamicLocalizationBinding& label,
                       const std::string& fallback, std::function<void()> onPress) {
    if (Screen() || !screens || !at)
        return;
    _presenter = screens->ScreenPopups().ShowScreen<Gameplay::Ui::SimplePopupScreenPresenter, Gameplay::Ui::SimplePopupScreen>(
        at, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    Gameplay::Ui::SimplePopupScreen* screen = Screen();
    if (!screen)
        return;
    screen->SetLabelText(label, fallback);
    // A subscription can be left over when the screen went away without Hide; dropping it keeps
    // the old action from running beside the new one.
    if (_press)
        _press->Dispose();
    _press = screen->OnButtonClickAsObservable().Subscribe([press = std::move(onPress)](const Engine::Unit&) { press(); });
}

void PuzzlePopup::Hide() {
    // The member is emptied before Dispose runs, so a nested Hide finds nothing to dispose.
    // PuzzleView calls Hide from inside the press itself.
    if (_press)
        std::exchange(_press, nullptr)->Dispose();
    if (Screen())
        _presenter->Stop();
}

void PuzzlePopup::Reset() {
    Hide();
    _presenter.reset();
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
