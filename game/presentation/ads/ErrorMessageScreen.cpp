/*
 * Shows a message box whose texts are held by the presenter and only displayed by the screen. Show
 * stores the three texts first, then either rewrites the open box or starts a run, whose OnRun
 * reads the same stored texts. A run also takes an input block, which OnStop gives back before the
 * screen's texts are cleared.
 */
#include "game/presentation/ads/ErrorMessageScreen.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui::Ads {

namespace {

// True for an empty string too, since all_of holds over no characters. The unsigned char parameter
// matters: std::isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsBlankLabel(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void ShowOn(Engine::Text* label, const std::string& text) {
    if (label)
        label->SetText(text);
}

} // namespace

// The recorded design-time button text is left out, so a copy records its own from its label on
// its first SetContent.
ErrorMessageScreen::ErrorMessageScreen(const ErrorMessageScreen& other)
    : ScreenBase(other), _titleLabel(other._titleLabel), _messageLabel(other._messageLabel),
      _buttonLabel(other._buttonLabel), _okButton(other._okButton) {}

const Engine::FieldList<ErrorMessageScreen>& ErrorMessageScreen::Fields() {
    using S = ErrorMessageScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ErrorMessageScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_titleLabel", &S::_titleLabel)
                                                   .Field("_messageLabel", &S::_messageLabel)
                                                   .Field("_buttonLabel", &S::_buttonLabel)
                                                   .Field("_okButton", &S::_okButton);
    return fields;
}

void ErrorMessageScreen::SetParts(Engine::Text* title, Engine::Text* message, Engine::Text* buttonLabel,
                                  Engine::Button* okButton) {
    _titleLabel = title;
    _messageLabel = message;
    _buttonLabel = buttonLabel;
    _okButton = okButton;
}

Engine::Observable<Engine::Unit> ErrorMessageScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(ClickStreams::Of(_okButton));
}

void ErrorMessageScreen::SetContent(const std::string& title, const std::string& message, const std::string& buttonText) {
    // Must run before the label is written below, or the recorded text would be a caller's. The
    // optional counts as recorded even when the label is missing or its text is empty.
    if (!_defaultButtonText)
        _defaultButtonText = _buttonLabel ? _buttonLabel->GetText() : std::string();
    ShowOn(_titleLabel, title);
    ShowOn(_messageLabel, message);
    ShowOn(_buttonLabel, buttonText.empty() ? *_defaultButtonText : buttonText);
}

void ErrorMessageScreen::ClearContent() {
    // Before any SetContent this passes an empty text, so the call records the label's own text
    // and shows it again.
    SetContent({}, {}, _defaultButtonText.value_or(std::string()));
}

void ErrorMessagePresenter::Show(const std::string& title, const std::string& message, const std::string& buttonLabel) {
    _title = title;
    _message = message;
    _buttonLabel = IsBlankLabel(buttonLabel) ? std::string(DefaultButtonLabel) : buttonLabel;
    if (IsRunning()) {
        Screen()->SetContent(_title, _message, _buttonLabel);
        return;
    }
    RunAsync(ScreenOpenType::RequiredClick, Engine::CancellationToken::None()).Forget();
}

void ErrorMessagePresenter::OnRun(Engine::CancellationToken) {
    Screen()->SetContent(_title, _message, _buttonLabel);
    if (_playerInputService)
        _inputBlock = _playerInputService->BlockInput();
}

void ErrorMessagePresenter::OnStop() {
    if (auto block = std::move(_inputBlock))
        block->Dispose();
    _inputBlock.reset();
    Screen()->ClearContent();
}

} // namespace Tarnvale::Gameplay::Ui::Ads
