/*
 * Loads each locale's string tables at most once and answers look-ups from them, with a second try
 * in the fallback locale. Request keeps one slot per locale code and starts the load;
 * LoadIntoAsync fills the slot and then completes its ready signal, on which the async calls wait.
 * The immediate look-up reads the slot as it stands. A failed load stays in its slot, so it is not
 * tried again.
 */
#include "engine/localization/LocalizedStringDatabase.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Engine {

LocalizedStringDatabase::LocalizedStringDatabase(std::shared_ptr<IStringTableSource> source, std::string fallbackCode)
    : _source(std::move(source)), _fallbackCode(std::move(fallbackCode)) {
    if (!_source)
        throw ArgumentNullException("source");
}

std::shared_ptr<LocalizedStringDatabase::Slot> LocalizedStringDatabase::Request(const Locale& locale) {
    auto it = _slots.find(locale.Code());
    if (it != _slots.end())
        return it->second;
    auto slot = std::make_shared<Slot>();
    // The slot enters the map before the load starts, so a request made while the load runs finds
    // it and starts no second one.
    _slots.emplace(locale.Code(), slot);
    // The slot is shared with the load, so the database may go away while a load is pending.
    LoadIntoAsync(_source, slot, locale).Forget();
    return slot;
}

Task<> LocalizedStringDatabase::LoadIntoAsync(std::shared_ptr<IStringTableSource> source, std::shared_ptr<Slot> slot,
                                              Locale locale) {
    try {
        slot->table = co_await source->LoadAsync(locale);
        if (!slot->table)
            throw InvalidOperationException("the source gave no table");
    } catch (const std::exception& e) {
        Log::Error("[Localization] The string tables of '{}' failed to load: {}", locale.Code(), e.what());
        slot->table = nullptr;
        // GetLocalizedString needs this to tell a failed load from a pending one, as the table is
        // null in both.
        slot->failure = std::current_exception();
    }
    // The signal comes last, so whoever resumes from it finds the table already set.
    if (slot->failure)
        slot->ready.TrySetException(slot->failure);
    else
        slot->ready.TrySetResult();
}

Task<> LocalizedStringDatabase::WaitAsync(std::shared_ptr<Slot> slot) {
    co_await slot->ready.Task();
}

std::optional<std::string> LocalizedStringDatabase::GetLocalizedString(const std::string& table,
                                                                       const std::string& entry, const Locale& locale) {
    auto slot = Request(locale);
    // Still loading: the fallback is not asked, since the entry may yet turn up in the asked
    // locale.
    if (!slot->table && !slot->failure)
        return std::nullopt;
    if (slot->table)
        if (auto value = slot->table->Find(table, entry))
            return value;
    if (locale.Code() == _fallbackCode)
        return std::nullopt;
    auto fallback = Request(Locale::FromCode(_fallbackCode));
    return fallback->table ? fallback->table->Find(table, entry) : std::nullopt;
}

Task<std::optional<std::string>> LocalizedStringDatabase::GetLocalizedStringAsync(std::string table, std::string entry,
                                                                                  Locale locale) {
    auto slot = Request(locale);
    // Throws if the load failed, so the table is not null below. Unlike in GetLocalizedString, a
    // failed locale does not go on to the fallback.
    co_await WaitAsync(slot);
    if (auto value = slot->table->Find(table, entry))
        co_return value;
    if (locale.Code() == _fallbackCode)
        co_return std::nullopt;
    auto fallback = Request(Locale::FromCode(_fallbackCode));
    try {
        co_await WaitAsync(fallback);
    } catch (const std::exception&) {
        // Already logged by the load; a missing fallback just means no value.
        co_return std::nullopt;
    }
    co_return fallback->table->Find(table, entry);
}

Task<> LocalizedStringDatabase::PreloadAsync(const Locale& locale) {
    return WaitAsync(Request(locale));
}

bool LocalizedStringDatabase::IsLoaded(const Locale& locale) const {
    auto it = _slots.find(locale.Code());
    // Only looks: a locale not yet requested starts no load here.
    return it != _slots.end() && it->second->table != nullptr;
}

} // namespace Engine
