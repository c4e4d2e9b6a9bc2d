#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class GameObject;
}

namespace Tarnvale::Startup {

/// The screen that covers every level load. It lives in the run-wide object tree, survives scene
/// loads, and is hidden from its first frame until the first Show.
class LoadingScreen : public Engine::Component {
public:
    LoadingScreen() = default;
    LoadingScreen(const LoadingScreen&) = default;

    /// Shows the screen (activates its object and the spinner) and fills its label in the
    /// selected language.
    void Show();
    /// Hides the screen (deactivates its object and the spinner).
    void Hide();
    /// True from Show to Hide.
    bool IsShown() const { return _shown; }

    static const Engine::FieldList<LoadingScreen>& Fields();

protected:
    void Start() override;

private:
    /// The turning spinner, active while the screen is shown; may be null.
    Engine::GameObject* _spinner = nullptr;
    /// The "loading" label; its text is left alone when the label is not set.
    Localization::DynamicLocalizedField _loadingText;
    bool _shown = false;
};

} // namespace Tarnvale::Startup
