/*
 * Lets a test decide when and how a string table load ends. The test fills tables through Table
 * and calls Hold before the load it wants to stop; LoadAsync then suspends on a completion source
 * until Release or Fail settles it.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/localization/IStringTableSource.h"

namespace Tarnvale::Testing {

/// String tables held in memory. Loads finish at once unless their locale is held, in which
/// case they wait until Release or Fail; a locale without a table fails to load.
class ControlledTableSource final : public Engine::IStringTableSource {
public:
    using Result = std::shared_ptr<const Engine::StringTable>;

    // A second call for a code returns the existing table and ignores the name. The reference
    // stays valid, since map entries do not move.
    Engine::StringTable& Table(const std::string& code, const std::string& name) {
        auto [it, added] = _tables.try_emplace(code, Engine::Locale(code, name));
        return it->second;
    }
    void Hold(const std::string& code) { _held.insert(code); }
    // Without a waiting load this only lifts the hold. With one, the locale must have a table, or
    // at throws.
    void Release(const std::string& code) {
        _held.erase(code);
        if (auto it = _pending.find(code); it != _pending.end())
            it->second->TrySetResult(Result(std::make_shared<const Engine::StringTable>(_tables.at(code))));
    }
    void Fail(const std::string& code) {
        _held.erase(code);
        if (auto it = _pending.find(code); it != _pending.end())
            it->second->TrySetException(std::make_exception_ptr(Engine::FormatException(code + ".json: $: broken")));
    }
    int Loads(const std::string& code) const { return _loads.count(code) ? _loads.at(code) : 0; }

    Engine::Task<Result> LoadAsync(const Engine::Locale& locale) override {
        const std::string code = locale.Code();
        // Counted before anything can fail or wait, so failed and held loads count too.
        ++_loads[code];
        if (_held.count(code)) {
            auto& source = _pending[code];
            source = std::make_unique<Engine::TaskCompletionSource<Result>>();
            co_return co_await source->Task();
        }
        auto it = _tables.find(code);
        if (it == _tables.end())
            throw Engine::FormatException(code + ".json: $: the string table file cannot be read");
        // Hands out a copy, so later edits through Table do not change what was loaded.
        co_return std::make_shared<const Engine::StringTable>(it->second);
    }

    ~ControlledTableSource() override {
        // Waiters must resume before their source goes.
        for (auto& [code, source] : _pending)
            source->TrySetCanceled();
    }

private:
    std::map<std::string, Engine::StringTable> _tables;
    std::set<std::string> _held;
    std::map<std::string, std::unique_ptr<Engine::TaskCompletionSource<Result>>> _pending;
    std::map<std::string, int> _loads;
};

} // namespace Tarnvale::Testing
