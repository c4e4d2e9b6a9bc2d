#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/localization/IStringTableSource.h"

namespace Engine {

/// The string tables of every locale asked for, each loaded once from the source on first
/// request and kept for the run. Look-ups follow the fallback rule: an entry missing in the
/// asked locale is taken from the fallback locale ("en"); missing in both, there is no value.
/// A table that failed to load logs one error and stays failed. Main thread only.
class LocalizedStringDatabase {
public:
    LocalizedStringDatabase(std::shared_ptr<IStringTableSource> source, std::string fallbackCode);

    const std::string& FallbackCode() const { return _fallbackCode; }

    /// The value from the tables loaded so far; none while the locale's tables (or, for an entry
    /// they lack, the fallback's) are still loading: the load is started. Tables that failed to
    /// load count as empty, so the fallback serves; never throws.
    std::optional<std::string> GetLocalizedString(const std::string& table, const std::string& entry,
                                                  const Locale& locale);
    /// Waits for the locale's tables (and the fallback's when the entry is missing). Fails with
    /// the load failure of the locale's own tables.
    Task<std::optional<std::string>> GetLocalizedStringAsync(std::string table, std::string entry, Locale locale);

    /// Starts loading the locale's tables unless that has begun; a failure is only logged.
    void BeginLoad(const Locale& locale) { Request(locale); }
    /// Completes when the locale's tables are loaded; fails with their load failure.
    Task<> PreloadAsync(const Locale& locale);
    /// True once the locale's tables loaded successfully.
    bool IsLoaded(const Locale& locale) const;

private:
    struct Slot {
        std::shared_ptr<const StringTable> table;
        std::exception_ptr failure;
        TaskCompletionSource<> ready;
    };

    std::shared_ptr<Slot> Request(const Locale& locale);
    static Task<> LoadIntoAsync(std::shared_ptr<IStringTableSource> source, std::shared_ptr<Slot> slot, Locale locale);
    static Task<> WaitAsync(std::shared_ptr<Slot> slot);

    std::shared_ptr<IStringTableSource> _source;
    std::string _fallbackCode;
    std::unordered_map<std::string, std::shared_ptr<Slot>> _slots;
};

} // namespace Engine
