/*
 * Holds the available locales, the selected one and the string database, and keeps them in step.
 * Each selection goes through SetSelectedLocale, which records the choice and then starts its
 * load; SelectedLocaleAsync waits for that load. The current package is a plain non-owning
 * pointer, cleared by the destructor of the package it points to.
 */
#include "engine/localization/LocalizationSettings.h"

#include <cctype>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
LocalizationSettings* g_current = nullptr;

// Cuts at the first separator and lowers the case: "pt-BR" gives "pt". Without a separator
// find_first_of returns npos, so substr keeps the whole string.
std::string PrimaryCode(const std::string& language) {
    const auto end = language.find_first_of("_-.@");
    std::string primary = language.substr(0, end);
    for (char& c : primary)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return primary;
}
} // namespace

LocalizationSettings::LocalizationSettings(std::vector<Locale> locales, std::shared_ptr<IStringTableSource> source,
                                           std::string fallbackCode)
    : _locales(std::move(locales)), _database(std::move(source), std::move(fallbackCode)) {
    if (_locales.empty())
        throw ArgumentException("The localization package needs at least one locale.");
}

LocalizationSettings::~LocalizationSettings() {
    if (g_current == this)
        g_current = nullptr;
}

LocalizationSettings* LocalizationSettings::Current() {
    return g_current;
}

void LocalizationSettings::SetCurrent(LocalizationSettings* settings) {
    g_current = settings;
}

const Locale* LocalizationSettings::FindLocale(const std::string& code) const {
    for (const auto& locale : _locales)
        if (locale.Code() == code)
            return &locale;
    return nullptr;
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
    // Looked up before anything changes, so a refused locale leaves the earlier selection in
    // place. The list's own entry is stored, which keeps its display name even if the caller
    // passed Locale::FromCode.
    const Locale* available = FindLocale(locale.Code());
    if (!available)
        throw ArgumentException("Locale '" + locale.Code() + "' is not available.");
    _selected = *available;
    _database.BeginLoad(*available);
}

void LocalizationSettings::SelectStartupLocale(const std::string& systemLanguage) {
    const std::string primary = PrimaryCode(systemLanguage);
    const Locale* choice = primary.empty() ? nullptr : FindLocale(primary);
    if (!choice)
        choice = FindLocale(_database.FallbackCode());
    // front() is valid because the constructor refuses an empty list.
    SetSelectedLocale(choice ? *choice : _locales.front());
}

Task<Locale> LocalizationSettings::SelectedLocaleAsync() {
    if (!_selected)
        throw InvalidOperationException("No locale is selected.");
    while (true) {
        // Copied because _selected may change during the wait. If "en" was asked for and "ru" is
        // selected before the load ends, the comparison fails and the loop waits for "ru".
        Locale asked = *_selected;
        co_await _database.PreloadAsync(asked);
        if (_selected && *_selected == asked)
            co_return asked;
    }
}

} // namespace Engine
