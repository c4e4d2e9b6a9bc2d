#pragma once

#include <memory>
#include <vector>

#include "game/services/analytics/AnalyticsMessage.h"

namespace Tarnvale::Services::Analytics {

/// Spare maps of one key and value type, shared by the whole run. It grows to the largest number of
/// maps in use at once (three while one event is reported) and never shrinks. Main thread only.
template <typename TKey, typename TValue>
class DictionaryPool {
public:
    using Map = FlatDictionary<TKey, TValue>;

    /// The last spare map, or a new one; always empty.
    static std::unique_ptr<Map> Pop() {
        auto& pool = Pool();
        if (pool.empty())
            return std::make_unique<Map>();
        auto map = std::move(pool.back());
        pool.pop_back();
        return map;
    }
    /// Clears `map` and keeps it for the next Pop.
    static void Push(std::unique_ptr<Map> map) {
        if (!map)
            return;
        map->Clear();
        Pool().push_back(std::move(map));
    }
    static std::size_t SpareCount() { return Pool().size(); }

private:
    static std::vector<std::unique_ptr<Map>>& Pool() {
        static std::vector<std::unique_ptr<Map>> pool;
        return pool;
    }
};

/// A map from the pool for one scope: returned to the pool when the scope ends, also by an exception.
template <typename TKey, typename TValue>
class PooledDictionary {
public:
    PooledDictionary() : _map(DictionaryPool<TKey, TValue>::Pop()) {}
    ~PooledDictionary() { DictionaryPool<TKey, TValue>::Push(std::move(_map)); }
    PooledDictionary(const PooledDictionary&) = delete;
    PooledDictionary& operator=(const PooledDictionary&) = delete;

    FlatDictionary<TKey, TValue>& operator*() { return *_map; }
    FlatDictionary<TKey, TValue>* operator->() { return _map.get(); }
    FlatDictionary<TKey, TValue>* Get() { return _map.get(); }

private:
    std::unique_ptr<FlatDictionary<TKey, TValue>> _map;
};

using PooledAnalyticsMessage = PooledDictionary<std::string, AnalyticsValue>;

} // namespace Tarnvale::Services::Analytics
