#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui::Ads {

/// A plain message box: a title, a message and one button; the button and the close button both
/// close it. Every label may be missing.
class ErrorMessageScreen : public ScreenBase {
public:
    ErrorMessageScreen() = default;
    /// The authored fields only.
    ErrorMessageScreen(const ErrorMessageScreen& other);

    std::string_view Name() const override { return ScreenName::RewardCodeError; }
    /// The close button's clicks merged with the button's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// Shows the texts; a blank button text shows the button label's design-time text (kept from
    /// the first call).
    void SetContent(const std::string& title, const std::string& message, const std::string& buttonText);
    /// Empty title and message, the design-time button text.
    void ClearContent();

    Engine::Text* TitleLabel() const { return _titleLabel; }
    Engine::Text* MessageLabel() const { return _messageLabel; }
    Engine::Text* ButtonLabel() const { return _buttonLabel; }
    Engine::Button* OkButton() const { return _okButton; }

    /// Authoring, for views made by code.
    void SetParts(Engine::Text* title, Engine::Text* message, Engine::Text* buttonLabel, Engine::Button* okButton);
    static const Engine::FieldList<ErrorMessageScreen>& Fields();

private:
    Engine::Text* _titleLabel = nullptr;
    Engine::Text* _messageLabel = nullptr;
    Engine::Text* _buttonLabel = nullptr;
    Engine::Button* _okButton = nullptr;
    std::optional<std::string> _defaultButtonText;
};

/// Opens the message box over whatever runs (RequiredClick), or refreshes its texts while it is
/// open; holds an input block exactly while it is open. The factory and the input blocker
/// outlive the presenter.
class ErrorMessagePresenter : public ScreenPresenterBase<ErrorMessageScreen> {
public:
    static constexpr std::string_view DefaultButtonLabel = "OK";

    ErrorMessagePresenter(ScreenFactory& factory, IPlayerInputBlocker* playerInputService)
        : ScreenPresenterBase(factory), _playerInputService(playerInputService) {}

    /// A blank button label reads "OK".
    void Show(const std::string& title, const std::string& message, const std::string& buttonLabel);

    const std::string& Title() const { return _title; }
    const std::string& Message() const { return _message; }
    const std::string& ButtonText() const { return _buttonLabel; }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    IPlayerInputBlocker* _playerInputService;
    std::shared_ptr<Engine::IDisposable> _inputBlock;
    std::string _title;
    std::string _message;
    std::string _buttonLabel = std::string(DefaultButtonLabel);
};

} // namespace Tarnvale::Gameplay::Ui::Ads
