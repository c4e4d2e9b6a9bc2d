/*
 * Looks up the text for a table and entry pair through the current localization package. The
 * immediate form answers nullopt when the reference is empty or no package or locale is ready to
 * ask, while the async form first waits for the selected locale's tables.
 */
#include "engine/localization/LocalizedString.h"

#include "engine/core/Exceptions.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

// Built once, on first use. The quoted names are the field names tied to the members.
const FieldList<LocalizedString>& LocalizedString::Fields() {
    static const FieldList<LocalizedString> fields = FieldList<LocalizedString>("LocalizedString")
                                                         .Field("table", &LocalizedString::_table)
                                                         .Field("entry", &LocalizedString::_entry);
    return fields;
}

std::optional<std::string> LocalizedString::GetLocalizedString() const {
    LocalizationSettings* settings = LocalizationSettings::Current();
    if (IsEmpty() || !settings || !settings->SelectedLocale())
        return std::nullopt;
    return settings->StringDatabase().GetLocalizedString(_table, _entry, *settings->SelectedLocale());
}

Task<std::optional<std::string>> LocalizedString::GetLocalizedStringAsync() const {
    LocalizationSettings* settings = LocalizationSettings::Current();
    // Tested before IsEmpty, so even an empty reference fails the task when no package is current.
    if (!settings)
        throw InvalidOperationException("No localization package is current.");
    if (IsEmpty())
        co_return std::nullopt;
    // Copied first: the reference may be destroyed while the look-up waits.
    std::string table = _table;
    std::string entry = _entry;
    // The look-up uses the locale this wait returns, which may be newer than the one selected when
    // the call began.
    Locale locale = co_await settings->SelectedLocaleAsync();
    co_return co_await settings->StringDatabase().GetLocalizedStringAsync(std::move(table), std::move(entry),
                                                                        std::move(locale));
}

} // namespace Engine
