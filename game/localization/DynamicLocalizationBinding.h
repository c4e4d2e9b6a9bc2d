#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizedString.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class Text;
}

namespace Tarnvale::Localization {

/// A translatable text as authored: a string-table reference, optionally narrowed by a key path
/// ("items/2/name") into a JSON object held by the entry. Owned by the object or asset that
/// declares it; look-ups are cached per locale code, and the English value once. A pending
/// look-up never touches a binding that died meanwhile. Main thread only.
class DynamicLocalizationBinding {
public:
    DynamicLocalizationBinding() = default;
    explicit DynamicLocalizationBinding(Engine::LocalizedString localizedString, std::string selectedKeyPath = {})
        : _localizedString(std::move(localizedString)), _selectedKeyPath(std::move(selectedKeyPath)) {}
    /// A copy carries the reference and the key path; caches and pending look-ups stay behind.
    DynamicLocalizationBinding(const DynamicLocalizationBinding& other);
    DynamicLocalizationBinding& operator=(const DynamicLocalizationBinding& other);

    const Engine::LocalizedString& LocalizedString() const { return _localizedString; }
    const std::string& SelectedKeyPath() const { return _selectedKeyPath; }

    /// The value for the selected locale (cached per locale code); none when absent.
    std::optional<std::string> LocalizeText();
    /// The value, or `defaultText` when it is absent or empty.
    std::string LocalizeText(const std::string& defaultText);
    /// The value once the selected locale's tables are ready (cached like LocalizeText).
    Engine::Task<std::optional<std::string>> LocalizeTextAsync();

    /// The value for `locale`, or for the selected locale when none is given; uncached.
    std::optional<std::string> GetValueForLocale(const Engine::Locale* locale = nullptr) const;
    Engine::Task<std::optional<std::string>> GetValueForLocaleAsync(std::optional<Engine::Locale> locale = {}) const;

    /// The "en" value (looked up once), or `fallbackText` whenever that value is absent or empty.
    std::string GetValueEnglishSafe(const std::string& fallbackText);

    /// Fills `target`: empties it, gives it the locale's font, then shows the value (formatted
    /// with `additionalText` as {0} when that is not empty). A failed look-up puts the old text
    /// back. `callback` runs once the fill ends, whatever happened, unless the target or the
    /// binding was destroyed meanwhile.
    Engine::Task<> LocalizeAndAssignTextAsync(Engine::Text* target, std::string additionalText,
                                              std::function<void()> callback);
    /// Starts the fill without awaiting it.
    void LocalizeAndAssignText(Engine::Text* target, std::function<void()> callback = {});
    void LocalizeAndAssignText(Engine::Text* target, std::string additionalText, std::function<void()> callback);

    /// Gives `text` the selected locale's font through the localization service; nothing while
    /// no service exists.
    static void ManualSetLocalizedFont(Engine::Text* text);
    static Engine::Task<> ManualSetLocalizedFontAsync(Engine::Text* text);

    static const Engine::FieldList<DynamicLocalizationBinding>& Fields();

private:
    Engine::LocalizedString _localizedString;
    std::string _selectedKeyPath;
    std::optional<std::string> _cachedValue;
    std::string _cachedLocaleCode;
    std::optional<std::string> _cachedEnglishValue;
    bool _englishLookedUp = false;
    /// Pending look-ups hold it weakly to learn whether the binding still lives.
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace Tarnvale::Localization
