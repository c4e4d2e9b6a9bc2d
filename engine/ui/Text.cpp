/*
 * Keeps a label's runs in step with its text, colour and rich-text flag by rebuilding them in the
 * setters for those three, while the layout methods measure the joined text of the runs.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextMeasure.h"

namespace Engine {

void Text::SetText(std::string text) {
    if (text == _text)
        return;
    _text = std::move(text);
    Reparse();
}

void Text::SetSupportRichText(bool value) {
    _richText = value;
    Reparse();
}

void Text::SetColor(const Color& color) {
    Graphic::SetColor(color);
    // Each run of plain text stores its colour, so the base class must have the new one before
    // Reparse reads GetColor().
    Reparse();
}

std::string Text::VisibleText() const {
    std::string visible;
    for (const TextRun& run : _runs)
        visible += run.text;
    return visible;
}

void Text::CalculateLayoutInputHorizontal() {
    _preferredWidth = TextMeasure::Width(VisibleText(), _fontName, _fontSize);
}

void Text::CalculateLayoutInputVertical() {
    _preferredHeight = TextMeasure::Height(VisibleText(), _fontName, _fontSize);
}

void Text::Reparse() {
    if (_richText) {
        RichText::Parse(_text, GetColor(), _runs);
        return;
    }
    _runs.clear();
    if (!_text.empty())
        _runs.push_back(TextRun{_text, GetColor()});
}

} // namespace Engine
