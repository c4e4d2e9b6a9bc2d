#include "game/localization/DynamicLocalizationExtension.h"

#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization::DynamicLocalizationExtension {

void TryLocalizeAndAssignText(DynamicLocalizationBinding& binding, Engine::Text* text, const std::string& fallbackText,
                              std::string additionalText, std::function<void()> callback) {
    if (!text)
        return;
    auto handle = text->GetHandleAs<Engine::Text>();
    binding.LocalizeAndAssignText(text, std::move(additionalText), std::move(callback));
    // The callback of a fill that ended at once may have destroyed the label.
    if (Engine::Text* alive = handle.Get(); alive && alive->GetText().empty())
        alive->SetText(fallbackText);
}

} // namespace Tarnvale::Localization::DynamicLocalizationExtension
