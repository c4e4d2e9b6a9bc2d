#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class IDisposable;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Ui {
class SimplePopupScreen;
class SimplePopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// The one-button popup a puzzle part opens where the player stands (a cable, a lever, a puzzle's
/// own spot): at most one at a time; its press runs the caller's action. Main thread.
class PuzzlePopup {
public:
    /// Opens the popup over `at` with the label, unless one is open or there is nothing to open
    /// it on.
    void Show(Hud::GameplayScreenPresenter* screens, Engine::Transform* at, Localization::DynamicLocalizationBinding& label,
              const std::string& fallback, std::function<void()> onPress);
    /// Closes it, if open; its press does nothing any more.
    void Hide();
    /// Hide, and the presenter let go (the owner is cleared).
    void Reset();

    Gameplay::Ui::SimplePopupScreen* Screen() const;
    const std::shared_ptr<Gameplay::Ui::SimplePopupScreenPresenter>& Presenter() const { return _presenter; }

private:
    std::shared_ptr<Engine::IDisposable> _press;
    std::shared_ptr<Gameplay::Ui::SimplePopupScreenPresenter> _presenter;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
