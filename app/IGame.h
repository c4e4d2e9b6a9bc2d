#pragma once

#include <optional>
#include <string>

namespace Tarnvale::App {

class AppHost;
class IScriptWorld;

/// What the host runs: the game's start-up. The host calls Start once after the engine is up
/// (loop, scenes, content, window) and before the first frame, and Stop once after the last
/// frame, while everything still exists.
class IGame {
public:
    virtual ~IGame() = default;
    virtual void Start(AppHost& host) = 0;
    virtual void Stop() {}
    /// What a script asks of the game (levels, ledgers, saved values); null: a game that answers none.
    virtual IScriptWorld* ScriptWorld() { return nullptr; }
    /// Why the game's start-up failed, once it has; nothing while it runs or after it succeeded.
    virtual std::optional<std::string> StartFailure() const { return std::nullopt; }
};

} // namespace Tarnvale::App
