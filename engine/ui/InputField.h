#pragma once

#include <cstddef>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Text;

/// A one-line text entry: its text, a caret (a byte offset into the text, always at a character
/// boundary) and a stream of each changed value. A click focuses it; the window feeds the focused
/// field its typed text, backspace and the paste key. The shown text goes into `_textComponent`;
/// `_placeholder` shows only while the text is empty. Main thread.
class InputField : public Selectable, public IPointerClickHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<InputField>& Fields();
    InputField() = default;
    InputField(const InputField& other)
        : Selectable(other), _textComponent(other._textComponent), _placeholder(other._placeholder), _text(other._text),
          _characterLimit(other._characterLimit) {}
    ~InputField() override;

    const std::string& GetText() const { return _text; }
    /// Sets the text and moves the caret to its end; listeners hear of a change.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    /// Raises the value-changed stream with the current text, changed or not.
    void NotifyValueChanged() { _onValueChanged.OnNext(_text); }

    std::size_t CaretPosition() const { return _caret; }
    /// Clamped to the text and moved back to the start of a character.
    void SetCaretPosition(std::size_t position);
    void MoveCaretToTextEnd() { _caret = _text.size(); }

    /// Inserts typed text at the caret (as a user types: listeners notified); nothing when the
    /// field cannot be used. Control characters are dropped, the character limit kept.
    void Insert(const std::string& typed);
    /// Removes the character before the caret (as a user types).
    void Backspace();

    /// Characters the field takes; 0 for no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }

    Observable<std::string> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

    /// The field typed text goes to; none until one is clicked. A field that is disabled or
    /// destroyed stops being focused.
    static InputField* Focused();
    void Focus();
    void Blur();
    bool IsFocused() const { return Focused() == this; }

    Text* TextComponent() const { return _textComponent; }
    void SetTextComponent(Text* text);
    Text* Placeholder() const { return _placeholder; }
    void SetPlaceholder(Text* placeholder);

    void OnPointerClick(PointerEventData& data) override;
    void OnCopied(const CopyMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void ShowText();
    bool Usable() const;

    Text* _textComponent = nullptr;
    Text* _placeholder = nullptr;
    std::string _text;
    int _characterLimit = 0;
    std::size_t _caret = 0;
    Subject<std::string> _onValueChanged;
};

} // namespace Engine
