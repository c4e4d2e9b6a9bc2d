#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Tarnvale::Ollavine::Ui {
class LoadingSpinnerView;
}

namespace Tarnvale::Startup {

/// The screen that covers every level load. It lives in the run-wide object tree, survives scene
/// loads, and is hidden from its first frame until the first Show.
class LoadingScreen : public Engine::Component {
public:
    LoadingScreen() = default;
    LoadingScreen(const LoadingScreen&) = default;

    /// Fills the label in the selected language, starts the spinner turning and shows the screen.
    void Show();
    /// Hides the screen and stops the spinner.
    void Hide();
    /// True from Show to Hide.
    bool IsShown() const { return _shown; }

    static const Engine::FieldList<LoadingScreen>& Fields();

protected:
    void Start() override;

private:
    /// The spinner, tweening while the screen is shown; may be null.
    Ollavine::Ui::LoadingSpinnerView* _spinner = nullptr;
    /// The "loading" label; its text is left alone when the label is not set.
    Localization::DynamicLocalizedField _loadingText;
    bool _shown = false;
};

} // namespace Tarnvale::Startup
