#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

/// A list of handlers raised in the order they were added. Handlers may add or remove handlers
/// while it is raised: removed ones are skipped, added ones run from the next raise on.
/// Main thread only. Whoever adds a handler removes it with the returned id before it dies.
template <typename... Args>
class Callbacks {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns the id for Remove (never 0).
    int Add(Handler handler) {
        int id = ++_lastId;
        _entries.push_back({id, std::move(handler)});
        return id;
    }

    /// Removes the handler with the id; unknown ids are ignored.
    void Remove(int id) {
        for (auto& entry : _entries)
            if (entry.id == id)
                entry.id = 0;
        if (_raising == 0)
            Compact();
    }

    /// Calls every live handler with the arguments.
    void Raise(Args... args) {
        ++_raising;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i].id == 0)
                continue;
            Handler handler = _entries[i].handler; // the list may grow while it runs
            handler(args...);
        }
        if (--_raising == 0)
            Compact();
    }

    size_t Count() const {
        size_t count = 0;
        for (const auto& entry : _entries)
            count += entry.id != 0 ? 1 : 0;
        return count;
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };

    void Compact() {
        std::erase_if(_entries, [](const Entry& entry) { return entry.id == 0; });
    }

    std::vector<Entry> _entries;
    int _lastId = 0;
    int _raising = 0;
};

} // namespace Engine
