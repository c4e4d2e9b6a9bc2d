#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/RichText.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

/// A label. With rich text on (the default) colour tags are parsed into runs when the text or the
/// colour is set, so drawing allocates nothing. Best fit is not offered: the font size is as set.
class Text : public Graphic {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Text>& Fields();
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    const std::string& FontName() const { return _fontName; }
    void SetFontName(std::string name) { _fontName = std::move(name); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool value);
    /// Sets the colour of the text outside colour tags.
    void SetColor(const Color& color) override;

    /// The runs to draw, in order; colours are the text's own (tint and group alpha apply on top).
    const std::vector<TextRun>& Runs() const { return _runs; }
    /// The visible characters without tags.
    std::string VisibleText() const;

private:
    void Reparse();

    std::string _text;
    std::string _fontName;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    std::vector<TextRun> _runs;
    PropertyField<Text, &Text::GetText, &Text::SetText> _textField{this};
    PropertyField<Text, &Text::SupportRichText, &Text::SetSupportRichText> _richTextField{this};
};

} // namespace Engine
