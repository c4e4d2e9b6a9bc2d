#pragma once

#include <functional>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Engine {
class Text;
}

namespace Tarnvale::Localization {

/// A fixed label of a screen and its binding, as authored: {"Text": "<object path>", "LocalizedText": {...}}.
/// The loading screen re-localizes its text with SetLocalizedText on every Show.
class DynamicLocalizedField {
public:
    Engine::Text* Text = nullptr;
    DynamicLocalizationBinding LocalizedText;

    /// Fills Text from the binding (font included); nothing when Text is not set.
    void SetLocalizedText(std::function<void()> callback = {});
    /// The same, then Text shows `transform` of the localized text (underlined links, for one).
    void SetLocalizedText(std::function<std::string(const std::string&)> transform, std::function<void()> callback);

    static const Engine::FieldList<DynamicLocalizedField>& Fields();
};

} // namespace Tarnvale::Localization
