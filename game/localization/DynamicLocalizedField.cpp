/*
 * Fills a label from its binding and can then rewrite the shown text through a caller's function.
 */
#include "game/localization/DynamicLocalizedField.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Text.h"

namespace Tarnvale::Localization {

const Engine::FieldList<DynamicLocalizedField>& DynamicLocalizedField::Fields() {
    static const Engine::FieldList<DynamicLocalizedField> fields =
        Engine::FieldList<DynamicLocalizedField>("DynamicLocalizedField")
            .Field("Text", &DynamicLocalizedField::Text)
            .Field("LocalizedText", &DynamicLocalizedField::LocalizedText);
    return fields;
}

void DynamicLocalizedField::SetLocalizedText(std::function<void()> callback) {
    if (Text)
        LocalizedText.LocalizeAndAssignText(Text, std::move(callback));
}

// Hangs the transform on the fill's own callback, because the localized text is on the label only
// once the fill ends. With no Text, neither function runs.
void DynamicLocalizedField::SetLocalizedText(std::function<std::string(const std::string&)> transform,
                                             std::function<void()> callback) {
    if (!Text)
        return;
    // Keeps the lambda on the label filled here, even if Text is pointed elsewhere before the fill
    // ends.
    auto handle = Text->GetHandleAs<Engine::Text>();
    LocalizedText.LocalizeAndAssignText(Text, [handle, transform = std::move(transform), callback = std::move(callback)] {
        if (Engine::Text* text = handle.Get(); text && transform)
            text->SetText(transform(text->GetText()));
        // Runs last, so it sees the transformed text.
        if (callback)
            callback();
    });
}

} // namespace Tarnvale::Localization
