#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Text;
}

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Ui {

/// The one-button world popup; world objects wire its button themselves.
class SimplePopupScreen : public PopupScreenBase {
public:
    SimplePopupScreen() = default;
    SimplePopupScreen(const SimplePopupScreen& other) = default;

    std::string_view Name() const override { return ScreenName::SimplePopup; }
    /// The clicks of the popup's button (never emits without one).
    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
    /// Writes the label (no label: nothing).
    void SetLabelText(const std::string& text);
    /// Localizes `binding` into the label, showing `fallback` until (or instead of, when the
    /// value is empty) the translation; nothing without a label.
    void SetLabelText(Localization::DynamicLocalizationBinding& binding, const std::string& fallback);

    Engine::Button* GetButton() const { return _button; }
    Engine::Text* Label() const { return _label; }
    void SetButton(Engine::Button* button) { _button = button; }
    void SetLabel(Engine::Text* label) { _label = label; }

    static const Engine::FieldList<SimplePopupScreen>& Fields();

private:
    Engine::Button* _button = nullptr;
    Engine::Text* _label = nullptr;
};

/// Runs a SimplePopupScreen and adds nothing.
class SimplePopupScreenPresenter : public ScreenPresenterBase<SimplePopupScreen> {
public:
    explicit SimplePopupScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}
};

} // namespace Tarnvale::Gameplay::Ui
