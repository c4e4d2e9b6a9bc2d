/*
 * Edits a UTF-8 string at a byte caret and mirrors it into the linked text components. Typing,
 * deleting and setting text go through Set, which stores the value, refreshes the display and then
 * notifies. One pointer shared by all fields holds the focus; a field clears it on disable and
 * destruction so that it cannot dangle.
 */
#include "engine/ui/InputField.h"

#include <utility>

#include "engine/scene/ComponentType.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

InputField* g_focused = nullptr;

// UTF-8 bytes after the first of a character have the top bits 10, as 0xA9 does in C3 A9.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The number of characters (not bytes) of UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

} // namespace

InputField::~InputField() {
    if (g_focused == this)
        g_focused = nullptr;
}

InputField* InputField::Focused() { return g_focused; }

void InputField::Focus() {
    if (Usable())
        g_focused = this;
}

void InputField::Blur() {
    if (g_focused == this)
        g_focused = nullptr;
}

void InputField::SetCaretPosition(std::size_t position) {
    if (position > _text.size())
        position = _text.size();
    // In the bytes 61 C3 A9, position 2 falls inside the second character and moves back to 1; the
    // end, 3, is left alone.
    while (position > 0 && position < _text.size() && IsContinuationByte(_text[position]))
        --position;
    _caret = position;
}

void InputField::Insert(const std::string& typed) {
    if (!Usable())
        return;
    std::string kept;
    kept.reserve(typed.size());
    std::size_t count = CharacterCount(_text);
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t end = i + 1;
        while (end < typed.size() && IsContinuationByte(typed[end]))
            ++end;
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        const bool control = lead < 0x20 || lead == 0x7F;
        if (!control) {
            // Counts characters, not bytes, including those already in the field: with a limit of
            // 5 and "abc" present, typing "xyz" keeps "xy".
            if (_characterLimit > 0 && count >= static_cast<std::size_t>(_characterLimit))
                break;
            kept.append(typed, i, end - i);
            ++count;
        }
        i = end;
    }
    if (kept.empty())
        return;
    // Edits a copy because Set compares the new text with _text to detect a change. Set also moves
    // the caret to the end, so the wanted position is worked out first and restored afterwards.
    std::string text = _text;
    text.insert(_caret, kept);
    const std::size_t caret = _caret + kept.size();
    Set(std::move(text), true);
    _caret = caret;
}

void InputField::Backspace() {
    if (!Usable() || _caret == 0)
        return;
    std::size_t start = _caret - 1;
    while (start > 0 && IsContinuationByte(_text[start]))
        --start;
    std::string text = _text;
    text.erase(start, _caret - start);
    Set(std::move(text), true);
    _caret = start;
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    ShowText();
}

void InputField::SetPlaceholder(Text* placeholder) {
    _placeholder = placeholder;
    ShowText();
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::OnCopied(const CopyMap& map) {
    Selectable::OnCopied(map);
    // The copy constructor took over the source's pointers, so they are mapped here.
    _textComponent = map.MapAs(_textComponent);
    _placeholder = map.MapAs(_placeholder);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    _caret = _text.size();
    ShowText();
}

void InputField::OnDisable() {
    Blur();
    Selectable::OnDisable();
}

void InputField::Set(std::string text, bool notify) {
    const bool changed = text != _text;
    _text = std::move(text);
    _caret = _text.size();
    // The display is refreshed before listeners run, so they find it matching the new text.
    ShowText();
    if (notify && changed)
        _onValueChanged.OnNext(_text);
}

void InputField::ShowText() {
    if (_textComponent != nullptr && _textComponent->GetText() != _text)
        _textComponent->SetText(_text);
    if (_placeholder != nullptr)
        _placeholder->SetEnabled(_text.empty());
}

bool InputField::Usable() const { return IsActiveAndEnabled() && IsInteractable(); }

} // namespace Engine
