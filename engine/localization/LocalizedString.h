#pragma once

#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/localization/Locale.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// An authored reference to one string-table entry: {"table": "UI", "entry": "loading"}.
/// Look-ups go through the current LocalizationSettings.
class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry) : _table(std::move(table)), _entry(std::move(entry)) {}

    const std::string& TableReference() const { return _table; }
    const std::string& EntryReference() const { return _entry; }
    /// True when no table is referenced (nothing to look up).
    bool IsEmpty() const { return _table.empty(); }

    /// The value for the selected locale from the loaded tables; none while loading, while no
    /// package is current or no locale selected, or when the entry is missing.
    std::optional<std::string> GetLocalizedString() const;
    /// The value for the selected locale once its tables are ready. Fails with
    /// InvalidOperationException while no package is current or no locale is selected.
    Task<std::optional<std::string>> GetLocalizedStringAsync() const;

    static const FieldList<LocalizedString>& Fields();

private:
    std::string _table;
    std::string _entry;
};

} // namespace Engine
