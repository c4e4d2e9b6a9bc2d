#pragma once

#include <functional>
#include <string>

namespace Engine {
class Text;
}

namespace Tarnvale::Localization {

class DynamicLocalizationBinding;

/// The one call most code uses to show a translatable text that travels as a pair (binding,
/// fallback text).
namespace DynamicLocalizationExtension {

/// Starts filling `text` from `binding` (formatted with `additionalText` as {0} when it is not
/// empty) and shows `fallbackText` while the look-up is pending, or for good when the value is
/// empty. Nothing when `text` is not set. `callback` runs when the fill ends.
void TryLocalizeAndAssignText(DynamicLocalizationBinding& binding, Engine::Text* text, const std::string& fallbackText,
                              std::string additionalText = {}, std::function<void()> callback = {});

} // namespace DynamicLocalizationExtension

} // namespace Tarnvale::Localization
