#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/RichText.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

/// A label. With rich text on (the default) colour tags are parsed into runs when the text or the
/// colour is set, so drawing allocates nothing. Best fit is not offered: the font size is as set.
/// In a layout pass it asks for the measured size of its visible text (TextMeasure), with no
/// minimum and no flexible part.
class Text : public Graphic, public ILayoutElement {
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

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return -1.0f; }
    int LayoutPriority() const override { return 0; }

private:
    void Reparse();

    std::string _text;
    std::string _fontName;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    std::vector<TextRun> _runs;
    float _preferredWidth = 0.0f;
    float _preferredHeight = 0.0f;
    PropertyField<Text, &Text::GetText, &Text::SetText> _textField{this};
    PropertyField<Text, &Text::SupportRichText, &Text::SetSupportRichText> _richTextField{this};
};

} // namespace Engine
