#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizedStringDatabase.h"

namespace Engine {

/// The localization package of a run: the ordered available locales, the selected locale and its
/// readiness, and the string database. The app makes one and makes it current, so authored
/// references (LocalizedString) can look up without being handed the package. Main thread only.
class LocalizationSettings {
public:
    /// `locales` in the order the language choice shows them (at least one); `fallbackCode` names
    /// the locale that fills entries another locale lacks. Throws ArgumentException for no locales.
    LocalizationSettings(std::vector<Locale> locales, std::shared_ptr<IStringTableSource> source,
                         std::string fallbackCode = "en");
    ~LocalizationSettings();
    LocalizationSettings(const LocalizationSettings&) = delete;
    LocalizationSettings& operator=(const LocalizationSettings&) = delete;

    /// The package references use; null while none is current.
    static LocalizationSettings* Current();
    /// Makes `settings` current (null clears). A package that dies stops being current.
    static void SetCurrent(LocalizationSettings* settings);

    const std::vector<Locale>& AvailableLocales() const { return _locales; }
    /// The available locale with that code, or null.
    const Locale* FindLocale(const std::string& code) const;

    /// The selected locale; null until one is selected.
    const Locale* SelectedLocale() const { return _selected ? &*_selected : nullptr; }
    /// Selects an available locale and starts loading its tables. Throws ArgumentException for a
    /// locale that is not available.
    void SetSelectedLocale(const Locale& locale);
    /// The package's own start-up choice: the locale of the device language ("ru_RU" matches
    /// "ru"), else the fallback locale, else the first.
    void SelectStartupLocale(const std::string& systemLanguage);

    /// Completes with the selected locale once its tables are loaded; when the selection changes
    /// meanwhile, with the newer one. Fails with InvalidOperationException while none is
    /// selected, and with the load failure of its tables.
    Task<Locale> SelectedLocaleAsync();

    LocalizedStringDatabase& StringDatabase() { return _database; }

private:
    std::vector<Locale> _locales;
    std::optional<Locale> _selected;
    LocalizedStringDatabase _database;
};

} // namespace Engine
