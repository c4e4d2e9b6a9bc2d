/*
 * Fills a pooled toast with its icon or text and leaves the movement to a ToastAnimation held by
 * pointer. ToastsService writes the content first and calls Show after it, so a reused toast does
 * not play with what it showed last time. The parts are set through SetParts or named in the field
 * lists, and neither class deletes them.
 */
#include "game/presentation/toasts/ConsumableToast.h"

#include "engine/reflect/FieldList.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrintCustomFormatter.h"
#include "game/localization/DynamicLocalizationExtension.h"

namespace Tarnvale::Gameplay::Toasts {

// Built once, on the first call, and shared by the instances. The quoted names are plain strings,
// so renaming a member does not change them.
const Engine::FieldList<ConsumableToast>& ConsumableToast::Fields() {
    static const Engine::FieldList<ConsumableToast> fields = Engine::FieldList<ConsumableToast>("ConsumableToast")
                                                                 .Field("_iconImage", &ConsumableToast::_iconImage)
                                                                 .Field("_label", &ConsumableToast::_label)
                                                                 .Field("_labelFormat", &ConsumableToast::_labelFormat)
                                                                 .Field("_animation", &ConsumableToast::_animation);
    return fields;
}

void ConsumableToast::SetParts(Engine::Image* icon, Engine::Text* label, ToastAnimation* animation) {
    _iconImage = icon;
    _label = label;
    _animation = animation;
}

void ConsumableToast::SetIconSprite(const std::string& sprite) {
    if (_iconImage)
        _iconImage->SetSpriteName(sprite);
}

// The plus sign is literal text of the label format, so it does not depend on the sign of
// `amount`.
void ConsumableToast::SetAmount(int amount) {
    if (_label)
        _label->SetText(Engine::TextFormat::FormatWith(*Utils::AcronymedPrintCustomFormatter::Instance(), _labelFormat, amount));
}

void ConsumableToast::Show() {
    if (_animation)
        _animation->Show();
}

const Engine::FieldList<TextToast>& TextToast::Fields() {
    static const Engine::FieldList<TextToast> fields = Engine::FieldList<TextToast>("TextToast")
                                                           .Field("_label", &TextToast::_label)
                                                           .Field("_animation", &TextToast::_animation);
    return fields;
}

void TextToast::SetParts(Engine::Text* label, ToastAnimation* animation) {
    _label = label;
    _animation = animation;
}

void TextToast::SetText(const std::string& text) {
    if (_label)
        _label->SetText(text);
}

void TextToast::SetText(Localization::DynamicLocalizationBinding& binding, const std::string& defaultText,
                        const std::string& additionalText) {
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _label, defaultText, additionalText);
}

void TextToast::Prewarm() {
    if (_label) {
        // A copy, because the label's text is overwritten before it is put back.
        const std::string text = _label->GetText();
        // A digit gives the label something to build even when its template text is empty.
        _label->SetText("0");
        _label->SetText(text);
    }
    if (_animation)
        _animation->Prewarm();
}

void TextToast::Show() {
    if (_animation)
        _animation->Show();
}

} // namespace Tarnvale::Gameplay::Toasts
