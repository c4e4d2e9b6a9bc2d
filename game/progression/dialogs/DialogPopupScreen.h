#pragma once

#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
}

namespace Tarnvale::DialogRequests {

/// The world popup "dialog_popup" over an NPC: its talk button and the button's label.
class DialogPopupScreen : public Gameplay::Ui::PopupScreenBase {
public:
    DialogPopupScreen() = default;
    DialogPopupScreen(const DialogPopupScreen& other) = default;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::DialogPopup; }
    /// Localizes the talk label.
    void Init();

    Engine::Button* ShowDialogButton() const { return _showDialogButton; }
    void SetShowDialogButton(Engine::Button* button) { _showDialogButton = button; }

    static const Engine::FieldList<DialogPopupScreen>& Fields();

private:
    Engine::Button* _showDialogButton = nullptr;
    Localization::DynamicLocalizedField _talkText;
};

/// Runs the talk popup; the NPC's talk point reads its screen and stops it.
class DialogPopupScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<DialogPopupScreen> {
public:
    explicit DialogPopupScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::DialogRequests
