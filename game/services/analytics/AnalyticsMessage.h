#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Services::Analytics {

template <typename TKey, typename TValue>
class FlatDictionary;
struct AnalyticsValue;

/// The parameters of one analytics event.
using AnalyticsMessage = FlatDictionary<std::string, AnalyticsValue>;

/// One parameter value: null, a 32- or 64-bit integer, a boolean, a text, or a nested message
/// (only "common_payload" nests; the nested message is not owned and must outlive the report).
struct AnalyticsValue {
    using Data = std::variant<std::nullptr_t, std::int32_t, std::int64_t, bool, std::string, const AnalyticsMessage*>;

    AnalyticsValue() : Value(nullptr) {}
    AnalyticsValue(std::nullptr_t) : Value(nullptr) {}
    AnalyticsValue(std::int32_t value) : Value(value) {}
    AnalyticsValue(std::int64_t value) : Value(value) {}
    AnalyticsValue(bool value) : Value(value) {}
    AnalyticsValue(std::string value) : Value(std::move(value)) {}
    AnalyticsValue(const char* value) : Value(value ? Data(std::string(value)) : Data(nullptr)) {}
    AnalyticsValue(const AnalyticsMessage* nested) : Value(nested) {}

    Data Value;

    friend bool operator==(const AnalyticsValue& a, const AnalyticsValue& b) { return a.Value == b.Value; }
};

/// A small map that keeps its entries in the order they were added and its storage when cleared,
/// so a pooled map costs no allocation per event. Keys are unique: Add of a present key throws
/// ArgumentException ("An item with the same key has already been added. Key: <key>").
template <typename TKey, typename TValue>
class FlatDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    void Add(TKey key, TValue value) {
        if (Find(key))
            throw Engine::ArgumentException("An item with the same key has already been added. Key: " + std::string(key));
        _entries.emplace_back(std::move(key), std::move(value));
    }
    /// Adds the entry, or replaces the value of a present key.
    void Set(TKey key, TValue value) {
        if (auto* found = FindMutable(key))
            *found = std::move(value);
        else
            _entries.emplace_back(std::move(key), std::move(value));
    }
    const TValue* Find(std::string_view key) const {
        for (const auto& entry : _entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    /// The value under `key`; throws KeyNotFoundException when absent.
    const TValue& At(std::string_view key) const {
        if (const auto* found = Find(key))
            return *found;
        throw Engine::KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
    }
    void Clear() { _entries.clear(); }
    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    TValue* FindMutable(std::string_view key) {
        for (auto& entry : _entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }

    std::vector<Entry> _entries;
};

} // namespace Tarnvale::Services::Analytics
